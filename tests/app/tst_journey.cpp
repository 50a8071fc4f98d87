// Whole sessions at the simulated station, driven through the window's commands, list clicks
// and dialogs as an operator would. The station's clock moves on only as each tick asks, so a
// run of minutes takes a few seconds.
#include "modalanswer.h"
#include "simprofiles.h"
#include "windowsession.h"

#include "common/settingskeys.h"
#include "link/portmenu.h"
#include "profile/profile.h"
#include "testmain.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextCodec>
#include <functional>
#include <qwt_plot.h>

namespace
{

constexpr qint64 kTickMs = 2000; // station time per tick while a run goes on
constexpr int kMaxRunTicks = 300;

ProfileStep bottomStep(quint16 setpoint, quint16 rate, quint16 duration)
{
    ProfileStep s;
    s.bottomMode = BottomTemp;
    s.bottomSetpoint = setpoint;
    s.bottomRate = rate;
    s.duration = duration;
    return s;
}

// Closes a modal box or dialog that nobody answers within a few seconds and remembers it, so
// a box the journey did not expect fails the test instead of hanging it.
class UnexpectedDialogs : public QObject
{
public:
    UnexpectedDialogs()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != m_seen) {
                m_seen = modal;
                m_since.start();
                return;
            }
            if (modal && m_since.elapsed() > 3000) {
                const auto* box = qobject_cast<QMessageBox*>(modal);
                seen << modal->windowTitle() + QStringLiteral(": ") +
                            (box ? box->text() : QString());
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
                m_seen = nullptr;
            }
        });
        m_timer.start(50);
    }
    QStringList seen;

private:
    QTimer m_timer;
    QWidget* m_seen = nullptr;
    QElapsedTimer m_since;
};

} // namespace

class MainWindowTest : public QObject, public WindowSession
{
    Q_OBJECT

    std::unique_ptr<UnexpectedDialogs> unexpected;

    void clickStationRow(int row)
    {
        QTableWidget* list = ui->tableProf;
        QVERIFY(list->isEnabled());
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QVERIFY(list->viewport()->rect().contains(cell.center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(app.settle()); // the profile is read after the click returned
    }

    QComboBox* combo(int row, int column) const
    {
        return qobject_cast<QComboBox*>(cell(row, column));
    }

    // Step k (from 1) as the operator types it: bottom heater on its own sensor.
    void typeBottomStep(int k, double setpoint, double rate, double duration)
    {
        const int row = kFirstStepRow + k - 1;
        QVERIFY(cell(row, StepCol::BottomMode)->isEnabled());
        combo(row, StepCol::BottomMode)->setCurrentIndex(bottomModeIndex[BottomTemp]);
        spin(row, StepCol::BottomSetpoint)->setValue(setpoint);
        spin(row, StepCol::BottomRate)->setValue(rate);
        spin(row, StepCol::Duration)->setValue(duration);
    }

    QColor stepNumberColour(int row) const
    {
        const QTableWidgetItem* item = ui->tableWidget->item(row, StepCol::Number);
        if (!item || !item->data(Qt::BackgroundRole).isValid())
            return {};
        return item->data(Qt::BackgroundRole).value<QBrush>().color();
    }

    bool portMenuEnabled() const
    {
        return ui->com_port->isEnabled() && ui->com_port->menuAction()->isEnabled();
    }

    void noUnexpectedDialogs()
    {
        QVERIFY2(unexpected->seen.isEmpty(), qPrintable(unexpected->seen.join(QLatin1Char('\n'))));
    }

    // What the operator saw while a run went on.
    struct RunSeen {
        int ticks = 0;
        QSet<int> cyanRows; // step-table rows highlighted as the running step
        bool lockedAlways = true;
        int samples = 0; // the most samples recorded
    };

    // Ticks until the station is idle again and the window has seen it.
    RunSeen followRun(const QList<QAction*>& locked, const std::function<bool()>& unlocked)
    {
        RunSeen seen;
        while (seen.ticks < kMaxRunTicks) {
            app.timerTick(kTickMs);
            ++seen.ticks;
            if (!station().isRunning() && unlocked())
                break;
            if (station().isRunning()) {
                const int row = runMonitorOf(*w).currentStep() + 1;
                if (stepNumberColour(row) == QColor(Qt::cyan))
                    seen.cyanRows.insert(row);
                for (QAction* a : locked)
                    seen.lockedAlways = seen.lockedAlways && !a->isEnabled();
                seen.samples =
                    qMax(seen.samples, w->findChild<RunRecording*>()->live().sampleCount);
            }
        }
        return seen;
    }

private slots:
    void init()
    {
        QVERIFY2(start(), qPrintable(app.errorString()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        unexpected = std::make_unique<UnexpectedDialogs>();
    }

    void cleanup()
    {
        noUnexpectedDialogs();
        unexpected.reset();
        app.stop();
    }

    // Make a profile, keep it in a file, open it in soldering mode (it goes into the station),
    // run it, save the report and open the report again.
    void typicalRun()
    {
        // The editor: start from a stored profile, clear it and type a short one.
        STEP(use(ui->redaktor));
        STEP(clickStationRow(1));
        app.timerTick();
        STEP(use(ui->new_prof));
        STEP(typeBottomStep(1, 100, 2.0, 15));
        ui->tableWidget->setCurrentCell(kFirstStepRow, StepCol::Duration);
        profileEditor()->addRowButton()->click();
        QCOMPARE(int(profileEditor()->profile()->stepCount), 2);
        STEP(typeBottomStep(2, 120, 2.0, 15));
        profileEditor()->profileNameEdit()->setText(QStringLiteral("Журн1"));
        const QString prf = documents(QStringLiteral("Профили/journey.prf"));
        STEP(useWithFile(ui->SaveAS_File, prf));
        QVERIFY(QFile::exists(prf));

        ProfileData typed;
        typed.stepCount = 2;
        typed.steps[0] = bottomStep(100, 20, 15);
        typed.steps[1] = bottomStep(120, 20, 15);

        // Soldering: open the file; with the link up it goes straight into the station.
        STEP(use(ui->redaktor));
        QCOMPARE(int(profileEditor()->profile()->stepCount), 0);
        STEP(use(ui->paika));
        station().clearRequestLog();
        STEP(useWithFile(ui->Open, prf));
        noUnexpectedDialogs();
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("Журн1"));
        QCOMPARE(int(profileEditor()->profile()->stepCount), 2);
        QCOMPARE(station().workingProfile().name(), QStringLiteral("Журн1"));
        QVERIFY(sameSteps(profileDataOf(station().workingProfile()), typed));
        QVERIFY(ui->PlayStop->isEnabled());
        QVERIFY(ui->SaveAS_graph->isEnabled());

        // Run it.
        STEP(use(ui->PlayStop));
        QVERIFY(ui->PlayStop->isChecked());
        QCOMPARE(ui->PlayStop->text(), QStringLiteral("Остановить"));
        QVERIFY(station().isRunning());
        app.timerTick();
        QVERIFY(sameIcon(ui->PlayStop->icon(), QStringLiteral(":/images/Stop.png")));
        const QList<QAction*> locked = {ui->Open,       ui->Save_File, ui->SaveAS_File,
                                        ui->Open_graph, ui->exit,      ui->paika};
        const RunSeen seen = followRun(locked, [this] { return ui->Open->isEnabled(); });
        QVERIFY2(seen.ticks < kMaxRunTicks, "the run did not end");
        QVERIFY(seen.lockedAlways);
        QCOMPARE(seen.cyanRows, (QSet<int>{kFirstStepRow, kFirstStepRow + 1}));
        QVERIFY(seen.samples > 10);
        QVERIFY(int(w->findChild<ChartPanel*>()->boardCurve()->dataSize()) >= seen.samples);
        QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, seen.samples);

        // The commands come back when the station is idle again.
        for (QAction* a : {ui->Open, ui->Save_File, ui->SaveAS_File, ui->exit, ui->paika})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(!ui->PlayStop->isChecked());
        QVERIFY(sameIcon(ui->PlayStop->icon(), QStringLiteral(":/images/Play.png")));
        QVERIFY(portMenuEnabled());
        QVERIFY(ui->tableProf->isEnabled());
        QVERIFY(stepNumberColour(kFirstStepRow + 1) != QColor(Qt::cyan));

        // Save the report, one row in five samples.
        const QString csv = documents(QStringLiteral("Отчеты/journey.csv"));
        STEP(useWithFile(ui->SaveAS_graph, csv));
        const QStringList lines = reportLines(csv);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.size(), 2 + (seen.samples + 4) / 5);
        QCOMPARE(lines[0], QStringLiteral("Step=5;Name=Журн1"));
        QCOMPARE(lines[1], QString::fromUtf8(Report::kHeaderLine));
        const int rows = lines.size() - 2;

        // Leave soldering and look at the report again.
        STEP(use(ui->paika));
        QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, 0);
        STEP(useWithFile(ui->Open_graph, csv));
        QCOMPARE(int(w->findChild<ChartPanel*>()->boardCurve()->dataSize()), rows);
        QCOMPARE(int(w->findChild<ChartPanel*>()->bottomCurve()->dataSize()), rows);
        QVERIFY(w->findChild<ChartPanel*>()->boardCurve()->isVisible());
        QCOMPARE(w->findChild<ChartPanel*>()->reportBottomCurve(0)->plot(),
                 static_cast<QwtPlot*>(ui->myPlot));
        QCOMPARE(int(w->findChild<ChartPanel*>()->reportBottomCurve(0)->dataSize()), 2);
        QCOMPARE(w->findChild<ChartPanel*>()->reportBottomCurve(0)->sample(0).y(), 100.0);
        QVERIFY(ui->myPlot->axisScaleDiv(QwtPlot::xBottom).upperBound() >=
                w->findChild<RunRecording*>()->openedRows()[rows].time);
    }

    // Recorder: the station runs a profile of its own; the window reads it back and records.
    void recorderFollowsStationRun()
    {
        ProfileData own;
        own.stepCount = 2;
        own.steps[0].bottomMode = FixedPower;
        own.steps[0].bottomSetpoint = 5000;
        own.steps[0].duration = 20;
        own.steps[1] = bottomStep(110, 15, 25);
        station().setWorkingProfile(stationProfileOf(0, QStringLiteral("REC"), own));

        STEP(use(ui->registrator));
        QVERIFY(ui->SaveAS_graph->isEnabled());
        app.timerTick();
        station().startRun();
        app.timerTick();
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("REC"));
        QCOMPARE(int(profileEditor()->profile()->stepCount), 2);
        QVERIFY(sameSteps(*profileEditor()->profile(), own));
        QCOMPARE(spin(kFirstStepRow, StepCol::BottomSetpoint)->value(), 50.0);
        QCOMPARE(spin(kFirstStepRow + 1, StepCol::BottomSetpoint)->value(), 110.0);
        QVERIFY(!cell(kFirstStepRow, StepCol::BottomMode)->isEnabled());
        QVERIFY(!portMenuEnabled());

        const RunSeen seen = followRun({}, [this] { return portMenuEnabled(); });
        QVERIFY2(seen.ticks < kMaxRunTicks, "the run did not end");
        QCOMPARE(seen.cyanRows, (QSet<int>{kFirstStepRow, kFirstStepRow + 1}));
        QVERIFY(seen.samples > 10);
        QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, seen.samples);
        QVERIFY(int(w->findChild<ChartPanel*>()->boardCurve()->dataSize()) >= seen.samples);
        // The profile was read once, at the run's first sample.
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("REC"));

        const QString csv = documents(QStringLiteral("Отчеты/recorder.csv"));
        STEP(useWithFile(ui->SaveAS_graph, csv));
        QCOMPARE(reportLines(csv).size(), 2 + (seen.samples + 4) / 5);
    }

    // Editor: read a stored profile by clicking it, change it, store it under a new name,
    // see it listed, delete it.
    void editorStoresAndDeletes()
    {
        STEP(use(ui->redaktor));
        const int source = stationRowOf(QStringLiteral("БГА-95"));
        QVERIFY(source > 0);
        STEP(clickStationRow(source));
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("БГА-95"));
        const ProfileData stored = profileDataOf(storedProfile(QStringLiteral("БГА-95")));
        QVERIFY(sameSteps(*profileEditor()->profile(), stored));
        app.timerTick();
        for (QAction* a : {ui->save_prof, ui->save_sa_prof, ui->SaveAS_File, ui->Save_File})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));

        const QString copy = QStringLiteral("Копия");
        spin(kFirstStepRow, StepCol::Duration)->setValue(stored.steps[0].duration + 10);
        profileEditor()->profileNameEdit()->setText(copy);
        const int before = station().storedProfiles().size();
        STEP(use(ui->save_sa_prof));
        QCOMPARE(station().storedProfiles().size(), before + 1);
        ProfileData changed = stored;
        changed.steps[0].duration = quint16(stored.steps[0].duration + 10);
        QVERIFY(sameSteps(profileDataOf(storedProfile(copy)), changed));
        QVERIFY(sameSteps(profileDataOf(storedProfile(QStringLiteral("БГА-95"))), stored));

        app.timerTick();
        const int listed = stationRowOf(copy);
        QVERIFY(listed > 0);
        QCOMPARE(ui->tableProf->item(listed, 2)->text(), QString::number(changed.stepCount));

        // Deleting asks first, naming the profile; the operator agrees.
        auto agreed = answerNextMessageBox(QMessageBox::Yes);
        STEP(use(ui->remove_prof));
        QVERIFY2(agreed->answered, qPrintable(agreed->error));
        QCOMPARE(agreed->text, QStringLiteral("Удалить профиль «%1» из станции?").arg(copy));
        QCOMPARE(station().storedProfiles().size(), before);
        QCOMPARE(storedProfile(copy).stepCount(), 0);
        QVERIFY(profileEditor()->profileNameEdit()->text().isEmpty());
        app.timerTick();
        QCOMPARE(stationRowOf(copy), 0);
        QVERIFY(stationRowOf(QStringLiteral("БГА-95")) > 0);
    }

    // The cable comes out in the middle of a soldering run and goes back in.
    void cablePulledDuringRun_data()
    {
        QTest::addColumn<bool>("lineDead");
        QTest::newRow("station silent") << false;
        QTest::newRow("line gone, reconnected from the port dialog") << true;
    }

    void cablePulledDuringRun()
    {
        QFETCH(bool, lineDead);
        STEP(use(ui->paika));
        const int row = stationRowOf(QStringLiteral("Прогр"));
        QVERIFY(row > 0);
        STEP(clickStationRow(row));
        STEP(use(ui->PlayStop));
        QVERIFY(station().isRunning());
        for (int i = 0; i < 5; ++i)
            app.timerTick(kTickMs);
        const int beforePull = w->findChild<RunRecording*>()->live().sampleCount;
        QVERIFY(beforePull > 3);

        if (lineDead)
            app.fx->server().stop();
        else
            station().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        app.timerTick(kTickMs);
        QCOMPARE(w->linkSupervision().linkUp, 0);
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        QVERIFY(ui->paika->isChecked());
        QVERIFY(!ui->paika->isEnabled());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        QCOMPARE(ui->Termo_1->text(),
                 QStringLiteral("Термодатчик:    ") + QStringLiteral("       °C"));
        // Further failures change nothing more.
        ui->Termo_1->setText(QStringLiteral("mark"));
        for (int i = 0; i < 3; ++i)
            app.timerTick(kTickMs);
        QCOMPARE(ui->Termo_1->text(), QStringLiteral("mark"));
        QVERIFY(station().isRunning());

        if (lineDead) {
            SimServerOptions options;
            options.fast = true;
            options.speed = 0;
            QVERIFY2(app.fx->server().start(options), qPrintable(app.fx->server().errorString()));
            app.fx->writeIni(false);
            STEP(use(ui->connect__port));
            connectionDialog(*w)->pButtonConnect->click();
            app.stationThread()->setPolling(false);
            QVERIFY(app.settle());
            connectionDialog(*w)->hide();
            QVERIFY(w->findChild<PortMenu*>()->portOpen());
        } else {
            station().clearFaults();
        }
        app.timerTick(kTickMs);
        QCOMPARE(w->linkSupervision().linkUp, 1);
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        QVERIFY(ui->paika->isChecked());
        QVERIFY(w->findChild<RunRecording*>()->live().sampleCount > beforePull);
        // The run is still on: the commands it locks stay locked through the link's return.
        QVERIFY(!ui->paika->isEnabled() && !ui->Open->isEnabled());
        app.timerTick(kTickMs);
        QVERIFY(!ui->paika->isEnabled());
        QVERIFY(!ui->Open->isEnabled());
        // The operator can still stop the run from the program.
        QVERIFY(ui->PlayStop->isChecked());
        QVERIFY(ui->PlayStop->isEnabled());

        const RunSeen seen =
            followRun({ui->Open, ui->exit}, [this] { return ui->paika->isEnabled(); });
        QVERIFY2(seen.ticks < kMaxRunTicks, "the run did not end");
        QVERIFY(seen.lockedAlways);
        QVERIFY(w->findChild<RunRecording*>()->live().reportRowCount > beforePull + 5);
        QVERIFY(ui->Open->isEnabled());
        QVERIFY(!ui->PlayStop->isChecked());
        QVERIFY(portMenuEnabled());
        // The samples taken before the cable came out are still part of the run's record.
        QVERIFY(w->findChild<RunRecording*>()->live().timeSec[2] > 0 &&
                w->findChild<RunRecording*>()->live().boardTemp[2] > 0);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_journey.moc"
