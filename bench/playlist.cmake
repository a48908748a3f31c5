# Peak memory and time of the start-up's playlist load for random 20 MB and 15 MB playlist files.
add_executable(playlist_memory ${CMAKE_CURRENT_LIST_DIR}/playlist_memory.cpp)
target_include_directories(playlist_memory PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(playlist_memory PRIVATE mainwindow platform_sound Qt6::Widgets)
