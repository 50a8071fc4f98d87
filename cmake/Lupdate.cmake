# Runs lupdate over the program's sources (their tr() texts and the .ui forms) into a catalogue.
#   cmake -DLUPDATE=... -DROOT=... -DTS=... [-DCHECK_IN=DIR] [-DEXTRA=FILE] -P Lupdate.cmake
# Without CHECK_IN it updates TS in place: the zelvo_lupdate target, run by hand.
# With CHECK_IN it updates a copy of TS in DIR and fails when the copy differs from TS, that is
# when the committed catalogue is not what lupdate makes of today's sources, or when a text in
# it has no finished translation.
# EXTRA: one more source file to read (the test that plants a new text).
set(sources app link station profile record common ${EXTRA})

set(target ${TS})
get_filename_component(folder ${TS} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
if(CHECK_IN)
    file(REMOVE_RECURSE ${CHECK_IN})
    file(MAKE_DIRECTORY ${CHECK_IN})
    get_filename_component(name ${TS} NAME)
    set(target ${CHECK_IN}/${name})
    file(COPY ${TS} DESTINATION ${CHECK_IN})
endif()

# No line numbers and no entries for texts that are gone, so the file changes only when the
# texts do; -I lets lupdate see the class of MainWindow's members defined in other folders.
execute_process(
    COMMAND ${LUPDATE} -I ${ROOT} -locations none -no-obsolete
        -source-language ru_RU -target-language en ${sources} -ts ${target}
    WORKING_DIRECTORY ${ROOT}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${result}):\n${output}")
endif()
# lupdate only warns about a text it cannot place (tr() in a class without Q_OBJECT, a class it
# does not know); such a text would land in the wrong context, so it counts as a fault here.
string(REGEX MATCHALL "[^\n]*(Qualifying with unknown|lacks Q_OBJECT|Cannot invoke tr)[^\n]*"
       warnings "${output}")
if(warnings)
    string(REPLACE ";" "\n" warnings "${warnings}")
    message(FATAL_ERROR "lupdate could not place some texts:\n${warnings}")
endif()

if(CHECK_IN)
    file(READ ${TS} committed)
    file(READ ${target} current)
    if(NOT committed STREQUAL current)
        string(REGEX MATCHALL "<source>[^<]*</source>" old_texts "${committed}")
        string(REGEX MATCHALL "<source>[^<]*</source>" new_texts "${current}")
        set(added ${new_texts})
        set(gone ${old_texts})
        list(REMOVE_ITEM added ${old_texts})
        list(REMOVE_ITEM gone ${new_texts})
        set(changes "")
        if(added)
            string(REPLACE ";" "\n" added "${added}")
            string(APPEND changes "Texts the catalogue lacks:\n${added}\n")
        endif()
        if(gone)
            string(REPLACE ";" "\n" gone "${gone}")
            string(APPEND changes "Texts no longer in the sources:\n${gone}\n")
        endif()
        message(FATAL_ERROR
            "${changes}"
            "${TS} is not current: the sources' tr() texts changed since it was made. "
            "Update it with `./zelvo.sh tr` (or `cmake --build build --target zelvo_lupdate`) "
            "and commit it. What lupdate makes of today's sources is in ${target}.")
    endif()
    # Every text has its translation: none left unfinished, none kept for a text that is gone.
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"(unfinished|obsolete|vanished)\""
           untranslated "${current}")
    if(untranslated)
        string(REGEX REPLACE "[ \n]*<translation type=\"[a-z]*\"" "" untranslated "${untranslated}")
        string(REPLACE ";" "\n" untranslated "${untranslated}")
        message(FATAL_ERROR "Texts without a finished translation in ${TS}:\n${untranslated}\n"
            "Translate them (Qt Linguist, or by hand) and commit the catalogue.")
    endif()
    message(STATUS "${name} is current")
else()
    message(STATUS "${output}")
endif()
