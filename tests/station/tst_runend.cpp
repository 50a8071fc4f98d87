// How a soldering run's end is told: finished, stopped, or ended while the link was down; the
// commands the link's loss took away, and the name of the profile read back after a glitch.
// Whole runs at the simulated station, driven as the operator drives them.
#include "modalanswer.h"
#include "simprofiles.h"
#include "windowsession.h"

#include "profile/profile.h"
#include "station/runendbanner.h"
#include "testmain.h"

#include <QLabel>
#include <QLineEdit>

namespace
{

constexpr qint64 kTickMs = 2000; // station time per tick while a run goes on
constexpr int kMaxTicks = 200;

enum class Ending { Runs, OperatorStops, StationStops, LinkDrops };

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(RunEnd)

class MainWindowTest : public QObject, public WindowSession
{
    Q_OBJECT

    QString progressText() const
    {
        return w->findChild<QLabel*>(QStringLiteral("runProgressLabel"))->text();
    }

    void clickStationRow(int row)
    {
        QTableWidget* list = ui->tableProf;
        QVERIFY(list->isEnabled());
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(app.settle()); // the read is applied when the station's reply is back
    }

    // Soldering mode with the stored profile `name` chosen in the list.
    void chooseInSoldering(const QString& name)
    {
        STEP(use(ui->paika));
        const int row = stationRowOf(name);
        QVERIFY2(row > 0, qPrintable(name));
        STEP(clickStationRow(row));
        QCOMPARE(profileEditor()->profileNameEdit()->text(), name);
        QCOMPARE(station().workingProfile().name(), name);
    }

    // Ticks until the window has seen the station idle after the run, the link up.
    void untilRunEnded()
    {
        for (int k = 0; k < kMaxTicks; ++k) {
            app.timerTick(kTickMs);
            if (!station().isRunning() && app.linkText() == QStringLiteral("Подключена") &&
                ui->Open->isEnabled())
                return;
        }
        QFAIL("the run did not end");
    }

private slots:
    void init()
    {
        // Four steps of 20..23 s that count at once: a run of about a minute and a half.
        startShownWith(named(1, QStringLiteral("Кор4"), 4));
    }

    void cleanup() { app.stop(); }

    void endIsToldAsItHappened_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<RunEnd>("end");
        QTest::newRow("runs to its end") << Ending::Runs << RunEnd::Finished;
        QTest::newRow("the operator stops it") << Ending::OperatorStops << RunEnd::Stopped;
        QTest::newRow("stopped on the station") << Ending::StationStops << RunEnd::Stopped;
        QTest::newRow("ends while the link is down") << Ending::LinkDrops << RunEnd::LinkLost;
    }

    void endIsToldAsItHappened()
    {
        QFETCH(Ending, ending);
        QFETCH(RunEnd, end);
        STEP(chooseInSoldering(QStringLiteral("Кор4")));
        STEP(use(ui->PlayStop));

        // The run goes on to its second step (the first lasts 20 s), or to the last one.
        const int until = ending == Ending::Runs ? 4 : 2;
        for (int k = 0; k < kMaxTicks && runMonitorOf(*w).currentStep() < until; ++k)
            app.timerTick(kTickMs);
        QCOMPARE(runMonitorOf(*w).currentStep(), until);
        const QString lastSeen = progressText(); // "Шаг 2 из 4, 0:22"
        QVERIFY2(lastSeen.startsWith(QStringLiteral("Шаг %1 из 4, ").arg(until)),
                 qPrintable(lastSeen));

        QString expected;
        switch (ending) {
        case Ending::Runs:
            // The time of the last running poll: "Шаг 4 из 4, 1:24" ends in "1:24".
            for (int k = 0; k < kMaxTicks && station().isRunning(); ++k) {
                expected = QStringLiteral("Профиль выполнен за ") +
                           progressText().section(QLatin1Char(' '), -1);
                app.timerTick(kTickMs);
            }
            break;
        case Ending::OperatorStops:
            STEP(use(ui->PlayStop));
            expected = QStringLiteral("Процесс остановлен на шаге ") + lastSeen.mid(4);
            break;
        case Ending::StationStops:
            station().stopRun();
            expected = QStringLiteral("Процесс остановлен на шаге ") + lastSeen.mid(4);
            break;
        case Ending::LinkDrops:
            station().setFault(Fault::Silence, FaultPlan::kUntilCleared);
            app.timerTick(kTickMs);
            QCOMPARE(app.linkText(), QStringLiteral("Не подключена"));
            station().advance(120000); // the run ends unseen
            QVERIFY(!station().isRunning());
            app.timerTick();
            station().clearFaults();
            expected =
                QStringLiteral("Связь прервана на шаге 2 из 4; процесс закончился без связи");
            break;
        }
        STEP(untilRunEnded());

        QCOMPARE(progressText(), expected);
        const auto* banner = w->findChild<RunEndBanner*>();
        QVERIFY(banner);
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->text(), expected);
        QCOMPARE(banner->colour(), RunEndBanner::colourOf(end));
        QVERIFY(banner->parentWidget() == ui->myPlot->canvas());
        QVERIFY(ui->myPlot->canvas()->rect().contains(banner->geometry()));
        QVERIFY(!QApplication::activeModalWidget());

        // The profile can run again at once, and the new run takes the banner away.
        QVERIFY(ui->PlayStop->isEnabled());
        QVERIFY(!ui->PlayStop->isChecked());
        STEP(use(ui->PlayStop));
        QVERIFY(station().isRunning());
        QVERIFY(!banner->isVisible());
    }

    // The banner also goes when the operator chooses another profile or leaves the mode.
    void bannerGoesWithTheNextChoice()
    {
        STEP(chooseInSoldering(QStringLiteral("Кор4")));
        STEP(use(ui->PlayStop));
        app.timerTick(kTickMs);
        STEP(use(ui->PlayStop));
        STEP(untilRunEnded());
        const auto* banner = w->findChild<RunEndBanner*>();
        QVERIFY(banner->isVisible());
        QVERIFY(!recordingOf(*w)->unsaved()); // the run was kept as a report: no question
        STEP(clickStationRow(1));
        QVERIFY(!banner->isVisible());
    }

    // "Сохранить профиль в станцию" lost its link in the middle of a store: it comes back with
    // the link, as "Выполнить" does after a run.
    void storeComesBackWithTheLink()
    {
        STEP(use(ui->redaktor));
        STEP(clickStationRow(1));
        app.timerTick();
        QVERIFY(ui->save_prof->isEnabled());
        auto boxes = answerMessageBoxes(QMessageBox::Ok);
        station().setFault(Fault::Silence, FaultPlan::kUntilCleared, 1); // after the header
        STEP(use(ui->save_prof));
        QCOMPARE(app.linkText(), QStringLiteral("Не подключена"));
        QVERIFY(!ui->save_prof->isEnabled());
        station().clearFaults();
        for (int k = 0; k < 5 && app.linkText() != QStringLiteral("Подключена"); ++k)
            app.timerTick();
        QCOMPARE(app.linkText(), QStringLiteral("Подключена"));
        QVERIFY(ui->redaktor->isChecked());
        QVERIFY(ui->save_prof->isEnabled());
        boxes->stop();
    }

    // "Выполнить" does not come back when the editor was given another profile while the link
    // was down: the station would run the old one.
    void playStaysOffForAProfileChangedOffline()
    {
        STEP(chooseInSoldering(QStringLiteral("Кор4")));
        QVERIFY(ui->PlayStop->isEnabled());
        station().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        app.timerTick();
        QVERIFY(!ui->PlayStop->isEnabled());
        spin(kFirstStepRow, StepCol::Duration)->setValue(40); // the offline editor
        station().clearFaults();
        for (int k = 0; k < 5 && app.linkText() != QStringLiteral("Подключена"); ++k)
            app.timerTick();
        QCOMPARE(app.linkText(), QStringLiteral("Подключена"));
        QVERIFY(ui->paika->isChecked());
        QVERIFY(!ui->PlayStop->isEnabled());
    }

    // One failed poll in the middle of a run: the profile read back keeps the whole name of the
    // profile loaded from its file, and so does the report.
    void longNameSurvivesAGlitch()
    {
        const QString name = QStringLiteral("ПайкаBGA");
        const QString prf = documents(QStringLiteral("Профили/bga.prf"));
        STEP(use(ui->redaktor));
        STEP(clickStationRow(1));
        app.timerTick(); // the file commands follow the profile read
        profileEditor()->profileNameEdit()->setText(name);
        STEP(useWithFile(ui->SaveAS_File, prf));
        STEP(use(ui->redaktor));
        STEP(use(ui->paika));
        STEP(useWithFile(ui->Open, prf));
        QCOMPARE(station().workingProfile().name(), QStringLiteral("ПайкаB"));
        STEP(use(ui->PlayStop));
        app.timerTick(kTickMs);
        app.timerTick(kTickMs);

        station().setFault(Fault::Silence);
        app.timerTick(kTickMs);
        QCOMPARE(app.linkText(), QStringLiteral("Не подключена"));
        for (int k = 0; k < 5 && app.linkText() != QStringLiteral("Подключена"); ++k)
            app.timerTick(kTickMs);
        app.timerTick(kTickMs); // the first running poll after the return reads the profile back
        QVERIFY(station().isRunning());
        QCOMPARE(profileEditor()->profileNameEdit()->text(), name);

        STEP(untilRunEnded());
        const QString csv = documents(QStringLiteral("Отчеты/bga.csv"));
        STEP(useWithFile(ui->SaveAS_graph, csv));
        const QStringList lines = reportLines(csv);
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines[0], QStringLiteral("Step=5;Name=") + name);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_runend.moc"
