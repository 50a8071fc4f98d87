#pragma once

#include <QObject>
#include <QString>

class QActionGroup;
class QMenu;

// "Параметры" → "Язык": each language under its own name, one checked, and the language the
// operator chose there, which "Zelvo.ini" keeps. A language chosen on the command line holds
// for the start only and leaves the remembered one as it was.
class LanguageMenu : public QObject
{
    Q_OBJECT

public:
    // The menu is added at the end of `parent`.
    LanguageMenu(QMenu* parent, QObject* owner);

    // At start, with the language "Zelvo.ini" remembers: the command line's choice, else that one.
    void start(const QString& remembered);
    QString remembered() const { return rememberedLanguage; }

    void retranslate(); // the menu's title; the languages keep their own names

private:
    void choose(const QString& code, bool remember);

    QMenu* menu = nullptr;
    QActionGroup* actions = nullptr;
    QString rememberedLanguage; // written to "Zelvo.ini"; a --lang start leaves it as it was
};
