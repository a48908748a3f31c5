# Cost of the tempo library's per-sample path, through its exported routines.
add_executable(beatgauge_bench ${CMAKE_CURRENT_LIST_DIR}/beatgauge_bench.cpp)
target_include_directories(beatgauge_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/beatgauge)
target_link_libraries(beatgauge_bench PRIVATE beatgauge benchmark::benchmark)
