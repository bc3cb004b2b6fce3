# Fails when a file under FOLDER names a user-interface function (message loops, message boxes,
# beeps) or includes a user-interface header: that folder has no user interface, the program
# installs what it needs (storage/program_hooks.h). Writes STAMP when the folder is clean.
#   cmake -DFOLDER=... -DSTAMP=... -P check_no_user_interface.cmake
set(functions "(PeekMessage|GetMessage|DispatchMessage|TranslateMessage|IsDialogMessage|WaitMessage|PostQuitMessage|MessageBox[A-Za-z]*|MessageBeep|PlaySound)[AW]?")
set(headers "(ui/|app/|commctrl|commdlg|shellapi|mmsystem|winuser)")
file(GLOB_RECURSE files LIST_DIRECTORIES false "${FOLDER}/*")
set(found "")
foreach(file ${files})
    file(STRINGS "${file}" lines ENCODING UTF-8)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "(^|[^A-Za-z0-9_])${functions}([^A-Za-z0-9_]|$)" OR
           line MATCHES "#[ \t]*include[ \t]*[<\"]${headers}")
            string(APPEND found "\n  ${file}:${number}: ${line}")
        endif()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "${FOLDER} has no user interface, but these lines name one:${found}\n"
                        "Call the idle handler, ReportError or Notify (storage/program_hooks.h).")
endif()
file(TOUCH "${STAMP}")
