# The Win32 programs of the Wine tests: a fake shell with a desktop list view, the icon and
# display-mode tests that run against it and against Wine's display.
add_executable(fake_shell win32/FakeShell.cpp)
target_link_libraries(fake_shell PRIVATE comctl32)
target_link_options(fake_shell PRIVATE -mwindows)
zaf_warnings(fake_shell)

add_executable(icons_wine_tests win32/IconsWineTest.cpp)
target_link_libraries(icons_wine_tests PRIVATE zaf_desktop GTest::gtest GTest::gtest_main)
zaf_warnings(icons_wine_tests)

add_executable(display_wine_tests win32/DisplayWineTest.cpp)
target_link_libraries(display_wine_tests PRIVATE zaf_desktop GTest::gtest)
zaf_warnings(display_wine_tests)
