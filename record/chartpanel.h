#pragma once

#include "record/chartimage.h"
#include "record/recordbuffers.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;
class QwtPlot;
class QwtPlotCurve;
class QwtPlotGrid;
class QwtPlotItem;
class QwtPlotLegendItem;
class QwtPlotPicker;
class ChartLegend;
class ChartZoomer;
class KeptReportNote;
class LegendTips;
class OperatorInputWatch;
class Profile;
class RunRecording;
struct OverlayPlan;
struct StatusReply;

// The form's widgets the chart panel works with; the window keeps them in its form.
struct ChartPanelWidgets {
    QwtPlot* plot = nullptr;
    QMenu* fileMenu = nullptr;           // "Файл": the picture and the reference go in it
    QAction* saveReportAs = nullptr;     // the entries follow it
    QAction* openReport = nullptr;       // the recent reports open only while it is enabled
    QTableWidget* stepTable = nullptr;   // followed while the operator edits
    QPushButton* addRowButton = nullptr; // a row added or removed is followed too
    QPushButton* removeRowButton = nullptr;
    QLineEdit* profileNameEdit = nullptr; // the name a report and a picture carry
    QComboBox* reportStepCombo = nullptr; // a report keeps every n-th sample
};

// Where the run stands, for the overlay: the step it draws from, the run's time and the time
// spent in that step, in seconds.
struct OverlayPosition {
    int activeStep = 0;
    int runTime = 0;
    int stepElapsed = 0;
};

// What the panel asks of the rest of the window.
struct ChartPanelHooks {
    std::function<bool()> followsStepTable; // true in the editor: no station mode is on
    std::function<OverlayPosition()> position;
    std::function<QString()> reportDialogFolder;
    std::function<void(const QString&)> rememberReportFolder;
    std::function<QString(const QString& caption, const QString& proposal, const QString& filters)>
        askSaveFileName;
    std::function<void(const QString&)> confirmDone;
    std::function<void()> newProfile; // the editor emptied before an opened report is shown
    std::function<ChartImageTable()> resultsTable; // drawn beside the chart in its picture
};

// Everything drawn on the chart: the live curves of the run, the profile overlay, an opened
// report's setpoints, a reference run, zoom, pan and legend; and the chart's and the reports'
// entries of "Файл" (a picture of the chart, reports saved and opened, the reference).
class ChartPanel : public QObject
{
    Q_OBJECT

public:
    ChartPanel(const ChartPanelWidgets& widgets, Profile* profile, RunRecording* recording,
               ChartPanelHooks hooks, QObject* parent);
    ~ChartPanel() override;

    // The recording's setpoints from the profile, then the overlay.
    void graphProf();
    void drawProfileOverlay();
    // The overlay's and an opened report's setpoint curves emptied.
    void clearOverlayCurves();

    void appendSample(const StatusReply& status);
    void clearCurves();
    void discardRecording(); // the run is dropped whole: no rows, no curves
    int reportStep() const;
    void updateChartActions();

    // Reports: "Сохранить отчет", "Сохранить отчет  как...", "Открыть отчет".
    void saveReport();
    void saveReportAs();
    void openReport();
    // The report at `path` shown as "Открыть отчет" shows it; false, said, when refused.
    bool openReportFile(const QString& path);
    bool writeReport(const QString& path); // false, said to the operator, when not written

    // The last reports opened or written, newest first, at most kRecentReports.
    static constexpr int kRecentReports = 10;
    QStringList recentReports() const { return recent; }
    void setRecentReports(const QStringList& paths);
    void noteRecentReport(const QString& path);
    // A report kept without asking, said on the chart until the next run or the operator's
    // next profile.
    void showKeptReport(const QString& path, const QString& text);
    void hideKeptReport();
    KeptReportNote* keptReportNote() const { return keptNote; }

    // The chart's items, as the operator sees them drawn.
    QwtPlotGrid* grid() const { return plotGrid; }
    QwtPlotPicker* picker() const { return plotPicker; }
    ChartZoomer* zoomer() const { return chartZoomer; }
    QwtPlotLegendItem* legend() const;
    // The legend moved down by `pixels`, under what covers the canvas's top; 0 puts it back.
    void dropLegend(int pixels);
    QwtPlotCurve* boardCurve() const { return liveBoard; }
    QwtPlotCurve* bottomCurve() const { return liveBottom; }
    QwtPlotCurve* profileBoardCurve(int step) const { return profileBoardCurves[step]; }
    QwtPlotCurve* profileBottomCurve(int step) const { return profileBottomCurves[step]; }
    QwtPlotCurve* reportBoardCurve(int step) const { return reportBoardCurves[step]; }
    QwtPlotCurve* reportBottomCurve(int step) const { return reportBottomCurves[step]; }
    QwtPlotCurve* referenceBoardCurve() const { return referenceBoard; }
    QwtPlotCurve* referenceBottomCurve() const { return referenceBottom; }
    double segmentEnd(int step) const { return segEnd[step]; } // where the step's overlay ends

    // Its texts again in the language now installed: the time axis, the legend, the reference's
    // titles and its "Файл" entries.
    void retranslate();

signals:
    void logLine(const QString& text);       // a line of the diagnostics log
    void statusMessage(const QString& text); // shown a while in the status bar
    void recentReportsChanged();
    void reportShown();                      // an opened report took the live curves' place
    void referenceChanged();                 // a reference shown or removed
    void reportWritten(const QString& path); // the operator's save

private:
    void setupChart();
    void setupChartTools();   // zoom, pan, wheel zoom, legend, axis titles
    void setupChartActions(); // the "Файл" entries and the step-table follow-up
    void nameChartActions();
    void titleTimeAxis();
    void titleReference(const QString& path); // the reference's legend entries and their tips
    void drawOverlay(const OverlayPlan& plan);
    // The program's whole view of the chart runs from 0 to xMax s (and the reference's end)
    // and 0 to 500 degrees; it becomes the zoom base, and is shown unless the operator zoomed.
    enum class ChartView { KeepZoom, Reset };
    void showChartView(double xMax, ChartView how);
    void followStepTable();
    bool chartShowsSomething() const;
    void saveChartImage();
    void openReference();
    bool loadReference(const QString& path);
    // A results summary chosen as a report: its report's path when that lies beside it, else
    // empty once the operator was told what the file is.
    QString reportBesideSummary(const QString& summaryPath);
    void tellSummaryStoodIn(const QString& summaryPath, const QString& reportPath);
    void removeReference();
    void fillRecentMenu();

    ChartPanelWidgets ui;
    Profile* profile;
    RunRecording* recording;
    ChartPanelHooks hooks;

    QwtPlotGrid* plotGrid = nullptr;
    QwtPlotPicker* plotPicker = nullptr;
    QwtPlotCurve* liveBoard = nullptr;
    QwtPlotCurve* liveBottom = nullptr;
    // Attached, empty, from the start, so that the plot owns and deletes them.
    QwtPlotCurve* profileBottomCurves[kOverlaySteps] = {};
    QwtPlotCurve* profileBoardCurves[kOverlaySteps] = {};
    // A report draws at most one segment per profile step and heater.
    QwtPlotCurve* reportBoardCurves[kOverlaySteps] = {};
    QwtPlotCurve* reportBottomCurves[kOverlaySteps] = {};
    double segStart[kOverlaySteps] = {};
    double segEnd[kOverlaySteps] = {};
    ChartZoomer* chartZoomer = nullptr;
    ChartLegend* chartLegend = nullptr;
    LegendTips* legendTips = nullptr;
    static constexpr int kLegendEntries = 4;
    static constexpr const char* kLegendTitles[kLegendEntries] = {
        QT_TR_NOOP("Термодатчик"), QT_TR_NOOP("Н.нагреватель"), QT_TR_NOOP("Задание Tп"),
        QT_TR_NOOP("Задание Тн")};
    QwtPlotItem* legendEntries[kLegendEntries] = {}; // one per kind of curve, owned by the plot
    double chartXMax = 120;   // the end of the program's own view: profile or opened report
    double referenceXMax = 0; // the last time of the reference run shown
    QwtPlotCurve* referenceBoard = nullptr;
    QwtPlotCurve* referenceBottom = nullptr;
    QString referencePath;
    QAction* saveChartImageAction = nullptr;
    QAction* openReferenceAction = nullptr;
    QAction* removeReferenceAction = nullptr;
    QMenu* recentMenu = nullptr;
    QStringList recent;
    OperatorInputWatch* tableInput = nullptr;
    QTimer* followTimer = nullptr;
    KeptReportNote* keptNote = nullptr;
};
