# The program's own cost at rest and playing: bench/idle_cpu.sh starts Deckmora under Xvfb and reads
# its CPU time and context switches from /proc; bench_tracks writes the two 10-minute MP3s it plays.
add_executable(bench_tracks ${CMAKE_CURRENT_LIST_DIR}/bench_tracks.cpp)
target_include_directories(bench_tracks PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_tracks PRIVATE deckmora_test_audio)
