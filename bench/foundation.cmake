# Envelope throughput for a track-data record and a playlist-sized text.
add_executable(foundation_bench ${CMAKE_CURRENT_LIST_DIR}/foundation_bench.cpp)
target_link_libraries(foundation_bench PRIVATE foundation benchmark::benchmark benchmark::benchmark_main)
