// The language menu: built from the languages offered, and the choice made in it applied.
#include "app/languagemenu.h"

#include "app/language.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

LanguageMenu::LanguageMenu(QMenu* parent, QObject* owner) : QObject(owner)
{
    menu = parent->addMenu(tr("Язык"));
    menu->setObjectName(QStringLiteral("languageMenu"));
    actions = new QActionGroup(this);
    actions->setExclusive(true);
    // Each offered language becomes a checkable action in the exclusive group, with its code kept
    // as the action's data.
    for (const Language::Choice& choice : Language::kChoices) {
        // Each language keeps its own name in every language, so it is found whatever shows.
        QAction* action = menu->addAction(QString::fromUtf8(choice.name));
        action->setObjectName(QStringLiteral("language_") + QLatin1String(choice.code));
        action->setData(QString::fromLatin1(choice.code));
        action->setCheckable(true);
        action->setChecked(Language::current() == QLatin1String(choice.code));
        actions->addAction(action);
    }
    // A choice made in the menu is remembered; the one made by start is not.
    connect(actions, &QActionGroup::triggered, this,
            [this](QAction* action) { choose(action->data().toString(), true); });
}

void LanguageMenu::start(const QString& remembered)
{
    rememberedLanguage = remembered;
    const QString start = Language::startChoice();
    // With "en" remembered and no command-line choice, English is applied; a start choice of "ru"
    // applies Russian and leaves "en" remembered.
    choose(start.isEmpty() ? remembered : start, false);
}

void LanguageMenu::choose(const QString& code, bool remember)
{
    // An unknown or empty code changes nothing, neither the language nor the remembered one.
    if (!Language::isKnown(code))
        return;
    if (remember)
        rememberedLanguage = code;
    if (code != Language::current())
        Language::apply(code);
    // The checks are set here because start chooses without a click, and the group checks only a
    // clicked action.
    for (QAction* action : actions->actions())
        action->setChecked(action->data().toString() == Language::current());
}

void LanguageMenu::retranslate()
{
    menu->setTitle(tr("Язык"));
}
