# The Windows package: zafirella-<version>-win64.zip, a folder of that name holding the game,
# its watchdog helper and the two texts (ui/win32/package). Included by the Windows build,
# where cpack makes it.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zafirella)
set(CPACK_PACKAGE_VENDOR Zafirella)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zafirella, a treasure-hunt logic game")
set(CPACK_PACKAGE_VERSION ${ZAF_VERSION})
set(CPACK_PACKAGE_FILE_NAME zafirella-${ZAF_VERSION}-win64)
# Unpacked, the files lie together in a folder of their own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The programs carry no symbols for the player.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
