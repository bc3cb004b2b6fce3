# The release zip, run by the kelvo_package target (`cmake -P`, so that Linux and Windows build
# the same zip with the same steps):
#   -DVERSION=1.2.3 -DOUT=<folder> -DFILES=<file;file;...>
# Writes <OUT>/Kelvo-<VERSION>.zip, whose one folder Kelvo-<VERSION>/ holds FILES by their names,
# and <OUT>/Kelvo-<VERSION>.zip.sha256, one line "<hash>  Kelvo-<VERSION>.zip" as sha256sum
# writes and checks it. Every entry is dated at one fixed time, so the same files give the same
# zip.
cmake_minimum_required(VERSION 3.20)
foreach(var VERSION OUT FILES)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
        message(FATAL_ERROR "package.cmake: ${var} is not given")
    endif()
endforeach()

set(name "Kelvo-${VERSION}")
set(stage "${OUT}/stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}/${name}")
foreach(f ${FILES})
    if(NOT EXISTS "${f}")
        message(FATAL_ERROR "package.cmake: ${f} is missing")
    endif()
    file(COPY "${f}" DESTINATION "${stage}/${name}")
endforeach()

set(zip "${OUT}/${name}.zip")
file(REMOVE "${zip}" "${zip}.sha256")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${zip}" --format=zip
                        "--mtime=2000-01-01 00:00:00 UTC" "${name}"
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "package.cmake: the zip could not be written (${failed})")
endif()
file(REMOVE_RECURSE "${stage}")
file(SHA256 "${zip}" hash)
file(WRITE "${zip}.sha256" "${hash}  ${name}.zip\n")
message(STATUS "${zip}")
message(STATUS "${zip}.sha256")
