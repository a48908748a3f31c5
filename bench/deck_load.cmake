# Time the user interface waits on a deck load and on the playlist's length probe, for ordinary
# long tracks and hostile files (run by hand: it writes ten-minute tracks first).
add_executable(deck_load ${CMAKE_CURRENT_LIST_DIR}/deck_load.cpp)
target_include_directories(deck_load PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(deck_load PRIVATE window_wiring platform_sound deckmora_test_audio Qt6::Widgets)
