# A DJ's whole library: the stored playlist's start-up and a folder scan at 200, 2,000 and 20,000
# WAV and MP3 rows (time until listed, until every length is known, longest event-loop gap, peak).
add_executable(playlist_startup ${CMAKE_CURRENT_LIST_DIR}/playlist_startup.cpp)
target_include_directories(playlist_startup PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(playlist_startup PRIVATE mainwindow platform_sound deckmora_test_audio Qt6::Widgets)
