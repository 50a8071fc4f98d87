# Writes OUT, a header with struct FormWidgets: a typed pointer for every widget and action of
# the form UI, named as its objectName and found in the window by that name. Tests reach the
# form through it rather than through the window's private `ui`, so only a renamed or removed
# widget of the form breaks them, and it fails naming that widget.
#   cmake -DUI=app/mainwindow.ui -DOUT=formwidgets.h -P formwidgets.cmake
file(READ "${UI}" ui)

# Custom widgets (QwtPlot) name their header; Qt's own classes have a header of their name.
set(headers "QAction;QObject;QWidget")
string(REGEX MATCHALL "<customwidget>[^<]*<class>[^<]+</class>[^<]*<extends>[^<]*</extends>[^<]*<header>[^<]+</header>"
    customs "${ui}")
foreach(custom IN LISTS customs)
    string(REGEX REPLACE ".*<class>([^<]+)</class>.*" "\\1" class "${custom}")
    string(REGEX REPLACE ".*<header>([^<]+)</header>.*" "\\1" header "${custom}")
    set(custom_header_${class} "${header}")
endforeach()

set(members "")
set(finds "")
# The first widget is the window itself, which findChild does not find.
string(REGEX MATCHALL "<widget [^>]*>" widgets "${ui}")
list(REMOVE_AT widgets 0)
foreach(tag IN LISTS widgets)
    string(REGEX REPLACE ".* class=\"([^\"]+)\".*" "\\1" class "${tag}")
    string(REGEX REPLACE ".* name=\"([^\"]+)\".*" "\\1" name "${tag}")
    if(DEFINED custom_header_${class})
        list(APPEND headers "${custom_header_${class}}")
    else()
        list(APPEND headers "${class}")
    endif()
    string(APPEND members "    ${class}* ${name} = nullptr;\n")
    string(APPEND finds "        find(${name}, \"${name}\");\n")
endforeach()
string(REGEX MATCHALL "<action [^>]*name=\"[^\"]+\"" actions "${ui}")
foreach(tag IN LISTS actions)
    string(REGEX REPLACE ".* name=\"([^\"]+)\"" "\\1" name "${tag}")
    string(APPEND members "    QAction* ${name} = nullptr;\n")
    string(APPEND finds "        find(${name}, \"${name}\");\n")
endforeach()

list(REMOVE_DUPLICATES headers)
list(SORT headers)
set(includes "")
foreach(header IN LISTS headers)
    string(APPEND includes "#include <${header}>\n")
endforeach()

get_filename_component(ui_name "${UI}" NAME)
set(text "// Made from ${ui_name} by tests/common/formwidgets.cmake at build time; not to be edited.
#pragma once

${includes}
#include <QtGlobal>

// The form's widgets and actions, found in the window by objectName. A missing one ends the
// test program, naming it.
struct FormWidgets {
    explicit FormWidgets(const QObject* window) : m_window(window)
    {
${finds}    }

${members}
private:
    const QObject* m_window = nullptr;

    template <typename T>
    void find(T*& member, const char* name)
    {
        member = m_window->findChild<T*>(QLatin1String(name));
        if (!member)
            qFatal(\"FormWidgets: the window has no %s named \\\"%s\\\"\", T::staticMetaObject.className(), name);
    }
};
")
# Written only when it changed, so the tests are not rebuilt for nothing.
set(old "")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
