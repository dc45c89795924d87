# Install step of a MinGW cross build (what windeployqt does on Windows):
# the Qt platform plugin, the style and the Schannel TLS backend beside the
# executable, then every DLL that
# the executable and those plugins import, transitively, taken from the Qt
# kit and the MinGW runtime. Windows' own DLLs (kernel32, user32, ...) are
# found on no search path here and are left out; an unresolved Qt or MinGW
# runtime DLL fails the install instead.

get_target_property(_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT _qt_core_dll)
    get_target_property(_qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(_qt_bin "${_qt_core_dll}" DIRECTORY)
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-libgcc-file-name
    OUTPUT_VARIABLE _libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(_gcc_dir "${_libgcc}" DIRECTORY)
# libwinpthread-1.dll lives in the MinGW sysroot, not beside libgcc.
set(_sysroot_lib "/usr/x86_64-w64-mingw32/lib")

set(_plugins)
foreach(plugin_target platforms=QWindowsIntegrationPlugin styles=QWindowsVistaStylePlugin
        tls=QSchannelBackendPlugin)
    string(REPLACE "=" ";" pair "${plugin_target}")
    list(GET pair 0 folder)
    list(GET pair 1 name)
    set(target Qt6::${name})
    if(TARGET ${target})
        install(FILES "$<TARGET_FILE:${target}>" DESTINATION ${folder})
        list(APPEND _plugins "${folder}/$<TARGET_FILE_NAME:${target}>")
    elseif(folder STREQUAL "platforms")
        message(FATAL_ERROR "The Qt kit has no Windows platform plugin (${target})")
    elseif(folder STREQUAL "tls")
        # Without it every platform test entry could only be TCP-checked,
        # and SNI filtering would go unseen.
        message(FATAL_ERROR "The Qt kit has no Schannel TLS backend (${target}); "
                            "build it with scripts/windows-qt (-ssl -schannel)")
    endif()
endforeach()


install(CODE "
    set(OSTRAFEN_DEPLOY_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(OSTRAFEN_DEPLOY_PE $<TARGET_FILE_NAME:ostrafen-gui> ${_plugins})
    set(OSTRAFEN_DEPLOY_SEARCH \"${_qt_bin}\" \"${_gcc_dir}\" \"${_sysroot_lib}\")
    set(OSTRAFEN_DEPLOY_OBJDUMP \"${CMAKE_OBJDUMP}\")
    set(OSTRAFEN_DEPLOY_STRIP \"${CMAKE_STRIP}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/CollectWindowsDlls.cmake\")
")
