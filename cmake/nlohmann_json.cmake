# kelvo_json: nlohmann-json (header-only), for the JSON form of the command line's tree dump.
#
# The cross compiler must not see the host's include folder as a whole (its Linux headers would
# shadow MinGW's), so the nlohmann folder found there is copied into a folder of the build that
# holds nothing else. KELVO_JSON_INCLUDE_DIR names the folder that holds nlohmann/json.hpp when
# it is not found by itself (for example on Windows: a clone's single_include folder).
set(KELVO_JSON_INCLUDE_DIR "" CACHE PATH "Folder that holds nlohmann/json.hpp")
if(NOT KELVO_JSON_INCLUDE_DIR)
    # MinGW's own prefix first (MSYS2's mingw-w64-x86_64-nlohmann-json), then the host's
    # (Debian's nlohmann-json3-dev).
    find_path(KELVO_JSON_FOUND_DIR nlohmann/json.hpp)
    if(NOT KELVO_JSON_FOUND_DIR)
        find_path(KELVO_JSON_FOUND_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH
                  PATHS /usr/include /usr/local/include)
    endif()
    set(KELVO_JSON_INCLUDE_DIR ${KELVO_JSON_FOUND_DIR})
endif()
if(NOT KELVO_JSON_INCLUDE_DIR OR NOT EXISTS "${KELVO_JSON_INCLUDE_DIR}/nlohmann/json.hpp")
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (Debian) or "
                        "set KELVO_JSON_INCLUDE_DIR to the folder that holds nlohmann/json.hpp")
endif()

set(KELVO_JSON_COPY_DIR ${CMAKE_BINARY_DIR}/third_party/json)
file(COPY ${KELVO_JSON_INCLUDE_DIR}/nlohmann DESTINATION ${KELVO_JSON_COPY_DIR})
add_library(kelvo_json INTERFACE)
target_include_directories(kelvo_json SYSTEM INTERFACE ${KELVO_JSON_COPY_DIR})
