// The interface's language: "Параметры" → "Язык", and the window retranslating itself when a
// language is installed. The form's texts come back from its .ui; every text set in code is
// made again by its owner from what it shows (a panel's retranslate()), never looked up.
#include "mainwindow.h"

#include "app/language.h"
#include "link/connectionpanel.h"
#include "profile/profileeditor.h"
#include "record/chartpanel.h"
#include "record/resultspanel.h"
#include "station/runprogresspanel.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

void MainWindow::setupLanguage()
{
    QMenu* menu = ui->menu->addMenu(tr("Язык"));
    menu->setObjectName(QStringLiteral("languageMenu"));
    languageActions = new QActionGroup(this);
    languageActions->setExclusive(true);
    for (const Language::Choice& choice : Language::kChoices) {
        // Each language keeps its own name in every language, so it is found whatever shows.
        QAction* action = menu->addAction(QString::fromUtf8(choice.name));
        action->setObjectName(QStringLiteral("language_") + QLatin1String(choice.code));
        action->setData(QString::fromLatin1(choice.code));
        action->setCheckable(true);
        action->setChecked(Language::current() == QLatin1String(choice.code));
        languageActions->addAction(action);
    }
    connect(languageActions, &QActionGroup::triggered, this,
            [this](QAction* action) { chooseLanguage(action->data().toString(), true); });
}

void MainWindow::chooseLanguage(const QString& code, bool remember)
{
    if (!Language::isKnown(code))
        return;
    if (remember)
        rememberedLanguage = code;
    if (code != Language::current())
        Language::apply(code);
    for (QAction* action : languageActions->actions())
        action->setChecked(action->data().toString() == Language::current());
}

void MainWindow::changeEvent(QEvent* event)
{
    // Only a language installed once the window is whole (its menu is made last but one).
    if (event->type() == QEvent::LanguageChange && languageActions)
        retranslate();
    QMainWindow::changeEvent(event);
}

// A panel that sets texts in code adds its retranslate() here.
void MainWindow::retranslate()
{
    ui->retranslateUi(this);
    connectport.retranslateUi(&connectport);
    if (QMenu* menu = findChild<QMenu*>(QStringLiteral("languageMenu")))
        menu->setTitle(tr("Язык"));
    if (QAction* alarms = findChild<QAction*>(QStringLiteral("alarmSettings")))
        alarms->setText(tr("Аварийные сигналы..."));
    reportStepLabel->setText(tr("Шаг отчета"));
    runPanel->retranslate();
    runProgress->retranslate();
    editor->retranslate();
    chart->retranslate();
    results->retranslate();
    connection->retranslate();
}
