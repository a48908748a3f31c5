# Sound engine: decoding speed per format, mixing cost of a pitched channel, resampler images; and
# a program that measures the peak memory of the six engines with 10-minute MP3 tracks.
add_executable(sound_bench ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
target_include_directories(sound_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
# It also calls the converter and decoder libraries directly, to compare the engine's cost with the
# libraries'.
target_link_libraries(sound_bench PRIVATE platform_sound deckmora_test_audio PkgConfig::SOXR PkgConfig::SNDFILE
  PkgConfig::VORBISFILE benchmark::benchmark benchmark::benchmark_main)

add_executable(sound_memory ${CMAKE_CURRENT_LIST_DIR}/sound_memory.cpp)
target_include_directories(sound_memory PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(sound_memory PRIVATE platform_sound deckmora_test_audio)

# Real-time figures through the silent and capture devices (run by hand, they take minutes).
foreach(prog sound_cpu sound_dropouts)
  add_executable(${prog} ${CMAKE_CURRENT_LIST_DIR}/${prog}.cpp)
  target_include_directories(${prog} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${prog} PRIVATE platform_sound deckmora_test_audio)
endforeach()

# A bare real-time thread's wake-up lateness, to run beside sound_dropouts under the same load.
add_executable(rt_probe ${CMAKE_CURRENT_LIST_DIR}/rt_probe.cpp)
target_include_directories(rt_probe PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(rt_probe PRIVATE Threads::Threads)
# sound_dropouts runs the probe beside the engines, from the same folder.
add_dependencies(sound_dropouts rt_probe)
