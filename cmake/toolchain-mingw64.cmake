# Cross-compiles for 64-bit Windows with MinGW-w64; the programs run under Wine in the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZAF_MINGW_TRIPLE x86_64-w64-mingw32)

# The posix thread model: googletest needs std::mutex, which the win32 model lacks.
set(CMAKE_C_COMPILER ${ZAF_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZAF_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZAF_MINGW_TRIPLE}-windres)

# Headers and libraries from the MinGW sysroot only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZAF_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: no MinGW runtime DLLs to look for beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
