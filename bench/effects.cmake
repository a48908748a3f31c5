# Cost of the channel effects: the deck's full rack on one channel, each effect alone, a neutral rack.
add_executable(effects_bench ${CMAKE_CURRENT_LIST_DIR}/effects_bench.cpp)
target_include_directories(effects_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(effects_bench PRIVATE platform_sound benchmark::benchmark benchmark::benchmark_main)
