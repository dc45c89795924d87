# One interface target carries the language level, warnings, Windows defines
# and Qt strictness flags; every target of the project links it.
add_library(ostrafen_common INTERFACE)
target_compile_features(ostrafen_common INTERFACE cxx_std_20)
set_target_properties(ostrafen_common PROPERTIES INTERFACE_CXX_EXTENSIONS OFF)

target_compile_definitions(ostrafen_common INTERFACE
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_KEYWORDS
    $<$<BOOL:${WIN32}>:NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE>
)

# C++ only, so none of these reach the resource compiler (.rc on Windows).
if(MSVC)
    target_compile_options(ostrafen_common INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:/W4;/permissive-;/utf-8>")
else()
    target_compile_options(ostrafen_common INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic>")
endif()

if(OSTRAFEN_SANITIZE)
    target_compile_options(ostrafen_common INTERFACE
        "$<$<COMPILE_LANGUAGE:CXX>:-fsanitize=${OSTRAFEN_SANITIZE};-fno-omit-frame-pointer;-fno-sanitize-recover=all>")
    target_link_options(ostrafen_common INTERFACE -fsanitize=${OSTRAFEN_SANITIZE})
endif()

# Sources of a directory, with the platform twin of every *_win/*_posix pair
# picked for the system being built for.
function(ostrafen_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
        list(APPEND files ${found})
    endforeach()
    if(WIN32)
        list(FILTER files EXCLUDE REGEX "_posix\\.cpp$")
    else()
        list(FILTER files EXCLUDE REGEX "_win\\.cpp$")
    endif()
    set(${out} ${files} PARENT_SCOPE)
endfunction()
