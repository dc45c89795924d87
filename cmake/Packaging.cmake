# Install rules and the ZIP package. The layout is the one the program looks
# for at run time: the executable at the top, the engine folders x86/ and
# x86_64/ beside it. The engine and the WinDivert driver files are not ours
# and are not shipped (nor are the Linux stand-ins): the folders stay empty
# for the user to fill.
install(TARGETS ostrafen-gui RUNTIME DESTINATION .)
install(DIRECTORY DESTINATION x86)
install(DIRECTORY DESTINATION x86_64)

if(WIN32 AND CMAKE_CROSSCOMPILING)
    # Built on Linux with MinGW: there is no windeployqt for this host, so the
    # install step gathers the DLLs itself (cmake/DeployWindowsDlls.cmake).
    include(cmake/DeployWindowsDlls.cmake)
elseif(WIN32)
    # Qt's DLLs and plugins next to the executable. MSVC's runtime comes from
    # CMake's own list rather than windeployqt's redistributable installer.
    if(TARGET Qt6::windeployqt)
        set(windeployqt "$<TARGET_FILE:Qt6::windeployqt>")
    else()
        get_target_property(qmake Qt6::qmake IMPORTED_LOCATION)
        get_filename_component(qt_bin "${qmake}" DIRECTORY)
        find_program(OSTRAFEN_WINDEPLOYQT windeployqt HINTS "${qt_bin}" REQUIRED)
        set(windeployqt "${OSTRAFEN_WINDEPLOYQT}")
    endif()
    set(deploy_flags "")
    if(MSVC)
        set(deploy_flags "--no-compiler-runtime")
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
        include(InstallRequiredSystemLibraries)
    endif()
    install(CODE "
        set(exe \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:ostrafen-gui>\")
        execute_process(COMMAND \"${windeployqt}\" ${deploy_flags} \"\${exe}\" RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR \"windeployqt failed (\${result}) on \${exe}\")
        endif()
    ")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME "Ostrafen")
set(CPACK_PACKAGE_VENDOR "vellumor")
# The executable at the top of the archive, not inside a folder of its own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
