#pragma once

#include "record/alarms.h"
#include "record/chartimage.h"
#include "record/processwindow.h"
#include "record/resultstable.h"
#include "record/runresults.h"

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;
class QwtPlot;
class QwtPlotMarker;
class ChartPanel;
class RunRecording;

// The form's parts the results panel works with.
struct ResultsPanelWidgets {
    QwtPlot* plot = nullptr; // the liquidus is drawn on it
    QWidget* area = nullptr; // the panel's empty place under the chart; the panel fills it
};

struct ResultsPanelHooks {
    std::function<QString()> profilePath; // the editor's profile file; empty when it has none
    std::function<QVector<AlarmEvent>()> runAlarms; // the live run's, for its summary
};

// The results of the run the chart shows (the live run, an ended one, an opened report, and a
// reference beside it) judged against the chosen process window: a strip of figures under the
// chart with their windows and in/out colours, the window's drop-down and its dialog, the
// liquidus line on the chart, the table of the chart's picture and the summary beside a report.
class ResultsPanel : public QObject
{
    Q_OBJECT

public:
    ResultsPanel(const ResultsPanelWidgets& widgets, RunRecording* recording, ChartPanel* chart,
                 ResultsPanelHooks hooks, QObject* parent);
    ~ResultsPanel() override;

    ProcessPreset preset() const { return chosen; }
    ProcessWindow window() const; // the chosen preset's or the operator's own
    double rateWindow() const { return rateSeconds; }

    // What the strip shows: the run or the opened report, and whether it is judged yet (not
    // while a run goes on).
    RunResults shownResults() const { return shown; }
    bool judged() const { return !running; }
    QVector<ResultLine> lines() const;
    ChartImageTable imageTable() const; // for the chart's picture

    // The operator's choices: a window from the drop-down (remembered, and named for the
    // editor's profile file when it has one), the own window edited in its dialog.
    void choosePreset(ProcessPreset preset);
    void editCustomWindow();
    // The editor's profile changed: the window it names, when it names one, is chosen.
    void profileChosen();
    // Recomputed from what the chart shows now.
    void refresh();
    // The texts set here made again in the language installed.
    void retranslate();
    // The summary beside a written report; a failure is said, the report stays written.
    void writeSummary(const QString& reportPath);

    QTableWidget* table() const { return strip; }
    QComboBox* presetBox() const { return presetChoice; }
    QwtPlotMarker* liquidusMarker() const { return liquidusLine; }

signals:
    void statusMessage(const QString& text);
    void logLine(const QString& text);

private:
    void setupArea();
    void sampleStored();
    void idlePolled();
    void showPreset(ProcessPreset preset);
    void fill();
    void nameControls();
    void fitColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ResultsPanelWidgets ui;
    RunRecording* recording;
    ChartPanel* chart;
    ResultsPanelHooks hooks;

    ProcessPreset chosen = ProcessPreset::Sac305;
    ProcessWindow custom;
    double rateSeconds = 5.0;
    bool running = false;
    RunResults shown;
    bool showsReference = false;
    RunResults reference;
    QString shownLabel;

    QComboBox* presetChoice = nullptr;
    QPushButton* editButton = nullptr;
    QTableWidget* strip = nullptr;
    QwtPlotMarker* liquidusLine = nullptr;
    QTimer* liveTimer = nullptr;
};
