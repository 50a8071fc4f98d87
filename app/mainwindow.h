#pragma once

#include "link/connectport.h"
#include "link/frame.h"
#include "link/linksupervision.h"
#include "record/chartpanel.h"
#include "record/runrecording.h"
#include "station/operationfeedback.h"
#include "station/runcontrolpanel.h"
#include "station/runmonitor.h"
#include "station/station.h"
#include "station/stationlistpanel.h"
#include "station/statusreply.h"

#include <QDateTime>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qwt_plot_curve.h>

class QAction;
class QCloseEvent;
class QTimer;
class AlarmPanel;
class ConnectionPanel;
class LanguageMenu;
class OperatorHelp;
class ProfileEditor;
class ReportStepControl;
class ResultsPanel;
class RunKeeper;
class RunProgressPanel;
class StationThread;
class Ui_MainWindow;

constexpr int kPollIntervalMs = 1000;

// Why a mode's work runs: the operator's command, or the link supervision taking the window
// offline or bringing the chosen mode back.
enum class ModeCause {
    Operator,
    FallBack,
    Restore,
};

// The one window of the program. The station runs on a thread of its own (StationThread): the
// window asks it for work and applies the results, the poll's among them, as they come back.
// Members are defined in app/; the subsystems' panels they hand the work to live in their folders.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Asks before the window closes with work the operator would lose, then keeps the
    // window's settings (app/mainwindow_comfort.cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The link's state as the station's last exchange left it; it has no widget of its own.
    const LinkSupervision& linkSupervision() const { return supervision; }

    // Started by "zelvo --demo": the title says the station is the simulated one
    // (app/mainwindow.cpp).
    void showDemonstration();

    // The runs a crash or a kill left unfinished, offered as reports (app/chartwiring.cpp).
    void offerUnfinishedRuns();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A language installed: the form, the dialog and every panel retranslate
    // (app/languagewiring.cpp).
    void changeEvent(QEvent* event) override;

private slots:
    // Profile files (app/editorwiring.cpp, to ProfileEditor)
    void SaveAS_File();
    void Save_File();
    void Load_File();
    // Step table rows (app/editorwiring.cpp, to ProfileEditor)
    void ClearRow();
    void AddRow();
    // Connection dialog buttons (app/linkwiring.cpp)
    void connectToGit();
    void diconnectToGit();
    // Port menu (app/linkwiring.cpp, to PortMenu)
    void Com_1();
    void Com_2();
    void Com_3();
    void Com_4();
    void Com_5();
    void Com_6();
    void Com_7();
    void Com_8();
    void Com_9();
    void Com_10();
    // Operating modes (app/modes.cpp)
    void Registrator();
    void Paika();
    void Redaktor();
    // Status poll (app/runwiring.cpp)
    bool GetStat();
    // Station profile memory (app/stationlistwiring.cpp)
    bool ReadProfToBlock(int row, int column);
    bool Clear_Data_Prof();
    // New profile (app/editorwiring.cpp, to ProfileEditor)
    bool NewProf();
    // Station profile memory (app/stationlistwiring.cpp)
    bool SaveProf();
    void SaveAsProfStan();
    void SaveProfStan();
    void RemoveProfStan();
    void NewProfStan();
    // Chart overlay (app/chartwiring.cpp, ChartPanel)
    void GraphProf();          // the report's setpoints from the profile, then the overlay
    void drawProfileOverlay(); // the overlay alone
    // Link supervision (app/linkwiring.cpp)
    void ExchangeOn();
    void ExchangeOff();
    void HandlerTimer();
    void Connect_port();
    // Run control (app/runwiring.cpp)
    bool Play_Stop();
    bool RAM_prof_load();
    // Reports (app/chartwiring.cpp, ChartPanel)
    void SaveAS_graph();
    void Open_graph();
    void Save_graph();
    // The operator's guide and the About box (app/mainwindow.cpp)
    void OperatorGuide();
    void About();

private:
    // --- construction helpers (app/mainwindow.cpp and the subsystem files named) ---
    void setupChart();         // app/chartwiring.cpp: the chart panel and the recording
    void setupResults();       // app/resultswiring.cpp: the results panel under the chart
    void setupProfileEditor(); // app/editorwiring.cpp: the editor panel and its step table
    void setupStationList();   // app/stationlistwiring.cpp: tableProf widths, its panel
    void setupStatusBar();     // app/mainwindow.cpp
    void makeConnections();    // app/mainwindow.cpp
    void setupPorts();         // app/linkwiring.cpp: the port menu and its start-up probe
    void autoConnect();        // app/linkwiring.cpp: the remembered port, else offline
    // A pixel size of the form, laid out for 96 dpi, grown with the font resolution (desktop
    // scaling) so that the texts it holds are not cut.
    int scaled(int pixels) const;
    void scaleFormSizes();

    // --- link (app/linkwiring.cpp) ---
    // Each exchange's verdict: the label, the fall-back, the restore.
    void applyVerdict(const LinkVerdict& verdict, const LinkSupervision& state);
    // Work queued behind the tick's follow-ups asked so far, on this thread once they are done.
    void afterTickWork(std::function<void()> work);
    void
    fallBack(const LinkVerdict& verdict); // the verdict's fall-back: offline editor, commands off
    void restoreMode();                   // the verdict's restore: the chosen mode comes back

    // --- station (station/*.cpp; the run's forwarders in app/runwiring.cpp) ---
    void setupRunControl(); // the run control panel, once the profile exists
    void applyStatus(quint64 tick, const StatusReply& status); // a tick's valid poll
    void refreshStationDirectory();
    void setRowHighlight(int row, bool on); // column-0 background of tableWidget: cyan / white
    void readRunningProfile(); // the station's working profile into the editor, table locked
    quint8 profileBlockCrc();  // settles the profile, then the check code of the block
    // RAM_prof_load's work: the blocks, sent again while the operator asks; then after(loaded).
    void loadWorkingProfile(std::function<void(bool loaded)> after = {});
    void updatePlayStop(PlayStopEvent event);
    // A transfer the line cut short (app/stationlistwiring.cpp).
    bool askSendAgain(int blocksTaken); // the working profile is incomplete: true to send again
    void warnNotWritten();
    void warnCheckCode();

    // --- record (app/chartwiring.cpp: forwarders to ChartPanel and RunRecording) ---
    void appendSample(const StatusReply& status);
    void restartRecording();
    void clearCurves();
    void discardRecording(); // the run is dropped whole: no rows, no curves
    int reportStep() const;
    QString reportsFolder(); // "Отчеты" in the documents folder, created when missing
    void updateChartActions();

    // --- modes (app/modes.cpp) ---
    void applyModeColumn(int column, bool deferred);
    void applyRegistrator(ModeCause cause);
    void applyRedaktor(ModeCause cause);
    void emptyStepTable();
    void resetReadoutsOffline();

    // --- operator comfort (app/mainwindow_comfort.cpp) ---
    void setupComfort(); // shortcuts, tab order, remembered settings, close guard
    void readWindowSettings();
    void saveWindowSettings();
    bool runUnsaved() const;                // a recorded run that no report holds yet
    bool confirmExit();                     // false: the operator keeps the program running
    bool confirmLeavingMode(QAction* mode); // false: the mode stays checked, nothing changed
    bool confirmProfileChanges();           // false: cancelled; else the edits are saved or dropped
    bool confirmReplacing(const QString& question); // edits, then an unsaved run; false: keep both
    void confirmDone(const QString& text);
    QString reportDialogFolder();
    void rememberReportFolder(const QString& chosenPath);

    // 1. the form
    Ui_MainWindow* ui;
    // 2. the connection dialog
    Connectport connectport;
    // 3. link state
    // The link label and messages, the "Порт" menu and the dialog's buttons and log.
    ConnectionPanel* connection = nullptr;
    // The link's state as the station's last exchange left it (linkUp, linkFailCount, ...).
    LinkSupervision supervision;
    // 4. the station, its line and its poll timer, on a thread of their own
    StationThread* station = nullptr;
    quint64 heldTick = 0; // the poll tick whose follow-ups the window is asking for
    // 5. the recorded run and the reports; 6. the chart
    RunRecording* recording = nullptr;
    ChartPanel* chart = nullptr;
    RunKeeper* keeper = nullptr;     // journals the run and keeps its report
    ResultsPanel* results = nullptr; // the run's results judged, under the chart
    // 7. the run as the polls show it, and its widgets
    RunMonitor runMonitor;
    RunControlPanel* runPanel = nullptr;
    // 8. the profile editor: the profile bound to the step table, its files, its name
    ProfileEditor* editor = nullptr;
    // 9. station list
    StationListPanel* stationList = nullptr; // the station's list of stored profiles
    // 10. the status bar's report step ("Шаг отчета")
    ReportStepControl* reportStepControl = nullptr;

    // --- run progress in the status bar (app/runprogresswiring.cpp, to RunProgressPanel) ---
    void setupRunProgress();
    void showRunProgress(); // after every poll
    RunProgressPanel* runProgress = nullptr;

    // --- the run's alarms over the chart (app/alarmwiring.cpp, to AlarmPanel) ---
    void setupAlarms();
    void editAlarmSettings(); // "Параметры" → "Аварийные сигналы..."
    AlarmPanel* alarmPanel = nullptr;
    // 12. operator comfort: feedback, remembered folders, confirmations
    OperationFeedback feedback;
    QString rememberedReportsFolder;

    OperatorHelp* help = nullptr; // the guide, About and the demonstration's title

    // --- the interface's language (app/languagewiring.cpp) ---
    void setupLanguage(); // "Параметры" → "Язык"
    void retranslate();
    LanguageMenu* language = nullptr;
};
