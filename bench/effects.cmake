# Cost of the channel effects: the deck's full rack on one channel, each effect alone, a neutral
# rack, and both decks playing through the sound engine with their analysis and monitor channels.
add_executable(effects_bench ${CMAKE_CURRENT_LIST_DIR}/effects_bench.cpp)
target_include_directories(effects_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(effects_bench PRIVATE platform_sound deckmora_test_audio benchmark::benchmark benchmark::benchmark_main)
