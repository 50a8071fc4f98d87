#include "app/language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

// The catalogues live in the GUI library, which is static: register them explicitly.
static void initTranslations()
{
    Q_INIT_RESOURCE(translations);
}

namespace Language
{

namespace
{

struct Installed {
    QString code = QString::fromLatin1(kRussian);
    QTranslator* program = nullptr; // none for Russian
    QTranslator* qt = nullptr;
};

Installed& installed()
{
    static Installed now;
    return now;
}

QString& chosenAtStart()
{
    static QString code;
    return code;
}

void drop(QTranslator*& translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

// A translator that loaded, installed; else none.
QTranslator* load(const QString& name, const QString& folder, bool& loaded)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder)) {
        delete translator;
        loaded = false;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace

bool apply(const QString& code)
{
    Installed& now = installed();
    if (!isKnown(code) || (code == now.code && (now.qt || now.program)))
        return isKnown(code);
    initTranslations();
    drop(now.program);
    drop(now.qt);
    bool loaded = true;
    now.qt = load(QStringLiteral("qtbase_") + code,
                  QLibraryInfo::location(QLibraryInfo::TranslationsPath), loaded);
    if (code != QLatin1String(kRussian))
        now.program =
            load(QStringLiteral("zelvo_") + code, QStringLiteral(":/translations"), loaded);
    now.code = code;
    // Installing posts the change to every window; they retranslate now, not at the next turn
    // of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return loaded;
}

QString current()
{
    return installed().code;
}

void setStartChoice(const QString& code)
{
    chosenAtStart() = code;
}

QString startChoice()
{
    return chosenAtStart();
}

} // namespace Language
