# Run by the check_translations target (translations/CMakeLists.txt): fails where the
# committed .ts files are not what lupdate makes of the sources (a text added, changed or
# gone without its translation following) or where lrelease finds a translation unfinished.
function(check_up_to_date ts_file)
    get_filename_component(name ${ts_file} NAME)
    set(copy ${WORK_DIR}/${name})
    file(COPY_FILE ${ts_file} ${copy})
    execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${ARGN} -I ${INCLUDE_DIR} @${SOURCES_LIST}
                            -ts ${copy}
                    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(failed)
        message(FATAL_ERROR "lupdate failed on ${name}:\n${said}")
    endif()
    # lupdate warns of a text it cannot take (tr() where it finds no context, a text that is
    # no literal): such a text would never be translated.
    if(said MATCHES "[Ww]arning|[Cc]annot")
        message(FATAL_ERROR "lupdate warns about the sources:\n${said}")
    endif()
    file(READ ${ts_file} committed)
    file(READ ${copy} updated)
    if(NOT committed STREQUAL updated)
        execute_process(COMMAND diff -u ${ts_file} ${copy} OUTPUT_VARIABLE difference)
        message(FATAL_ERROR
            "${name} does not hold the texts of the sources; run "
            "'cmake --build <build> --target update_translations', translate what is new "
            "and commit it:\n${difference}")
    endif()
endfunction()

function(check_finished ts_file)
    get_filename_component(name ${ts_file} NAME_WE)
    execute_process(COMMAND ${LRELEASE} ${ts_file} -qm ${WORK_DIR}/${name}.qm
                    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(failed)
        message(FATAL_ERROR "lrelease failed on ${ts_file}:\n${said}")
    endif()
    if(NOT said MATCHES "\\(([0-9]+) finished and 0 unfinished\\)")
        message(FATAL_ERROR "${ts_file} has texts without a finished translation:\n${said}")
    endif()
    set(finished ${CMAKE_MATCH_1})
    if(said MATCHES "[Ii]gnored")
        message(FATAL_ERROR "${ts_file} has texts without a translation:\n${said}")
    endif()
    message(STATUS "${name}: ${finished} translations, all finished")
endfunction()

# A Russian text written as a plain string (QStringLiteral, u""_s, QString::fromUtf8) is one
# lupdate never sees, and would stay Russian in every language. The sample text the editors
# measure their rows with is no text the user reads.
function(check_no_plain_russian)
    file(STRINGS ${SOURCES_LIST} sources)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
    execute_process(COMMAND grep -nHP
                            "(QStringLiteral\\(|\\bu|QLatin1String\\(|fromUtf8\\()\"[^\"]*\\p{Cyrillic}"
                            ${sources}
                    OUTPUT_VARIABLE found)
    string(REGEX REPLACE "[^\n]*QTextLayout layout\\([^\n]*\n" "" found "${found}")
    if(NOT found STREQUAL "")
        message(FATAL_ERROR "Russian texts outside the translation system (wrap them in tr() or "
                            "QCoreApplication::translate()):\n${found}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
check_no_plain_russian()
foreach(ts_file IN LISTS TRANSLATIONS)
    check_up_to_date(${ts_file})
    check_finished(${ts_file})
endforeach()
check_up_to_date(${RUSSIAN_PLURALS} -pluralonly)
check_finished(${RUSSIAN_PLURALS})
