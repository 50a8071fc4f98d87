// The operator's work through faults, at the simulated station: a recording holds its own run
// only, a glitch on the line keeps the profile in the editor, writes to the station complete or
// say they did not, and the files and the program's exit behave where they used to fail.
#include "modalanswer.h"
#include "simprofiles.h"
#include "stationprobe.h"
#include "testmain.h"
#include "windowsession.h"

#include "common/settingskeys.h"
#include "profile/profile.h"
#include "profile/profilefile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTextCodec>
#include <qwt_plot.h>

namespace
{

constexpr int kMaxRunTicks = 300;

const QString kNotWritten = QStringLiteral("Профиль не записан в станцию");
const QString kCheckCode = QStringLiteral("Ошибка контрольного кода");

} // namespace

class MainWindowTest : public QObject, public WindowSession
{
    Q_OBJECT

    void clickStationRow(const QString& name)
    {
        const int row = stationRowOf(name);
        QVERIFY2(row > 0, qPrintable(name));
        QTableWidget* list = ui->tableProf;
        QVERIFY(list->isEnabled());
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // What the step table shows: the model it is the view of.
    ProfileData tableProfile() { return *profileEditor()->profile(); }

    // The editor with a stored profile read by a click, and its station actions up.
    void editStored(const QString& name)
    {
        STEP(use(ui->redaktor));
        STEP(clickStationRow(name));
        app.timerTick();
        QCOMPARE(profileEditor()->profileNameEdit()->text(), name);
    }

    // A ".prf" of a stored profile, saved from the editor, which is left again.
    QString profileFile(const QString& name)
    {
        const QString path = documents(QStringLiteral("Профили/%1.prf").arg(name));
        editStored(name);
        useWithFile(ui->SaveAS_File, path);
        use(ui->redaktor);
        return path;
    }

private slots:
    void initTestCase() { qApp->setQuitOnLastWindowClosed(false); }

    void init()
    {
        QVERIFY2(start(), qPrintable(app.errorString()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void cleanup() { app.stop(); }

    // The first sample of a run is entry 1 of the recording, so the report starts with it.
    void reportStartsWithTheRunsFirstSample_data()
    {
        QTest::addColumn<bool>("soldering");
        QTest::addColumn<int>("runs");
        QTest::newRow("soldering, profile clicked, first poll at 1 s") << true << 1;
        QTest::newRow("soldering, second run starting later") << true << 2;
        QTest::newRow("recorder, second run starting later") << false << 2;
    }

    void reportStartsWithTheRunsFirstSample()
    {
        QFETCH(bool, soldering);
        QFETCH(int, runs);
        if (soldering) {
            STEP(use(ui->paika));
            STEP(clickStationRow(QStringLiteral("T1")));
        } else {
            station().setWorkingProfile(storedProfile(QStringLiteral("T1")));
            STEP(use(ui->registrator));
        }
        app.timerTick();

        QString firstRow;
        QPointF firstPoint;
        for (int run = 1; run <= runs; ++run) {
            if (soldering)
                STEP(use(ui->PlayStop));
            else
                station().startRun();
            // Each run's first poll comes later into the run than the one before.
            app.timerTick(1000 * run);
            const StationStatus first = station().status();
            QVERIFY(first.currentStep() > 0);
            firstRow = QStringLiteral("%1;%2;%3;")
                           .arg(first.runSeconds())
                           .arg(first.bottomTemp)
                           .arg(first.boardTemp);
            firstPoint = QPointF(first.runSeconds(), first.boardTemp);
            int ticks = 0;
            while (station().isRunning() && ++ticks < kMaxRunTicks)
                app.timerTick(1000);
            for (int idle = 0; idle < 3; ++idle)
                app.timerTick(1000);
        }
        QCOMPARE(w->findChild<ChartPanel*>()->boardCurve()->sample(0), firstPoint);

        const QString csv = documents(QStringLiteral("Отчеты/run.csv"));
        STEP(useWithFile(ui->SaveAS_graph, csv));
        const QStringList lines = reportLines(csv);
        QVERIFY(lines.size() > 3);
        QVERIFY2(lines[2].startsWith(firstRow), qPrintable(lines[2] + " / " + firstRow));
        QCOMPARE(lines.size(), 2 + (w->findChild<RunRecording*>()->live().reportRowCount + 4) / 5);
    }

    // A late reply while editing: the fall-back keeps the edits, the link's return keeps them,
    // and the station receives exactly that profile afterwards.
    void glitchKeepsTheEditorsProfile()
    {
        STEP(editStored(QStringLiteral("БГА-95")));
        ProfileData edited = profileDataOf(storedProfile(QStringLiteral("БГА-95")));
        edited.steps[0].duration = quint16(edited.steps[0].duration + 10);
        spin(kFirstStepRow, StepCol::Duration)->setValue(edited.steps[0].duration);
        profileEditor()->profileNameEdit()->setText(QStringLiteral("Правка"));
        callSlot(*w, "GraphProf");
        const QVector<QPointF> overlay =
            points(*w->findChild<ChartPanel*>()->profileBottomCurve(0));
        QCOMPARE(overlay.size(), 2);

        station().setFault(Fault::Short, 1);
        app.timerTick();
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        QCOMPARE(ui->tableProf->item(1, 1)->text(), QStringLiteral(" "));
        QVERIFY(!ui->save_sa_prof->isEnabled());
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("Правка"));
        QVERIFY(sameSteps(tableProfile(), edited));
        QCOMPARE(points(*w->findChild<ChartPanel*>()->profileBottomCurve(0)), overlay);
        QVERIFY(cell(kFirstStepRow, StepCol::BottomMode)->isEnabled());

        app.timerTick();
        app.timerTick();
        QCOMPARE(w->linkSupervision().linkUp, 1);
        QVERIFY(ui->redaktor->isChecked());
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("Правка"));
        QVERIFY(sameSteps(tableProfile(), edited));
        QCOMPARE(points(*w->findChild<ChartPanel*>()->profileBottomCurve(0)), overlay);

        const int before = station().storedProfiles().size();
        STEP(use(ui->save_sa_prof));
        QCOMPARE(station().storedProfiles().size(), before + 1);
        QVERIFY(sameSteps(profileDataOf(storedProfile(QStringLiteral("Правка"))), edited));
    }

    void blankNameIsNeverStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }

    void blankNameIsNeverStored()
    {
        QFETCH(QString, name);
        STEP(editStored(QStringLiteral("Sn63")));
        profileEditor()->profileNameEdit()->setText(name);
        const int before = station().storedProfiles().size();
        station().clearRequestLog();
        auto answer = answerNextMessageBox(QMessageBox::Ok);
        STEP(use(ui->save_sa_prof));
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(answer->title, QStringLiteral("Предупреждение"));
        for (quint8 cmd : {Cmd::NewSlot, Cmd::WriteBlock, Cmd::Store})
            QVERIFY(app.requests(cmd).isEmpty());
        QCOMPARE(station().storedProfiles().size(), before);
    }

    // The link comes back in the middle of a run: the table, the name and the setpoint lines
    // show the running profile again, whatever the operator did to the editor meanwhile.
    void runningProfileShownAfterTheLinkReturns_data()
    {
        QTest::addColumn<bool>("soldering");
        QTest::newRow("soldering") << true;
        QTest::newRow("recorder") << false;
    }

    void runningProfileShownAfterTheLinkReturns()
    {
        QFETCH(bool, soldering);
        const StationProfile running = storedProfile(QStringLiteral("Sn63"));
        if (soldering) {
            STEP(use(ui->paika));
            STEP(clickStationRow(QStringLiteral("Sn63")));
            STEP(use(ui->PlayStop));
        } else {
            STEP(use(ui->registrator));
            app.timerTick();
            station().setWorkingProfile(running);
            station().startRun();
        }
        for (int i = 0; i < 3; ++i)
            app.timerTick(2000);
        QVERIFY(station().isRunning());

        station().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        app.timerTick(2000);
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        STEP(use(ui->new_prof)); // the offline editor is the operator's meanwhile
        app.timerTick(2000);

        station().clearRequestLog();
        station().clearFaults();
        app.timerTick(2000);
        QCOMPARE(w->linkSupervision().linkUp, 1);
        QVERIFY(station().isRunning());
        // Soldering shows the profile it loaded and started; only the recorder reads it back.
        QCOMPARE(app.requests(Cmd::ReadBlock).isEmpty(), soldering);
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("Sn63"));
        QVERIFY(sameSteps(tableProfile(), profileDataOf(running)));
        QVERIFY(!cell(kFirstStepRow, StepCol::BottomMode)->isEnabled());
        QCOMPARE(w->findChild<ChartPanel*>()
                     ->profileBottomCurve(runMonitorOf(*w).activeStepIndex())
                     ->dataSize(),
                 size_t(2));
    }

    // A store that loses a block sends no store command and says so.
    void storeStopsAtTheFirstFailedBlock_data()
    {
        QTest::addColumn<bool>("asNew");
        QTest::addColumn<int>("failingReply");
        QTest::addColumn<int>("blocksSent");
        QTest::addColumn<bool>("lost"); // the request never reaches the station, else a bad reply
        // As new: 0x2A, then block 0, steps 1..4, then 0x29.
        QTest::newRow("new, header block") << true << 2 << 1 << false;
        QTest::newRow("new, step 2") << true << 4 << 3 << false;
        QTest::newRow("new, step 2 lost") << true << 4 << 3 << true;
        // Into its own slot: block 0, steps 1..4, then 0x29.
        QTest::newRow("own slot, step 3") << false << 4 << 4 << false;
        QTest::newRow("own slot, header block lost") << false << 1 << 1 << true;
        QTest::newRow("own slot, step 3 lost") << false << 4 << 4 << true;
    }

    void storeStopsAtTheFirstFailedBlock()
    {
        QFETCH(bool, asNew);
        QFETCH(int, failingReply);
        QFETCH(int, blocksSent);
        QFETCH(bool, lost);
        const QString name = QStringLiteral("БГА-95");
        STEP(editStored(name));
        const ProfileData stored = profileDataOf(storedProfile(name));
        spin(kFirstStepRow, StepCol::Duration)->setValue(stored.steps[0].duration + 10);
        if (asNew)
            profileEditor()->profileNameEdit()->setText(QStringLiteral("Новый"));
        const int before = station().storedProfiles().size();

        station().clearRequestLog();
        if (lost)
            station().setFault(Fault::Lost, 1, failingReply - 1);
        else
            station().setFaultEvery(Fault::BadCrc, failingReply);
        auto answer = answerNextMessageBox(QMessageBox::No); // not sent again
        STEP(use(asNew ? ui->save_sa_prof : ui->save_prof));
        station().clearFaults();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(answer->title, QStringLiteral("Предупреждение"));
        QVERIFY2(answer->text.startsWith(kNotWritten), qPrintable(answer->text));
        QCOMPARE(app.requests(Cmd::WriteBlock).size(), blocksSent);
        QVERIFY(app.requests(Cmd::Store).isEmpty());
        QCOMPARE(station().storedProfiles().size(), before);
        QVERIFY(sameSteps(profileDataOf(storedProfile(name)), stored));
    }

    // A load into the working memory that loses a block says so, and nothing can start it.
    void failedLoadLeavesPlayStopOff()
    {
        const QString prf = profileFile(QStringLiteral("Sn63"));
        STEP(use(ui->paika));
        station().setFaultEvery(Fault::BadCrc, 3);
        auto answer = answerNextMessageBox(QMessageBox::No); // not sent again
        STEP(useWithFile(ui->Open, prf));
        station().clearFaults();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QVERIFY2(answer->text.startsWith(kNotWritten), qPrintable(answer->text));
        QVERIFY(!ui->PlayStop->isEnabled());

        app.timerTick();
        app.timerTick();
        QCOMPARE(w->linkSupervision().linkUp, 1);
        QVERIFY(!ui->PlayStop->isEnabled());
        STEP(clickStationRow(QStringLiteral("T1")));
        QVERIFY(ui->PlayStop->isEnabled());
    }

    // The skip flag of a file with a wrong check code goes with that file's profile only.
    void checkCodeFlagBelongsToItsFile_data()
    {
        QTest::addColumn<bool>("otherProfileFirst");
        QTest::newRow("another profile read meanwhile: stored") << true;
        QTest::newRow("the damaged file's profile: not stored, told why") << false;
    }

    void checkCodeFlagBelongsToItsFile()
    {
        QFETCH(bool, otherProfileFirst);
        const QString prf = profileFile(QStringLiteral("Sn63"));
        {
            const ProfileFile::Header header = ProfileFile::readHeader(prf);
            QSettings file(prf, QSettings::IniFormat);
            file.setIniCodec(Ini::kCodec);
            file.setValue(QStringLiteral("%1/%2").arg(Prf::kHeaderGroup, Prf::kCrcKey),
                          (header.crc + 1) % 256);
        }

        STEP(use(ui->redaktor));
        auto damaged = answerNextMessageBox(QMessageBox::Ok);
        STEP(useWithFile(ui->Open, prf));
        QVERIFY2(damaged->answered, qPrintable(damaged->error));
        QCOMPARE(damaged->text, kCheckCode);
        if (otherProfileFirst) {
            STEP(clickStationRow(QStringLiteral("T1")));
            app.timerTick();
        }
        profileEditor()->profileNameEdit()->setText(QStringLiteral("Копия"));
        station().clearRequestLog();
        auto told = answerMessageBoxes(QMessageBox::Ok);
        STEP(use(ui->save_sa_prof));
        QCOMPARE(app.requests(Cmd::Store).size(), otherProfileFirst ? 1 : 0);
        QCOMPARE(told->seen, otherProfileFirst ? 0 : 1);
        if (!otherProfileFirst)
            QCOMPARE(told->text, kCheckCode);
    }

    // The overwrite goes into the slot asked about, even when a list refresh during the
    // question gives its row to another profile.
    void overwriteGoesToTheSlotAskedAbout()
    {
        const QString name = QStringLiteral("T1");
        STEP(editStored(name));
        const StationProfile t1 = storedProfile(name);
        const StationProfile other = storedProfile(QStringLiteral("Прогр"));
        QCOMPARE(stationRowOf(name), 4);
        spin(kFirstStepRow, StepCol::Duration)->setValue(profileDataOf(t1).steps[0].duration + 5);

        // While the question is open, a new profile takes the list's first position; then the
        // operator answers Yes.
        bool shifted = false;
        bool answered = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || answered)
                return;
            answered = true;
            QVector<StationProfile> list = station().storedProfiles();
            list.prepend(stationProfileOf(9, QStringLiteral("Новый"), profileDataOf(t1)));
            station().setStoredProfiles(list);
            station().setListState(1);
            app.timerTick();
            shifted = stationRowOf(name) == 5;
            box->button(QMessageBox::Yes)->click();
        });
        watch.start(10);
        STEP(use(ui->save_sa_prof));
        watch.stop();
        QVERIFY(answered);
        QVERIFY(shifted);

        ProfileData expected = profileDataOf(t1);
        expected.steps[0].duration = quint16(expected.steps[0].duration + 5);
        QVERIFY(sameSteps(profileDataOf(storedProfile(name)), expected));
        QCOMPARE(int(storedProfile(name).slot), 7);
        QVERIFY(
            sameSteps(profileDataOf(storedProfile(QStringLiteral("Прогр"))), profileDataOf(other)));
    }

    // "Выход" with the connection dialog open ends the program: every window closes, so the
    // event loop ends; the poll and the port stop with it.
    void exitEndsTheProgramWithTheDialogOpen()
    {
        STEP(use(ui->connect__port));
        QVERIFY(connectionDialog(*w)->isVisible());
        app.stationThread()->setPolling(true);
        qApp->setQuitOnLastWindowClosed(true);
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, this, [&] {
            timedOut = true;
            QApplication::quit();
        });
        limit.start(10000);
        QTimer::singleShot(0, ui->exit, &QAction::trigger);
        QApplication::exec();
        limit.stop();
        qApp->setQuitOnLastWindowClosed(false);

        QVERIFY(!timedOut);
        QVERIFY(!w->isVisible());
        QVERIFY(!connectionDialog(*w)->isVisible());
        QVERIFY(!pollState(app.stationThread()).active);
        QVERIFY(!portOpen(app.stationThread()));
        const auto status = askStation<std::optional<StatusReply>>(
            app.stationThread(), [](Station& s) { return s.commands().readStatus(); });
        QVERIFY(status);
        QVERIFY(!*status); // the line answers nothing any more
    }

    // A report is saved where no temporary file can be made beside it: in a folder that
    // takes no new files (an immutable folder, which binds root too), over an existing report.
    void reportSavedWhereNoTemporaryFileFits()
    {
        const QString folder = documents(QStringLiteral("Отчеты/locked"));
        const QString csv = folder + QStringLiteral("/run.csv");
        QVERIFY(QDir().mkpath(folder));
        QFile old(csv);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        auto chattr = [&](const char* flag) {
            return QProcess::execute(QStringLiteral("chattr"), {QLatin1String(flag), folder}) == 0;
        };
        if (!chattr("+i"))
            QSKIP("chattr +i is not available here");
        QFile probe(folder + QStringLiteral("/probe"));
        const bool locked = !probe.open(QIODevice::WriteOnly);
        probe.close();

        STEP(use(ui->paika));
        auto boxes = answerMessageBoxes(QMessageBox::Ok);
        auto file = answerNextFileDialog(csv);
        use(ui->SaveAS_graph);
        const bool answered = file->answered;
        const int warnings = boxes->seen;
        boxes->stop();
        QVERIFY(chattr("-i"));
        QVERIFY(locked);
        QVERIFY2(answered, qPrintable(file->error));
        QCOMPARE(warnings, 0);
        const QStringList lines = reportLines(csv);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], QString::fromUtf8(Report::kHeaderLine));
    }

    // The dialogs open in their folder in the documents folder, also when that is missing.
    void documentsFolderMadeWhenMissing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("folder");
        QTest::newRow("profile") << QStringLiteral("Open") << QStringLiteral("Профили");
        QTest::newRow("report") << QStringLiteral("Open_graph") << QStringLiteral("Отчеты");
    }

    void documentsFolderMadeWhenMissing()
    {
        QFETCH(QString, command);
        QFETCH(QString, folder);
        QVERIFY(QDir(app.fx->documentsPath()).removeRecursively());
        auto answer = answerNextFileDialog(QString());
        STEP(use(w->findChild<QAction*>(command)));
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(answer->text, documents(folder));
        QVERIFY(QFileInfo(documents(folder)).isDir());
    }

    // In soldering mode a profile opened from a file is what the station holds: not edited.
    void fileProfileReadOnlyInSoldering()
    {
        const QString prf = profileFile(QStringLiteral("Sn63"));
        STEP(use(ui->paika));
        STEP(useWithFile(ui->Open, prf));
        QCOMPARE(int(profileEditor()->profile()->stepCount), 4);
        for (int column : {int(StepCol::BottomMode), int(StepCol::Duration), int(StepCol::Fan)})
            QVERIFY(!cell(kFirstStepRow, column)->isEnabled());
    }

    // After a recorder run a profile's overlay starts at time 0 again.
    void overlayAfterRecorderRunStartsAtZero()
    {
        station().setWorkingProfile(storedProfile(QStringLiteral("T1")));
        STEP(use(ui->registrator));
        app.timerTick();
        station().startRun();
        app.timerTick(1000);
        app.timerTick(4000);
        QVERIFY(runMonitorOf(*w).stepElapsed() > 0);
        int ticks = 0;
        while (station().isRunning() && ++ticks < kMaxRunTicks)
            app.timerTick(1000);
        app.timerTick(1000);
        // The run that ended was kept as a report: leaving the recorder asks nothing.
        QVERIFY(!recordingOf(*w)->unsaved());
        STEP(use(ui->registrator));
        STEP(editStored(QStringLiteral("Sn63")));
        const QVector<QPointF> line = points(*w->findChild<ChartPanel*>()->profileBottomCurve(0));
        QCOMPARE(line.size(), 2);
        QCOMPARE(line[0].x(), 0.0);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_faults.moc"
