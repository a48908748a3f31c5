# The window's longest wait while the search dialog imports 2,000 and 20,000 found files.
add_executable(search_import ${CMAKE_CURRENT_LIST_DIR}/search_import.cpp)
target_include_directories(search_import PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(search_import PRIVATE mainwindow mixer deck deckmora_test_audio Qt6::Widgets)
