# Keeps the program's folders in one order, so they never include each other in a circle: a
# file may include "folder/..." only from its own folder or one listed before it. A form's
# generated header ("ui_name.h") belongs to the folder that holds "name.ui", so only app/ uses
# the window's form.
#
#   cmake -DROOT=<source dir> -DFILES=<list file, one path a line> -P FolderOrder.cmake
#
# Fails with one line per include that breaks the order.

# From the bottom up; each folder's README says the same in words.
set(order common link profile station record app)

file(STRINGS "${FILES}" files)
set(faults "")
foreach(path IN LISTS files)
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${ROOT}")
    file(RELATIVE_PATH file "${ROOT}" "${path}")
    string(REGEX MATCH "^[^/]+" folder "${file}")
    list(FIND order "${folder}" rank)
    if(rank EQUAL -1)
        list(APPEND faults "${file}: its folder ${folder}/ is not in the order")
        continue()
    endif()
    file(STRINGS "${path}" includes
        REGEX "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+/|ui_[^\"/]+\\.h\")")
    foreach(line IN LISTS includes)
        if(line MATCHES "\"ui_([^\"/]+)\\.h\"")
            file(GLOB form RELATIVE "${ROOT}" "${ROOT}/*/${CMAKE_MATCH_1}.ui")
            string(REGEX MATCH "^[^/]+" used "${form}")
        else()
            string(REGEX REPLACE "^[^\"]*\"([^\"/]+)/.*$" "\\1" used "${line}")
        endif()
        list(FIND order "${used}" usedRank)
        if(usedRank EQUAL -1 OR usedRank GREATER rank)
            list(APPEND faults "${file} includes ${used}/, which does not come before ${folder}/")
        endif()
    endforeach()
endforeach()

list(JOIN order " " orderText)
list(LENGTH files count)
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The folders must keep the order ${orderText}:\n  ${text}")
endif()
message(STATUS "${count} files keep the folder order ${orderText}")
