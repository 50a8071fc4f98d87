// The interface's language: "Параметры" → "Язык", and the window retranslating itself when a
// language is installed. The form's texts come back from its .ui; every text set in code is
// made again by its owner from what it shows (a panel's retranslate()), never looked up.
#include "mainwindow.h"

#include "app/languagemenu.h"
#include "app/operatorhelp.h"
#include "link/connectionpanel.h"
#include "profile/profileeditor.h"
#include "record/chartpanel.h"
#include "record/reportstepcontrol.h"
#include "record/resultspanel.h"
#include "station/runprogresspanel.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

void MainWindow::setupLanguage()
{
    language = new LanguageMenu(ui->menu, this);
}

void MainWindow::changeEvent(QEvent* event)
{
    // Only a language installed once the window is whole (its menu is made last but one).
    if (event->type() == QEvent::LanguageChange && language)
        retranslate();
    QMainWindow::changeEvent(event);
}

// A panel that sets texts in code adds its retranslate() here.
void MainWindow::retranslate()
{
    ui->retranslateUi(this);
    connectport.retranslateUi(&connectport);
    language->retranslate();
    if (QAction* alarms = findChild<QAction*>(QStringLiteral("alarmSettings")))
        alarms->setText(tr("Аварийные сигналы..."));
    reportStepControl->retranslate();
    runPanel->retranslate();
    runProgress->retranslate();
    editor->retranslate();
    chart->retranslate();
    results->retranslate();
    help->retranslate();
    connection->retranslate();
}
