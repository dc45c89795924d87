# Install-time script (cmake/DeployWindowsDlls.cmake sets its variables):
# copies into OSTRAFEN_DEPLOY_ROOT every DLL that the PE files
# OSTRAFEN_DEPLOY_PE (relative to the root) import, transitively, found in
# OSTRAFEN_DEPLOY_SEARCH. Windows' own DLLs lie in none of those folders and
# are left to Windows; a missing Qt or MinGW runtime DLL (qt6*, lib*) fails.
#
# CMake's file(GET_RUNTIME_DEPENDENCIES) looks DLL names up in lower case,
# which a Linux file system does not match ("qt6core.dll"), so the imports
# are read with objdump and matched here without regard to case.
cmake_policy(PUSH)
cmake_policy(VERSION 3.20)

set(_available)
foreach(dir IN LISTS OSTRAFEN_DEPLOY_SEARCH)
    file(GLOB dlls "${dir}/*.dll")
    list(APPEND _available ${dlls})
endforeach()

set(_queue)
foreach(pe IN LISTS OSTRAFEN_DEPLOY_PE)
    list(APPEND _queue "${OSTRAFEN_DEPLOY_ROOT}/${pe}")
endforeach()
set(_seen)
while(_queue)
    list(POP_FRONT _queue pe)
    execute_process(COMMAND "${OSTRAFEN_DEPLOY_OBJDUMP}" -p "${pe}"
        OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    foreach(entry IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" dll "${entry}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" key)
        if(key IN_LIST _seen)
            continue()
        endif()
        list(APPEND _seen "${key}")
        set(match "")
        foreach(candidate IN LISTS _available)
            get_filename_component(name "${candidate}" NAME)
            string(TOLOWER "${name}" name)
            if(name STREQUAL key)
                set(match "${candidate}")
                break()
            endif()
        endforeach()
        if(match)
            file(INSTALL "${match}" DESTINATION "${OSTRAFEN_DEPLOY_ROOT}")
            get_filename_component(name "${match}" NAME)
            list(APPEND _queue "${OSTRAFEN_DEPLOY_ROOT}/${name}")
        elseif(key MATCHES "^(qt6|lib)")
            message(FATAL_ERROR "${dll} (imported by ${pe}) is neither in the Qt kit nor in the MinGW runtime")
        endif()
    endforeach()
endwhile()

# The kit's DLLs carry symbols; stripped, the package is less than half the size.
if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB dlls "${OSTRAFEN_DEPLOY_ROOT}/*.dll" "${OSTRAFEN_DEPLOY_ROOT}/*/*.dll")
    foreach(dll IN LISTS dlls)
        execute_process(COMMAND "${OSTRAFEN_DEPLOY_STRIP}" --strip-unneeded "${dll}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
cmake_policy(POP)
