# Cross toolchain for the Windows build on Debian: MinGW-w64 GCC with the
# posix threading model (g++-mingw-w64-x86-64-posix; the win32 model has no
# std::thread), producing 64-bit Windows programs.
#
# A Qt kit for MinGW is found through OSTRAFEN_WINDOWS_QT (or the first entry
# of CMAKE_PREFIX_PATH): it joins the find root, because with the package
# mode ONLY a prefix outside the root is never searched.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER  ${_mingw}-windres)
set(CMAKE_AR           /usr/bin/${_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       /usr/bin/${_mingw}-ranlib CACHE FILEPATH "")
set(CMAKE_OBJDUMP      /usr/bin/${_mingw}-objdump CACHE FILEPATH "")
set(CMAKE_STRIP      /usr/bin/${_mingw}-strip CACHE FILEPATH "")

# The toolchain file is read again for every try_compile; the kit is passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSTRAFEN_WINDOWS_QT)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${_mingw})
if(OSTRAFEN_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH "${OSTRAFEN_WINDOWS_QT}")
    list(APPEND CMAKE_PREFIX_PATH "${OSTRAFEN_WINDOWS_QT}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's own tools (moc, rcc, uic) come from the build machine's Qt of the same
# version (Debian's qt6-base-dev-tools).
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Host Qt for moc, rcc and uic")
endif()
