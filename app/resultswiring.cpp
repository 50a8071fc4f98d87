// The results panel: its place under the chart, its wiring into the window, and the report
// writes it follows with a summary.
#include "mainwindow.h"

#include "link/connectionpanel.h"
#include "profile/profileeditor.h"
#include "record/resultspanel.h"
#include "record/runkeeper.h"

#include "ui_mainwindow.h"

#include <QStatusBar>

void MainWindow::setupResults()
{
    // Between the chart and the step table: the strip takes its few rows' height from the
    // chart's column, whose two parts to one stay as they were.
    auto* area = new QWidget(ui->centralWidget);
    area->setObjectName(QStringLiteral("resultsArea"));
    ui->verticalLayout_10->insertWidget(1, area, 0);

    ResultsPanelWidgets widgets;
    widgets.plot = ui->myPlot;
    widgets.area = area;
    ResultsPanelHooks hooks;
    hooks.profilePath = [this] { return editor->profileFilePath(); };
    hooks.runAlarms = [this] { return keeper->runAlarms(); };
    results = new ResultsPanel(widgets, recording, chart, std::move(hooks), this);
    connect(results, &ResultsPanel::logLine, this,
            [this](const QString& text) { connection->log(text + QLatin1Char('\n')); });
    connect(results, &ResultsPanel::statusMessage, this,
            [this](const QString& text) { statusBar()->showMessage(text, 15000); });
    // After Load_File: a profile file may name its process window.
    connect(ui->Open, &QAction::triggered, results, &ResultsPanel::profileChosen);
    // The report kept at a run's end gets its summary as a saved one does.
    connect(keeper, &RunKeeper::reportKept, results, &ResultsPanel::writeSummary);
}
