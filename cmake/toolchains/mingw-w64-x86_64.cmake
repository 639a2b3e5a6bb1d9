# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and std::mutex need): g++-mingw-w64-x86-64-posix and binutils-mingw-w64-x86-64.
#
# The programs link the C and C++ runtimes statically, so that kanbelogen.exe runs on its own,
# needing no MinGW DLL beside it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_kanbelogen_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_kanbelogen_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_kanbelogen_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_kanbelogen_mingw}-windres)
set(CMAKE_AR ${_kanbelogen_mingw}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${_kanbelogen_mingw}-gcc-ranlib-posix CACHE FILEPATH "Archive indexer")

# Libraries and headers come from the MinGW tree only; programs (the build's tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${_kanbelogen_mingw})
# A Qt built for Windows (cross-builds/qt.sh, make windows) is searched as the MinGW tree is.
set(KANBELOGEN_WINDOWS_QT "" CACHE PATH "Qt built for Windows: the folder cross-builds/qt.sh printed")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KANBELOGEN_WINDOWS_QT)
if(KANBELOGEN_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH "${KANBELOGEN_WINDOWS_QT}")
  list(APPEND CMAKE_PREFIX_PATH "${KANBELOGEN_WINDOWS_QT}")
  # Its moc, rcc and uic are this machine's, of the same Qt version.
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake CACHE PATH "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
