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

# The cues as the game stores them, played through Wine's sound stack. The host build passes
# the folder of the rendered WAV files; without it (no UI build) there is nothing to play.
if(ZAF_SOUNDS_DIR)
  enable_language(RC)
  set(cue_files)
  foreach(cue BONE KINCS KISPENZ KOZELI NEWGAME REKORD TAVOLI VEGE)
    list(APPEND cue_files ${ZAF_SOUNDS_DIR}/${cue}.wav)
  endforeach()
  # A library of its own: the compiler's warning flags mean nothing to windres.
  add_library(cue_resources OBJECT win32/Sounds.rc)
  target_include_directories(cue_resources PRIVATE ${ZAF_SOUNDS_DIR})
  set_source_files_properties(win32/Sounds.rc PROPERTIES OBJECT_DEPENDS "${cue_files}")

  add_executable(sound_wine_tests win32/SoundWineTest.cpp $<TARGET_OBJECTS:cue_resources>)
  target_link_libraries(sound_wine_tests PRIVATE winmm GTest::gtest)
  zaf_warnings(sound_wine_tests)
endif()

# The watchdog helper's tests: a stand-in game, with the helper copied beside it as it ships.
set(helper_beside ${CMAKE_CURRENT_BINARY_DIR}/zafirella-watchdog.exe)
add_custom_command(OUTPUT ${helper_beside}
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zafirella_watchdog> ${helper_beside}
                   DEPENDS zafirella_watchdog)
add_custom_target(watchdog_beside_tests DEPENDS ${helper_beside})

add_executable(mode_holder win32/ModeHolder.cpp)
target_link_libraries(mode_holder PRIVATE zaf_desktop)
zaf_warnings(mode_holder)

add_executable(watchdog_wine_tests win32/WatchdogWineTest.cpp)
target_link_libraries(watchdog_wine_tests PRIVATE zaf_desktop GTest::gtest GTest::gtest_main)
add_dependencies(watchdog_wine_tests mode_holder watchdog_beside_tests)
zaf_warnings(watchdog_wine_tests)

# HISCORE.DAT against other processes that hold it open or save at the same moment; the
# program starts itself again for those processes.
add_executable(hiscore_wine_tests win32/HiscoreWineTest.cpp)
# zaf_desktop_api for the watchdog's program name that the shared process helpers know.
target_link_libraries(hiscore_wine_tests PRIVATE zaf_hiscore_testing zaf_desktop_api GTest::gtest)
zaf_warnings(hiscore_wine_tests)

# The game itself, started whole by the tests beside which it is copied, as it ships beside
# its watchdog (copied above).
if(TARGET zafirella)
  set(game_beside ${CMAKE_CURRENT_BINARY_DIR}/zafirella.exe)
  add_custom_command(OUTPUT ${game_beside}
                     COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zafirella> ${game_beside}
                     DEPENDS zafirella)
  add_custom_target(game_beside_tests DEPENDS ${game_beside})

  add_executable(game_wine_tests win32/GameWineTest.cpp)
  target_link_libraries(game_wine_tests PRIVATE zaf_win32 zaf_desktop GTest::gtest GTest::gtest_main)
  target_compile_definitions(game_wine_tests PRIVATE ZAF_VERSION="${ZAF_VERSION}")
  add_dependencies(game_wine_tests game_beside_tests watchdog_beside_tests mode_holder fake_shell)
  zaf_warnings(game_wine_tests)

  # The front end in the test's own process, with the game's resources linked in; it reads
  # the windows through MSAA as a reader would.
  add_executable(front_end_wine_tests win32/FrontEndWineTest.cpp $<TARGET_OBJECTS:zaf_win32_resources>)
  target_link_libraries(front_end_wine_tests PRIVATE
    zaf_win32 zaf_ui_testing zaf_hiscore_testing zaf_game_testing GTest::gtest GTest::gtest_main
    oleacc oleaut32 ole32)
  zaf_warnings(front_end_wine_tests)

  # A screen reader's client in a process of its own, playing the game beside it through MSAA.
  add_executable(access_wine_tests win32/AccessWineTest.cpp)
  target_link_libraries(access_wine_tests PRIVATE zaf_hiscore_testing zaf_desktop_api GTest::gtest GTest::gtest_main
                                                  oleacc oleaut32 ole32)
  add_dependencies(access_wine_tests game_beside_tests watchdog_beside_tests)
  zaf_warnings(access_wine_tests)
endif()
