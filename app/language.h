#pragma once

#include <QString>

// The interface's language. Russian is the texts' own; another language is a catalogue built
// from resources/translations/zelvo_<code>.ts and embedded in the program, with Qt's own texts
// of its standard dialogs (qtbase_<code>) beside it.
namespace Language
{
constexpr char kRussian[] = "ru";
constexpr char kEnglish[] = "en";

// The languages offered, in the menu's order, each under its own name in its own language.
struct Choice {
    const char* code;
    const char* name; // UTF-8
};
constexpr Choice kChoices[] = {{kRussian, "Русский"}, {kEnglish, "English"}};

inline bool isKnown(const QString& code)
{
    for (const Choice& choice : kChoices) {
        if (code == QLatin1String(choice.code))
            return true;
    }
    return false;
}

// Replaces the translators of the language installed with those of `code` and retranslates
// every window before it returns. Nothing happens when `code` is installed already or unknown.
// False when a catalogue could not be loaded (the texts of that part stay Russian).
bool apply(const QString& code);
QString current(); // "ru" until another language is applied

// The language the command line asked for: it holds for this start and is not remembered.
void setStartChoice(const QString& code);
QString startChoice(); // empty: the remembered one
} // namespace Language
