// Operator comfort against the simulated station: keys, what the window remembers between
// runs, the busy cursor and progress during long station work, why the link went, the list
// row the editor is tied to, confirmations before work is lost, and Qt's Russian dialogs.
#include "diskfaults.h"
#include "filebytes.h"
#include "modalanswer.h"
#include "simprofiles.h"
#include "testmain.h"
#include "usersettings.h"
#include "windowsession.h"

#include "app/appearance.h"
#include "profile/profile.h"
#include "record/reportfile.h"

#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

namespace
{

// The title the delete question is expected to carry; deleteAsksFirst compares the answered box's
// title with it.
const QString kTitle = QStringLiteral("Предупреждение");

// One status-bar message as it appeared, with the cursor the application showed then.
struct Seen {
    QString text;
    bool busy = false;
    // Milliseconds since the test started its clock, compared against OperationFeedback::kDelayMs.
    qint64 atMs = 0;
};

// The exact text expected when a full filesystem stops a write; the file size limit case checks
// only the ending, in toldOperator.
const QString kNoSpace = QStringLiteral("Недостаточно места на диске: файл не сохранен");

// The two ways a write fails for real: a full tmpfs over the folder (root only; skipped
// elsewhere) or the process's file size limit (any user). Made before the files the test puts
// in the folder; fault() then takes the room left, or sets the limit, for the one call made
// while it lives.
class WriteFault
{
public:
    // The full filesystem is mounted over the folder before anything goes into it, so every file
    // the test writes there later lives on that small filesystem; without it the folder is simply
    // created.
    WriteFault(bool fullDisk, const QString& folder)
    {
        if (fullDisk)
            disk = std::make_unique<FullDisk>(folder);
        else
            QDir().mkpath(folder);
    }
    // With no disk to mount, the file size limit row always counts as mounted and is never
    // skipped.
    bool mounted() const { return !disk || disk->isMounted(); }
    QString whyNot() const { return disk ? disk->errorString() : QString(); }

    // Holds the fault; drop it when the call is over.
    std::unique_ptr<FileSizeLimit> fault()
    {
        if (disk) {
            // qVerify is called directly because QVERIFY expands to a bare return, which cannot
            // compile in a function returning a pointer. A failed fill is recorded and the test
            // goes on.
            QTest::qVerify(disk->fill(), "disk->fill()", "", __FILE__, __LINE__);
            return nullptr;
        }
        // The limit object is returned to the caller, so the limit lasts exactly as long as the
        // caller's scope holds it.
        return std::make_unique<FileSizeLimit>(64);
    }

    // What the operator is told.
    bool toldOperator(const QString& text) const
    {
        // The full disk case must match its message in full; the size limit case accepts any text
        // that ends as a failed save does.
        return disk ? text == kNoSpace : text.endsWith(QStringLiteral("не сохранен"));
    }

private:
    std::unique_ptr<FullDisk> disk;
};

void addFaultRows()
{
    QTest::addColumn<bool>("fullDisk");
    // Each fault test runs once per row: a real full disk, then the size limit.
    QTest::newRow("full disk") << true;
    QTest::newRow("file size limit") << false;
}

// What a message box looked like when a helper answered it.
struct BoxSeen {
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box with `button`, noting its text and its default button.
std::shared_ptr<ModalAnswer> answerBox(QMessageBox::StandardButton button, BoxSeen* seen)
{
    // The text and the default button are read before the box is answered, because answering
    // closes it.
    return modal_detail::answerNext<QMessageBox>(
        [button, seen](QMessageBox* box, ModalAnswer& r) {
            seen->text = box->text();
            seen->defaultButton = box->standardButton(box->defaultButton());
            modal_detail::answerMessageBox(box, button, r);
        },
        10000);
}

} // namespace

class MainWindowTest : public QObject, public WindowSession
{
    Q_OBJECT

    // A second window over the same working directory, as at the next start of the program.
    void restart()
    {
        // The old window is destroyed before the new one is made over the same fixture. w and ui
        // are refreshed because they pointed into the destroyed window.
        app.w.reset();
        app.makeWindow();
        w = app.w.get();
        ui = app.ui.get();
    }

    // The folder the report's open dialog shows first; the dialog is cancelled.
    QString reportDialogFolder()
    {
        // On success the answer's text is the folder the dialog opened in; on failure the helper's
        // error is returned, so the comparison shows why.
        auto answer = answerNextFileDialog(QString());
        ui->Open_graph->trigger();
        return answer->answered ? answer->text : answer->error;
    }

    void clickStationRow(int row)
    {
        bool ok = false;
        // ReadProfToBlock is reached by name through the meta-object system; ok must come back
        // true.
        QMetaObject::invokeMethod(w, "ReadProfToBlock", Q_RETURN_ARG(bool, ok), Q_ARG(int, row),
                                  Q_ARG(int, 1));
        QVERIFY(ok);
        // The row's profile comes back later through the station thread, so the test waits for
        // that result before going on.
        QVERIFY(app.settle()); // the profile is read after the call returned
    }

    QList<int> selectedListRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : ui->tableProf->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }

    QString iniValue(const QString& key) const
    {
        QSettings ini(app.fx->iniPath(), QSettings::IniFormat);
        // The file is read with the codec it is written in, windows-1251, so that non-ASCII values
        // read back as written.
        ini.setIniCodec("windows-1251");
        return ini.value(key).toString();
    }

    // A run of the station recorded in recorder mode and over, so that no report holds it.
    void recordRun()
    {
        ui->registrator->trigger();
        QVERIFY(ui->registrator->isChecked());
        // One tick lets the window pick up the working profile before the run starts.
        station().setWorkingProfile(named(0, QStringLiteral("REC"), 1));
        app.timerTick();
        station().startRun();
        // Five ticks of 1000 ms each move the station's clock on, so the recording gathers more
        // than one report row.
        for (int k = 0; k < 5; ++k)
            app.timerTick(1000);
        QVERIFY(w->findChild<RunRecording*>()->live().reportRowCount > 1);
        QVERIFY(recordingOf(*w)->unsaved());
    }

    // A run that ends is kept as a report without asking; with no reports folder to take it,
    // it stays unsaved.
    void blockReportsFolder()
    {
        // The reports folder is removed and a plain file is put at its path, so the folder cannot
        // be made again and the ended run cannot be written anywhere.
        const QString folder = RunRecording::reportsFolder();
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    // The next widget Tab reaches after `from`, past the widgets inside it (a table's cell
    // editors, a text view's viewport) and those that take no tab focus.
    static QWidget* nextTabStop(QWidget* from)
    {
        QWidget* next = from->nextInFocusChain();
        // The walk stops when the focus chain comes back to `from`, so a widget with no later tab
        // stop returns itself.
        while (next != from && (from->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        return next;
    }

    void showActive()
    {
        w->show();
        // Shortcuts reach only an active window, so the test waits until the window manager has
        // made it active.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

private slots:
    // Each test starts on a fresh window and simulated station; cleanup stops them and clears the
    // pointers into the old window.
    void init() { QVERIFY2(start(), qPrintable(app.errorString())); }
    void cleanup()
    {
        app.stop();
        w = nullptr;
        ui = nullptr;
    }

    // --- the keyboard ---

    void shortcutsFireTheirCommand_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("new profile") << "new_prof" << QKeySequence(QStringLiteral("Ctrl+N"));
        QTest::newRow("open profile") << "Open" << QKeySequence(QStringLiteral("Ctrl+O"));
        QTest::newRow("save profile") << "Save_File" << QKeySequence(QStringLiteral("Ctrl+S"));
        QTest::newRow("save as") << "SaveAS_File" << QKeySequence(QStringLiteral("Ctrl+Shift+S"));
        QTest::newRow("exit") << "exit" << QKeySequence(QStringLiteral("Ctrl+Q"));
        QTest::newRow("operator's guide") << "guide" << QKeySequence(QStringLiteral("F1"));
        QTest::newRow("start/stop") << "PlayStop" << QKeySequence(QStringLiteral("F5"));
        QTest::newRow("open report") << "Open_graph" << QKeySequence(QStringLiteral("Ctrl+R"));
    }
    void shortcutsFireTheirCommand()
    {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        auto* a = w->findChild<QAction*>(action);
        QVERIFY(a);
        QCOMPARE(a->shortcut(), keys);
        // The menus show the key beside the unchanged text.
        QVERIFY(!a->text().contains(QLatin1Char('\t')));

        showActive();
        // Any box or file dialog the command opens is answered at once, so no command can block
        // the test.
        auto boxes = answerMessageBoxes(QMessageBox::Ok);
        auto dialogs = answerFileDialogs(QString());
        QSignalSpy fired(a, &QAction::triggered);
        // The command is disabled first to check that its key then fires nothing.
        a->setEnabled(false);
        QTest::keySequence(w, keys);
        QCOMPARE(fired.count(), 0); // a disabled command's key does nothing
        a->setEnabled(true);
        QTest::keySequence(w, keys);
        QCOMPARE(fired.count(), 1);
        // The answering helpers are stopped so that they do not catch boxes from later tests.
        boxes->stop();
        dialogs->stop();
    }

    void startStopKeyFollowsPlayStop()
    {
        // Soldering with a stored profile: F5 starts the station's run, and nothing once the
        // run is stopped and the command disabled with the mode.
        showActive();
        // Soldering mode with a row read from the list enables PlayStop; the request log is
        // cleared so that only F5's requests are counted.
        ui->paika->trigger();
        clickStationRow(1);
        QVERIFY(ui->PlayStop->isEnabled());
        station().clearRequestLog();
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(app.settle());
        QCOMPARE(app.requests(Cmd::RunControl).size(), 1);
        QVERIFY(ui->PlayStop->isChecked());
        // The second F5 stops the run and sends a second RunControl request.
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(app.settle());
        QCOMPARE(app.requests(Cmd::RunControl).size(), 2);
        ui->paika->trigger(); // off: PlayStop disabled
        QVERIFY(!ui->PlayStop->isEnabled());
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(app.settle());
        QCOMPARE(app.requests(Cmd::RunControl).size(), 2);
    }

    void tabOrderFollowsTheLayout()
    {
        const QList<QWidget*> expected = {ui->tableWidget,
                                          ui->tableProf,
                                          profileEditor()->removeRowButton(),
                                          profileEditor()->addRowButton(),
                                          profileEditor()->profileNameEdit(),
                                          reportStepComboOf(*w)};
        // Each widget's next tab stop must be the one listed after it, so the whole order is
        // checked pair by pair.
        for (int k = 1; k < expected.size(); ++k)
            QCOMPARE(nextTabStop(expected[k - 1]), expected[k]);
        Connectport& d = *connectionDialog(*w);
        const QList<QWidget*> dialog = {d.cBoxSelectPort, d.pButtonConnect, d.pButtonDiConnect,
                                        d.textBrowser,    d.cBoxDiagn,      d.clear_log};
        for (int k = 1; k < dialog.size(); ++k)
            QCOMPARE(nextTabStop(dialog[k - 1]), dialog[k]);
    }

    // --- remembered between runs ---

    void settingsReadBackAtNextStart()
    {
        // The shared ini's port and device values are taken before the close, to show that closing
        // leaves them as they were.
        const QString comBefore = iniValue(QStringLiteral("COM/Port"));
        const QString deviceBefore = iniValue(QStringLiteral("Devices/COM1"));
        QVERIFY(!comBefore.isEmpty());

        const QRect frame(40, 30, 900, 640);
        w->show();
        w->setGeometry(frame);
        reportStepComboOf(*w)->setCurrentText(QStringLiteral("10"));
        connectionDialog(*w)->cBoxDiagn->setChecked(false);
        const QString elsewhere = QDir(app.fx->dir()).filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        // rememberProfileFolder is given a file path and keeps its folder.
        profileEditor()->rememberProfileFolder(QDir(elsewhere).filePath(QStringLiteral("a.prf")));
        // A report chosen in the default folder (refused as empty, its folder taken all the same).
        const QString report =
            QDir(RunRecording::reportsFolder()).filePath(QStringLiteral("r.csv"));
        // An empty report file is created so the dialog has something to choose; the window
        // refuses it, and that box is answered with Ok.
        QVERIFY(QFile(report).open(QIODevice::WriteOnly));
        auto chosen = answerNextFileDialog(report);
        auto refused = answerNextMessageBox(QMessageBox::Ok);
        ui->Open_graph->trigger();
        QVERIFY2(chosen->answered, qPrintable(chosen->error));
        QVERIFY2(refused->answered, qPrintable(refused->error));
        QVERIFY(w->close());

        // The geometry is stored as x, y, width and height separated by spaces: the frame (40, 30,
        // 900, 640) becomes "40 30 900 640".
        QCOMPARE(userValue(QStringLiteral("Window/Geometry")).toString(),
                 QStringLiteral("40 30 900 640"));
        QCOMPARE(userValue(QStringLiteral("Window/ReportStep")).toString(), QStringLiteral("10"));
        QCOMPARE(userValue(QStringLiteral("Window/Diagnostics")).toString(),
                 QStringLiteral("false"));
        QCOMPARE(userValue(QStringLiteral("Window/ProfilesFolder")).toString(), elsewhere);
        // The default folder is not remembered.
        QCOMPARE(userValue(QStringLiteral("Window/ReportsFolder")).toString(), QString());
        QCOMPARE(iniValue(QStringLiteral("COM/Port")), comBefore);
        QCOMPARE(iniValue(QStringLiteral("Devices/COM1")), deviceBefore);

        restart();
        QCOMPARE(w->geometry(), frame);
        // Closed again before it was shown: the frame stays remembered.
        QVERIFY(w->close());
        QCOMPARE(userValue(QStringLiteral("Window/Geometry")).toString(),
                 QStringLiteral("40 30 900 640"));
        restart();
        QCOMPARE(w->geometry(), frame);
        QCOMPARE(chartOf(*w)->reportStep(), 10);
        QVERIFY(!connectionDialog(*w)->cBoxDiagn->isChecked());
        QCOMPARE(profileEditor()->profileDialogFolder(), elsewhere);
        // The reports folder was not remembered, so the dialog opens in the default one.
        QCOMPARE(reportDialogFolder(), RunRecording::reportsFolder());
        // The remembered port still connects at start.
        QVERIFY(ui->COM1->isChecked());
    }

    // Settings that cannot be written leave the per-user file as it was and say so; the window
    // closes all the same, and "Zelvo.ini" (the port, the devices named by hand) is not touched.
    void settingsThatCannotBeSavedStayAsTheyWere_data() { addFaultRows(); }
    void settingsThatCannotBeSavedStayAsTheyWere()
    {
        QFETCH(bool, fullDisk);
        const QString work = QDir(app.fx->dir()).filePath(QStringLiteral("work"));
        WriteFault writes(fullDisk, work);
        // QSKIP comes before anything changes the environment, so a skipped row leaves
        // XDG_CONFIG_HOME alone.
        if (!writes.mounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs to fill: ") + writes.whyNot()));
        // The folder that fails is the per-user settings' own, holding what a start left.
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        struct Back {
            QByteArray config;
            // The destructor puts XDG_CONFIG_HOME back on every way out of the test, a failed
            // check included.
            ~Back() { qputenv("XDG_CONFIG_HOME", config); }
        } back{config};
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(work));
        // Two values are written first, so the per-user file has content for the failed save to
        // leave unchanged.
        setUserValue(QStringLiteral("Window/Language"), QStringLiteral("ru"));
        setUserValue(QStringLiteral("Window/Diagnostics"), true);
        // The per-user file path follows XDG_CONFIG_HOME, which now points into the faulted
        // folder.
        const QString conf = SettingsStore::userFilePath();
        const QByteArray before = readAll(conf);
        const QByteArray iniBefore = readAll(app.fx->iniPath());

        w->show();
        w->setGeometry(QRect(40, 30, 900, 640));
        reportStepComboOf(*w)->setCurrentText(QStringLiteral("10"));
        BoxSeen box;
        auto answer = answerBox(QMessageBox::Ok, &box);
        bool closed = false;
        {
            // The fault lives only inside this block, so only the close's own save meets it.
            auto fault = writes.fault();
            closed = w->close();
        }
        QVERIFY(closed);
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QVERIFY2(writes.toldOperator(box.text), qPrintable(box.text));
        QCOMPARE(readAll(conf), before);
        // The folder holds only the settings file: the failed write left no other file behind.
        QCOMPARE(QFileInfo(conf).dir().entryList(QDir::Files),
                 QStringList{QStringLiteral("Zelvo.conf")});
        QCOMPARE(readAll(app.fx->iniPath()), iniBefore);
    }

    // A report that cannot be written leaves the old file as it was and the run unsaved: the
    // exit question still asks.
    void aReportThatCannotBeSavedLeavesTheRunUnsaved_data() { addFaultRows(); }
    void aReportThatCannotBeSavedLeavesTheRunUnsaved()
    {
        QFETCH(bool, fullDisk);
        recordRun();
        const QString folder = QDir(RunRecording::reportsFolder()).filePath(QStringLiteral("full"));
        WriteFault writes(fullDisk, folder);
        if (!writes.mounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs to fill: ") + writes.whyNot()));
        const QString csv = QDir(folder).filePath(QStringLiteral("run.csv"));
        // Three identical rows after a step line and the report header make up the old file, which
        // must survive the failed save byte for byte.
        const QByteArray old = "Step=5;Name=OLD\r\n" + reportHeaderBytes() + "\r\n" +
                               QByteArray("0;120;100;;150;50;25\r\n").repeated(3);
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(old), qint64(old.size()));
        }
        // The report is treated as opened from this path, so Save_graph writes over it instead of
        // asking for a name.
        w->findChild<RunRecording*>()->setOpenedReportPath(csv);
        BoxSeen box;
        auto answer = answerBox(QMessageBox::Ok, &box);
        {
            auto fault = writes.fault();
            ui->Save_graph->trigger();
        }
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QVERIFY2(writes.toldOperator(box.text), qPrintable(box.text));
        QCOMPARE(readAll(csv), old);
        QVERIFY(recordingOf(*w)->unsaved());

        w->show();
        BoxSeen ask;
        auto asked = answerBox(QMessageBox::No, &ask);
        // The run is still unsaved, so closing asks; No keeps the window open.
        QVERIFY(!w->close());
        QVERIFY2(asked->answered, qPrintable(asked->error));
        QCOMPARE(ask.text, QStringLiteral("Записанный процесс не сохранен в отчет.\n"
                                          "Выйти из программы?"));
    }

    void maximisedWindowStartsMaximised()
    {
        w->show();
        w->showMaximized();
        // Maximising is carried out by the window system later, so the check retries until it
        // holds.
        QTRY_VERIFY(w->isMaximized());
        QVERIFY(w->close());
        QCOMPARE(userValue(QStringLiteral("Window/Maximized")).toString(), QStringLiteral("true"));
        restart();
        w->show();
        QTRY_VERIFY(w->isMaximized());
    }

    void damagedGroupGivesDefaults_data()
    {
        QTest::addColumn<QString>("geometry");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("folder");
        // Each row gives every window setting values of one kind of damage: text that is not a
        // number, values out of range, and sizes or folders that are too big or missing.
        QTest::newRow("garbage") << "x y"
                                 << "abc"
                                 << "maybe"
                                 << "relative/dir";
        QTest::newRow("out of range") << "0 0 5 5"
                                      << "7"
                                      << "2"
                                      << "";
        QTest::newRow("huge") << "0 0 90000 90000"
                              << "-1"
                              << ""
                              << "/no/such/folder";
    }
    void damagedGroupGivesDefaults()
    {
        QFETCH(QString, geometry);
        QFETCH(QString, step);
        QFETCH(QString, flag);
        QFETCH(QString, folder);
        // The default size is taken from a window that has read no damaged values yet.
        const QSize defaultSize = w->size();
        // The window is destroyed before the damaged values go in, and restart then makes one that
        // reads them.
        app.w.reset();
        const QPair<const char*, QString> values[] = {
            {"Geometry", geometry}, {"ReportStep", step},       {"Maximized", flag},
            {"Diagnostics", flag},  {"ProfilesFolder", folder}, {"ReportsFolder", folder}};
        for (const auto& value : values)
            setUserValue(QStringLiteral("Window/") + QLatin1String(value.first), value.second);
        restart();
        QCOMPARE(w->size(), defaultSize);
        QVERIFY(!w->windowState().testFlag(Qt::WindowMaximized));
        // 5 is the report step a window uses when the stored one cannot be used.
        QCOMPARE(chartOf(*w)->reportStep(), 5);
        QVERIFY(connectionDialog(*w)->cBoxDiagn->isChecked());
        QCOMPARE(profileEditor()->profileDialogFolder(), profileEditor()->profilesFolder());
        QCOMPARE(reportDialogFolder(), RunRecording::reportsFolder());
        QVERIFY(ui->COM1->isChecked()); // the "COM" group is read as before
    }

    void dialogsOpenInTheFolderLastUsed()
    {
        ui->redaktor->trigger();
        const QString elsewhere = QDir(app.fx->dir()).filePath(QStringLiteral("mine"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString file = QDir(elsewhere).filePath(QStringLiteral("p1.prf"));
        // SaveAS_File is enabled by hand so that the editor's empty profile can be saved.
        ui->SaveAS_File->setEnabled(true);
        auto saved = answerNextFileDialog(file);
        ui->SaveAS_File->trigger();
        QVERIFY2(saved->answered, qPrintable(saved->error));
        // The first time: the default folder.
        QCOMPARE(saved->text, profileEditor()->profilesFolder());
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(ui->statusBar->currentMessage(), QStringLiteral("Профиль сохранен в файл p1.prf"));

        auto opened = answerNextFileDialog(QString());
        ui->Open->trigger();
        QVERIFY2(opened->answered, qPrintable(opened->error));
        // After the save elsewhere, the open dialog starts in that folder.
        QCOMPARE(opened->text, elsewhere);

        // Back in the default folder: nothing to remember any more.
        const QString home =
            QDir(profileEditor()->profilesFolder()).filePath(QStringLiteral("p2.prf"));
        auto back = answerNextFileDialog(home);
        ui->SaveAS_File->trigger();
        QVERIFY2(back->answered, qPrintable(back->error));
        // Saving into the default folder clears the remembered one instead of storing the default.
        QVERIFY(profileEditor()->rememberedProfilesFolder().isEmpty());
    }

    // --- feedback during long work and faults ---

    void longListReadShowsBusyCursorAndProgress()
    {
        // Real line timing: 50 list entries take well over the half second before the text.
        app.stop();
        SimFixtureOptions options;
        // Real line timing makes a 50-entry list read last past OperationFeedback::kDelayMs, so
        // progress text has time to appear.
        options.fast = false;
        options.selectPort = true;
        app.fx = std::make_unique<SimFixture>(options);
        QVERIFY2(app.fx->isValid(), qPrintable(app.fx->errorString()));
        QVector<StationProfile> fifty;
        for (int k = 1; k <= 50; ++k)
            fifty << named(quint8(k + 2), QStringLiteral("P%1").arg(k));
        station().setStoredProfiles(fifty);
        app.makeWindow();
        w = app.w.get();
        ui = app.ui.get();
        // Polling is switched off so that only the test's ticks talk to the station.
        app.stationThread()->setPolling(false);
        QVERIFY(app.settle());

        QVector<Seen> seen;
        QElapsedTimer clock;
        // Each status bar message is noted with whether the wait cursor was up and when it came.
        connect(ui->statusBar, &QStatusBar::messageChanged, this, [&](const QString& text) {
            const QCursor* cursor = QApplication::overrideCursor();
            seen.append({text, cursor && cursor->shape() == Qt::WaitCursor, clock.elapsed()});
        });
        clock.start();
        app.timerTick(); // the first poll reads the whole list
        QCOMPARE(stationList()->lastListedRow(), 50);

        const QRegularExpression progress(QStringLiteral("^Чтение списка профилей (\\d+)/50$"));
        int last = 0;
        int shown = 0;
        for (const Seen& s : seen) {
            const QRegularExpressionMatch m = progress.match(s.text);
            if (!m.hasMatch())
                continue;
            ++shown;
            // Every progress text must appear under the wait cursor, no earlier than the delay,
            // with a count larger than the one before it.
            QVERIFY2(s.busy, qPrintable(s.text));
            QVERIFY2(s.atMs >= OperationFeedback::kDelayMs, qPrintable(s.text));
            QVERIFY(m.captured(1).toInt() > last);
            last = m.captured(1).toInt();
        }
        QVERIFY2(shown > 0, "no progress text appeared");
        QVERIFY(last <= 50);
        // Over: the normal cursor and no stale progress text.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!ui->statusBar->currentMessage().startsWith(QStringLiteral("Чтение")));

        // The line goes quiet in the middle of the next read: the reason stays on the status
        // bar, no progress text covers it.
        seen.clear();
        station().setFaultEvery(Fault::Silence, 5); // the third list entry is the fifth reply
        stationList()->requestRefresh();
        app.timerTick();
        station().clearFaults();
        int lossAt = -1;
        // The first "Нет связи" message marks the loss; every message after it must be that
        // reason, so no progress text replaces it.
        for (int k = 0; k < seen.size(); ++k) {
            if (lossAt < 0 && seen[k].text.startsWith(QStringLiteral("Нет связи")))
                lossAt = k;
        }
        QVERIFY2(lossAt >= 0, "the link loss was not reported");
        for (int k = lossAt; k < seen.size(); ++k)
            QVERIFY2(seen[k].text.startsWith(QStringLiteral("Нет связи")),
                     qPrintable(seen[k].text));
        QVERIFY(ui->statusBar->currentMessage().startsWith(QStringLiteral("Нет связи")));
        QVERIFY(!QApplication::overrideCursor());
    }

    void progressWaitsThenNamesTheInnermostOperation()
    {
        // The list panel's feedback object is driven directly, so nesting and timing can be
        // checked without the station.
        OperationFeedback& f = *stationList()->feedback();
        QStatusBar* bar = ui->statusBar;
        auto busy = [] {
            const QCursor* c = QApplication::overrideCursor();
            return c && c->shape() == Qt::WaitCursor;
        };
        f.begin(QStringLiteral("Запись профиля в станцию"));
        QVERIFY(busy());
        f.step(1, 4);
        QVERIFY(bar->currentMessage().isEmpty()); // too early for a text
        // Waiting past the delay lets the next step show its text.
        QTest::qWait(OperationFeedback::kDelayMs + 50);
        f.step(2, 4);
        QCOMPARE(bar->currentMessage(), QStringLiteral("Запись профиля в станцию 2/4"));
        // A nested operation's steps show its own name until it ends.
        f.begin(QStringLiteral("Загрузка профиля в станцию"));
        f.step(1, 2);
        QCOMPARE(bar->currentMessage(), QStringLiteral("Загрузка профиля в станцию 1/2"));
        // Ending the inner operation returns the text to the outer one at its next step.
        f.end();
        QVERIFY(busy()); // the outer operation goes on
        f.step(3, 4);
        QCOMPARE(bar->currentMessage(), QStringLiteral("Запись профиля в станцию 3/4"));
        f.end();
        // Only the outermost end clears the cursor and the text.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(bar->currentMessage().isEmpty());

        // A confirmation given at the end of the work stays when the work is over.
        f.begin(QStringLiteral("Чтение профиля"));
        QTest::qWait(OperationFeedback::kDelayMs + 50);
        f.step(1, 1);
        w->statusBar()->showMessage(QStringLiteral("готово")); // as the window confirms work done
        f.end();
        QCOMPARE(bar->currentMessage(), QStringLiteral("готово"));
        // A step outside any operation leaves the confirmation in place.
        f.step(1, 1); // outside any operation: nothing
        QCOMPARE(bar->currentMessage(), QStringLiteral("готово"));
    }

    void shortOperationsShowNoProgressText()
    {
        QSignalSpy messages(ui->statusBar, &QStatusBar::messageChanged);
        stationList()->requestRefresh();
        app.timerTick();
        // A list read that ends within the delay shows no message at all and leaves no cursor
        // behind.
        QCOMPARE(messages.count(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    void linkLossSaysWhy_data()
    {
        QTest::addColumn<int>("fault"); // Fault, or -1: the port was closed
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("no answer") << int(Fault::Silence) << "станция не отвечает"
                                   << "Ошибка: Сообщение неполное.";
        QTest::newRow("incomplete") << int(Fault::Short) << "неполный ответ"
                                    << "Ошибка: Контрольной суммы.";
        QTest::newRow("checksum") << int(Fault::BadCrc) << "ошибка контрольной суммы"
                                  << "Ошибка: Контрольной суммы.";
        QTest::newRow("port closed") << -1 << "порт закрыт"
                                     << "Ошибка: Порт закрыт!!!";
    }
    void linkLossSaysWhy()
    {
        QFETCH(int, fault);
        QFETCH(QString, reason);
        QFETCH(QString, logLine);
        connectionDialog(*w)->textBrowser->clear();
        // The port is closed through the station thread without the window, which notices it only
        // at the next tick.
        if (fault < 0)
            app.stationThread()->closePort(); // behind the window's back
        else
            station().setFault(Fault(fault));
        app.timerTick();
        QCOMPARE(app.linkText(), QStringLiteral("Не подключена"));
        const QString message = ui->statusBar->currentMessage();
        // The message must be the loss text, a time in hh:mm:ss form and exactly the row's reason.
        const QRegularExpression text(
            QStringLiteral("^Нет связи со станцией с \\d\\d:\\d\\d:\\d\\d: ") +
            QRegularExpression::escape(reason) + QLatin1Char('$'));
        QVERIFY2(text.match(message).hasMatch(), qPrintable(message));
        // The link label's tooltip repeats the status bar's reason word for word.
        QCOMPARE(ui->lCountError->toolTip(), message);
        QVERIFY(connectionDialog(*w)->textBrowser->toPlainText().contains(logLine));

        // Nothing reopens a closed port, so the port closed row ends here.
        if (fault < 0)
            return;
        // The station answers again: the reason goes with the fault.
        app.timerTick();
        app.timerTick();
        QCOMPARE(app.linkText(), QStringLiteral("Подключена"));
        QVERIFY(ui->statusBar->currentMessage().isEmpty());
        QVERIFY(ui->lCountError->toolTip().isEmpty());
    }

    void listSelectionShowsTheTiedRow()
    {
        ui->redaktor->trigger();
        clickStationRow(2);
        stationList()->requestRefresh();
        app.timerTick();
        // The row just read stays selected after the list is read again.
        QCOMPARE(selectedListRows(), QList<int>{2});

        // Stored as new: after the refresh the new row is the one a save overwrites.
        profileEditor()->profileNameEdit()->setText(QStringLiteral("NEW1"));
        // Stored as a new profile, it gets a slot the station hands out, not row 2's slot.
        ui->save_sa_prof->trigger();
        QVERIFY(app.settle());
        QVERIFY(ui->statusBar->currentMessage().startsWith(
            QStringLiteral("Профиль «NEW1» сохранен в станции, ячейка ")));
        app.timerTick();
        const int row = stationList()->selectedRow();
        // After the next tick's refresh, the selected row holds the new name.
        QCOMPARE(ui->tableProf->item(row, 1)->text(), QStringLiteral("NEW1"));
        QCOMPARE(selectedListRows(), QList<int>{row});

        // A profile tied to no stored one selects nothing: one from elsewhere, while the slot
        // stored last holds nothing any more.
        QVector<StationProfile> others;
        for (const StationProfile& p : station().storedProfiles()) {
            if (p.name() != QStringLiteral("NEW1"))
                others.append(p);
        }
        // The station is left with everything except NEW1, so the slot stored last is empty.
        station().setStoredProfiles(others);
        stationList()->markProfileNew();
        stationList()->requestRefresh();
        app.timerTick();
        // A new profile with nothing tied to it leaves no row selected after the refresh.
        QVERIFY(selectedListRows().isEmpty());
    }

    void loadIntoStationIsConfirmed()
    {
        ui->paika->trigger();
        profileEditor()->profileNameEdit()->setText(QStringLiteral("LD"));
        // RAM_prof_load is called by name, and the confirmation appears after the result comes
        // back.
        QMetaObject::invokeMethod(w, "RAM_prof_load");
        QVERIFY(app.settle());
        QCOMPARE(ui->statusBar->currentMessage(),
                 QStringLiteral("Профиль «LD» загружен в станцию"));
    }

    // A message, a confirmation or the reason the link went, shows beside the status bar's
    // controls, which stay shown and usable, in a label the controls do not overlap.
    void messagesLeaveTheControlsShown()
    {
        showActive();
        w->resize(1200, w->height()); // room for the message beside the controls in any font
        auto messageShownBesideTheControls = [this](const QString& message) {
            const QList<QWidget*> controls = {profileEditor()->removeRowButton(),
                                              profileEditor()->addRowButton(),
                                              profileEditor()->profileNameLabel(),
                                              profileEditor()->profileNameEdit(),
                                              reportStepLabelOf(*w),
                                              reportStepComboOf(*w)};
            QLabel* shown = nullptr;
            for (QLabel* label : ui->statusBar->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == message)
                    shown = label;
            }
            QVERIFY2(shown, qPrintable(message));
            // The label is at least 20 average characters wide, so a message is not squeezed to
            // nothing beside the controls.
            QVERIFY(shown->width() >= 20 * shown->fontMetrics().averageCharWidth());
            for (QWidget* control : controls) {
                QVERIFY2(control->isVisible(), control->metaObject()->className());
                QVERIFY(!control->geometry().intersects(shown->geometry()));
            }
        };

        ui->paika->trigger();
        profileEditor()->profileNameEdit()->setText(QStringLiteral("LD"));
        QMetaObject::invokeMethod(w, "RAM_prof_load");
        QVERIFY(app.settle());
        const QString loaded = ui->statusBar->currentMessage();
        QCOMPARE(loaded, QStringLiteral("Профиль «LD» загружен в станцию"));
        messageShownBesideTheControls(loaded);

        // A silent station makes the next tick show the link loss, which must sit beside the
        // controls like any other message.
        station().setFault(Fault::Silence);
        app.timerTick();
        const QString lost = ui->statusBar->currentMessage();
        QVERIFY(lost.startsWith(QStringLiteral("Нет связи со станцией")));
        messageShownBesideTheControls(lost);
    }

    // --- confirmations ---

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, yes);
        // A single stored profile makes row 1 the one to delete and fixes the name the question
        // must show.
        station().setStoredProfiles({named(3, QStringLiteral("BGA123"), 2)});
        stationList()->requestRefresh();
        app.timerTick();
        ui->redaktor->trigger();
        clickStationRow(1);
        app.timerTick();
        QVERIFY(ui->remove_prof->isEnabled());
        // The Save_File state is taken before the question, so a No can be shown to leave it
        // alone.
        const bool saveFileBefore = ui->Save_File->isEnabled();
        station().clearRequestLog();

        BoxSeen box;
        auto answer = answerBox(yes ? QMessageBox::Yes : QMessageBox::No, &box);
        ui->remove_prof->trigger();
        QVERIFY(app.settle());
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(answer->title, kTitle);
        QCOMPARE(box.text, QStringLiteral("Удалить профиль «BGA123» из станции?"));
        // No is the default button, so pressing Enter keeps the profile.
        QCOMPARE(box.defaultButton, QMessageBox::No);
        // On No the Delete request is never sent, and the station keeps its one profile.
        QCOMPARE(app.requests(Cmd::Delete).size(), yes ? 1 : 0);
        QCOMPARE(station().storedProfiles().size(), yes ? 0 : 1);
        // No changes nothing: the commands stay as they were.
        QCOMPARE(ui->remove_prof->isEnabled(), !yes);
        QCOMPARE(ui->Save_File->isEnabled(), yes ? false : saveFileBefore);
    }

    void exitAsksWithAnUnsavedRun_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void exitAsksWithAnUnsavedRun()
    {
        QFETCH(bool, yes);
        recordRun();
        w->show();
        BoxSeen box;
        auto answer = answerBox(yes ? QMessageBox::Yes : QMessageBox::No, &box);
        ui->exit->trigger();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(box.text, QStringLiteral("Записанный процесс не сохранен в отчет.\n"
                                          "Выйти из программы?"));
        QCOMPARE(box.defaultButton, QMessageBox::No);
        // Yes closes the window; No leaves it shown.
        QCOMPARE(w->isVisible(), !yes);
    }

    void exitAsksWhileTheProgramsRunGoes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void exitAsksWhileTheProgramsRunGoes()
    {
        QFETCH(bool, yes);
        ui->paika->trigger();
        clickStationRow(1);
        ui->PlayStop->trigger();
        app.timerTick(1000);
        app.timerTick(1000);
        // The run started from the program is still going when the window is closed.
        QVERIFY(runMonitorOf(*w).busy(RunMonitor::Mode::Paika));
        QVERIFY(!ui->exit->isEnabled()); // only closing the window is left
        w->show();
        BoxSeen box;
        auto answer = answerBox(yes ? QMessageBox::Yes : QMessageBox::No, &box);
        // close returns the answer: Yes closes, No keeps the window.
        QCOMPARE(w->close(), yes);
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(box.text, QStringLiteral("Станция выполняет профиль, запущенный из программы.\n"
                                          "Записанный процесс не сохранен в отчет.\n"
                                          "Выйти из программы?"));
        QVERIFY(station().isRunning()); // asking stops nothing
    }

    void exitAfterTheReportWasSavedAsksNothing()
    {
        recordRun();
        const QString csv = QDir(RunRecording::reportsFolder()).filePath(QStringLiteral("run.csv"));
        auto saved = answerNextFileDialog(csv);
        // A report saved under a name marks the run as saved.
        ui->SaveAS_graph->trigger();
        QVERIFY2(saved->answered, qPrintable(saved->error));
        QCOMPARE(ui->statusBar->currentMessage(), QStringLiteral("Отчет сохранен в файл run.csv"));
        QVERIFY(!recordingOf(*w)->unsaved());
        auto boxes = answerMessageBoxes(QMessageBox::No);
        w->show();
        QVERIFY(w->close());
        // No question appears at all when the window closes.
        QCOMPARE(boxes->seen, 0);
    }

    void leavingAModeAsksWithAnUnsavedRun_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void leavingAModeAsksWithAnUnsavedRun()
    {
        QFETCH(bool, yes);
        recordRun();
        // With the reports folder blocked, the run that ends cannot be kept as a report and stays
        // unsaved.
        blockReportsFolder();
        station().stopRun();
        // A tick of 1000 ms lets the window see that the run has ended.
        app.timerTick(1000);
        const int rows = w->findChild<RunRecording*>()->live().reportRowCount;
        BoxSeen box;
        auto answer = answerBox(yes ? QMessageBox::Yes : QMessageBox::No, &box);
        ui->registrator->trigger();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(box.text, QStringLiteral("Записанный процесс не сохранен в отчет.\n"
                                          "Выйти из режима «Регистратор»?"));
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QCOMPARE(ui->registrator->isChecked(), !yes);
        // Yes drops the recorded rows, and No keeps all of them.
        QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, yes ? 0 : rows);
        QCOMPARE(ui->SaveAS_graph->isEnabled(), !yes);
        QCOMPARE(ui->paika->isEnabled(), yes);
    }

    void leavingSolderingAsksToo()
    {
        ui->paika->trigger();
        clickStationRow(1);
        ui->PlayStop->trigger();
        app.timerTick(1000);
        app.timerTick(1000);
        // The reports folder is blocked before the run ends, so the ended soldering run stays
        // unsaved.
        blockReportsFolder();
        station().stopRun();
        app.timerTick(1000);
        QVERIFY(recordingOf(*w)->unsaved());
        BoxSeen box;
        auto answer = answerBox(QMessageBox::No, &box);
        ui->paika->trigger();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(box.text, QStringLiteral("Записанный процесс не сохранен в отчет.\n"
                                          "Выйти из режима «Пайка»?"));
        // No keeps soldering on, and the report can still be saved.
        QVERIFY(ui->paika->isChecked());
        QVERIFY(ui->SaveAS_graph->isEnabled());
    }

    // --- texts cut by their fixed widths ---

    void cutTextsShowInFullAsTooltips()
    {
        w->show();
        QTableWidget* list = ui->tableProf;
        // Twelve wide Cyrillic letters overflow the name column, while the single "A" in the next
        // row fits, so only the first row gets a tooltip.
        const QString wide = QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖ");
        list->item(1, 1)->setText(wide);
        list->item(2, 1)->setText(QStringLiteral("A"));
        auto hover = [](QWidget* target, QPoint pos) {
            // A tooltip request is sent straight to the widget at the point, as hovering would.
            QHelpEvent e(QEvent::ToolTip, pos, target->mapToGlobal(pos));
            QApplication::sendEvent(target, &e);
        };
        hover(list->viewport(), list->visualRect(list->model()->index(1, 1)).center());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), wide);
        hover(list->viewport(), list->visualRect(list->model()->index(2, 1)).center());
        QTRY_VERIFY(!QToolTip::isVisible());

        ui->Termo_1->setText(QStringLiteral("Термодатчик:   ") + wide + wide);
        hover(ui->Termo_1, ui->Termo_1->rect().center());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), ui->Termo_1->text());
        // The tooltip is hidden before the next check so that the name field's tooltip starts from
        // nothing shown.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());

        // The six-letter name field of 60 pixels.
        profileEditor()->profileNameEdit()->setText(QStringLiteral("ЩШЖЮЩШ"));
        hover(profileEditor()->profileNameEdit(),
              profileEditor()->profileNameEdit()->rect().center());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("ЩШЖЮЩШ"));
        QToolTip::hideText();
    }

    // --- Qt's own dialogs in Russian ---

    void standardButtonsSpeakRussian()
    {
        // Qt's own Russian translation must be installed for the standard buttons to change their
        // text.
        QVERIFY2(installQtTranslation(*qApp), "qtbase_ru.qm is not installed");
        QMessageBox box(QMessageBox::Question, kTitle, QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Нет"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Отмена"));
        QFileDialog dialog(w);
        // A non-native dialog is built from Qt widgets, so findChildren can reach its buttons.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const QString buttons = [&] {
            QStringList texts;
            // Mnemonic ampersands are removed before the texts are compared.
            for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
                texts << b->text().remove(QLatin1Char('&'));
            return texts.join(QLatin1Char(' '));
        }();
        QVERIFY2(buttons.contains(QStringLiteral("Сохранить")), qPrintable(buttons));
        // The program's own texts stay as they are.
        QCOMPARE(ui->Open->text(), QStringLiteral("Открыть профиль"));
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_comfort.moc"
