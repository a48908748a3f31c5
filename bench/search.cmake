# File search: the dialog's walk of 10,000 files in 1,000 folders, offscreen.
add_executable(search_bench ${CMAKE_CURRENT_LIST_DIR}/search_bench.cpp)
target_link_libraries(search_bench PRIVATE mainwindow platform_system Qt6::Widgets benchmark::benchmark)
