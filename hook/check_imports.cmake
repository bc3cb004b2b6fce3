# Fails the build when the hook library imports anything but kernel32 and user32: it is loaded
# into other programs, where no runtime of ours may come along.
#   cmake -DOBJDUMP=... -DLIBRARY=... -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
foreach(import ${imports})
    string(REPLACE "DLL Name: " "" name "${import}")
    string(TOUPPER "${name}" name)
    if(NOT name STREQUAL "KERNEL32.DLL" AND NOT name STREQUAL "USER32.DLL")
        message(FATAL_ERROR "${LIBRARY} imports ${name}: only kernel32 and user32 are allowed")
    endif()
endforeach()
if(NOT imports)
    message(FATAL_ERROR "no imports found in ${LIBRARY}")
endif()
