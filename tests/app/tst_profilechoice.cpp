// Choosing another profile as the operator does: by keys in the list of stored profiles, and
// with changes in the editor or a recorded run that would be lost. The station is simulated.
#include "modalanswer.h"
#include "noreportsfolder.h"
#include "simprofiles.h"
#include "windowsession.h"

#include "profile/profile.h"
#include "testmain.h"

#include <QLineEdit>

namespace
{

constexpr qint64 kTickMs = 2000;

enum class Leave { OtherProfile, NewProfile, EditorOff, Exit };

} // namespace

Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class MainWindowTest : public QObject, public WindowSession
{
    Q_OBJECT

    void clickStationRow(int row)
    {
        QTableWidget* list = ui->tableProf;
        QVERIFY(list->isEnabled());
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(app.settle()); // the profile read the click asked for is applied
    }

    // "Выполнить" and the polls until the station is idle and the file commands are back.
    void runToItsEnd()
    {
        use(ui->PlayStop);
        for (int k = 0; k < 30 && (station().isRunning() || !ui->Open->isEnabled()); ++k)
            app.timerTick(kTickMs);
        QVERIFY(!station().isRunning());
    }

    void press(Qt::Key key)
    {
        QTest::keyClick(ui->tableProf, key);
        QVERIFY(app.settle());
    }

    // The list's current row is the profile the editor shows and the station holds to run.
    void showsAndHolds(const QString& name)
    {
        const int row = stationRowOf(name);
        QVERIFY2(row > 0, qPrintable(name));
        QCOMPARE(ui->tableProf->currentRow(), row);
        QCOMPARE(profileEditor()->profileNameEdit()->text(), name);
        QCOMPARE(station().workingProfile().name(), name);
        const ProfileData stored = profileDataOf(storedProfile(name));
        QVERIFY2(sameSteps(profileDataOf(station().workingProfile()), stored), qPrintable(name));
        QCOMPARE(int(profileEditor()->profile()->stepCount), int(stored.stepCount));
    }

    void leave(Leave how)
    {
        switch (how) {
        case Leave::OtherProfile:
            clickStationRow(stationRowOf(QStringLiteral("T1")));
            break;
        case Leave::NewProfile:
            use(ui->new_prof); // Ctrl+N
            break;
        case Leave::EditorOff:
            use(ui->redaktor);
            break;
        case Leave::Exit:
            use(ui->exit); // Ctrl+Q
            break;
        }
    }

    // Whether the command went ahead, as the operator sees it.
    bool left(Leave how) const
    {
        switch (how) {
        case Leave::OtherProfile:
            return profileEditor()->profileNameEdit()->text() == QStringLiteral("T1");
        case Leave::NewProfile:
            return profileEditor()->profileNameEdit()->text().isEmpty() &&
                   profileEditor()->profile()->stepCount == 1;
        case Leave::EditorOff:
            return !ui->redaktor->isChecked();
        case Leave::Exit:
            return !w->isVisible();
        }
        return false;
    }

private slots:
    void init()
    {
        QVERIFY2(start(), qPrintable(app.errorString()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void cleanup() { app.stop(); }

    // The keys move among the listed profiles and choose each as a click does; the profile
    // that starts is the one shown.
    void keysChooseTheProfileThatRuns()
    {
        STEP(use(ui->paika));
        STEP(clickStationRow(1));
        STEP(showsAndHolds(QStringLiteral("Sn63")));

        press(Qt::Key_Down);
        STEP(showsAndHolds(QStringLiteral("БГА-95")));
        press(Qt::Key_End);
        STEP(showsAndHolds(QStringLiteral("T1")));
        // Past the last profile lie empty rows: nothing moves and nothing is read.
        station().clearRequestLog();
        press(Qt::Key_Down);
        press(Qt::Key_PageDown);
        STEP(showsAndHolds(QStringLiteral("T1")));
        QVERIFY(app.requests(0x21).isEmpty());
        press(Qt::Key_Up);
        STEP(showsAndHolds(QStringLiteral("Прогр")));
        press(Qt::Key_Home);
        STEP(showsAndHolds(QStringLiteral("Sn63")));
        // Above the first profile lie the titles; typing does not search the list.
        press(Qt::Key_Up);
        QTest::keyClicks(ui->tableProf, QStringLiteral("T"));
        QVERIFY(app.settle());
        STEP(showsAndHolds(QStringLiteral("Sn63")));
        QCOMPARE(app.requests(0x21).size(), 2);

        press(Qt::Key_Down);
        // Return reads the current profile again, as a second click would.
        station().clearRequestLog();
        press(Qt::Key_Return);
        QCOMPARE(app.requests(0x21).size(), 1);
        STEP(showsAndHolds(QStringLiteral("БГА-95")));

        STEP(use(ui->PlayStop));
        QVERIFY(station().isRunning());
        app.timerTick(kTickMs);
        QCOMPARE(runMonitorOf(*w).currentStep(), 1);
        QCOMPARE(station().workingProfile().name(), profileEditor()->profileNameEdit()->text());
        QCOMPARE(ui->tableProf->item(ui->tableProf->currentRow(), 1)->text(),
                 profileEditor()->profileNameEdit()->text());
        STEP(use(ui->PlayStop));
        app.timerTick(kTickMs);
        QVERIFY(!station().isRunning());
    }

    // A changed profile in the editor is saved, dropped or kept as the operator answers, before
    // another profile, a new one, leaving the editor or the program replaces it.
    void changesAreNotDroppedSilently_data()
    {
        QTest::addColumn<Leave>("how");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        const struct {
            const char* name;
            Leave how;
        } commands[] = {{"another stored profile", Leave::OtherProfile},
                        {"Ctrl+N", Leave::NewProfile},
                        {"editor off", Leave::EditorOff},
                        {"Ctrl+Q", Leave::Exit}};
        const struct {
            const char* name;
            QMessageBox::StandardButton button;
        } answers[] = {{"save", QMessageBox::Save},
                       {"discard", QMessageBox::Discard},
                       {"cancel", QMessageBox::Cancel},
                       {"unchanged", QMessageBox::NoButton}};
        for (const auto& c : commands) {
            for (const auto& a : answers)
                QTest::addRow("%s, %s", c.name, a.name) << c.how << a.button;
        }
    }

    void changesAreNotDroppedSilently()
    {
        QFETCH(Leave, how);
        QFETCH(QMessageBox::StandardButton, answer);
        STEP(use(ui->redaktor));
        STEP(clickStationRow(stationRowOf(QStringLiteral("БГА-95"))));
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("БГА-95"));
        app.timerTick(); // the station work is over: an exit is not held back
        const bool changed = answer != QMessageBox::NoButton;
        if (changed)
            spin(kFirstStepRow, StepCol::Duration)->setValue(77);

        const QString prf = documents(QStringLiteral("Профили/changed.prf"));
        auto box = answerMessageBoxes(changed ? answer : QMessageBox::Ok);
        auto file = answerFileDialogs(prf);
        STEP(leave(how));
        box->stop();
        file->stop();

        QCOMPARE(box->seen, changed ? 1 : 0);
        if (changed) {
            QCOMPARE(box->text, QStringLiteral("Сохранить изменения профиля «БГА-95»?"));
            QVERIFY(left(how) == (answer != QMessageBox::Cancel));
        } else {
            QVERIFY(left(how));
        }
        // Saved: to a file the operator named, as "Сохранить профиль" does for a profile
        // without one.
        QCOMPARE(file->seen, answer == QMessageBox::Save ? 1 : 0);
        QCOMPARE(QFile::exists(prf), answer == QMessageBox::Save);
        if (answer == QMessageBox::Save) {
            QFile saved(prf);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QVERIFY(saved.readAll().contains("; 77"));
        }
        if (answer == QMessageBox::Cancel)
            QCOMPARE(spin(kFirstStepRow, StepCol::Duration)->value(), 77.0);
    }

    // A profile that has its file is saved there without a dialog; after that nothing is asked.
    void saveGoesToTheProfilesFile()
    {
        const QString prf = documents(QStringLiteral("Профили/own.prf"));
        STEP(use(ui->redaktor));
        STEP(clickStationRow(1));
        app.timerTick(); // the file commands follow the profile read
        STEP(useWithFile(ui->SaveAS_File, prf));
        spin(kFirstStepRow, StepCol::Duration)->setValue(66);

        auto box = answerMessageBoxes(QMessageBox::Save);
        auto file = answerFileDialogs(QString());
        STEP(use(ui->new_prof));
        box->stop();
        file->stop();
        QCOMPARE(box->seen, 1);
        QCOMPARE(file->seen, 0);
        QFile saved(prf);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("; 66"));
        QVERIFY(profileEditor()->profileNameEdit()->text().isEmpty());
    }

    // After a run, a click on another stored profile asks before the recording goes; the
    // recording that goes leaves nothing behind for a report.
    void clickAfterARunAsksFirst_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("unsaved, kept") << false << QMessageBox::No;
        QTest::newRow("unsaved, dropped") << false << QMessageBox::Yes;
        QTest::newRow("saved") << true << QMessageBox::NoButton;
    }

    void clickAfterARunAsksFirst()
    {
        QFETCH(bool, saved);
        QFETCH(QMessageBox::StandardButton, answer);
        STEP(use(ui->paika));
        STEP(clickStationRow(stationRowOf(QStringLiteral("T1"))));
        {
            NoReportsFolder noReports(documents(QStringLiteral("Отчеты")));
            QVERIFY(noReports.isValid());
            STEP(runToItsEnd());
        }
        const int rows = w->findChild<RunRecording*>()->live().reportRowCount;
        QVERIFY(rows > 3);
        if (saved)
            STEP(useWithFile(ui->SaveAS_graph, documents(QStringLiteral("Отчеты/t1.csv"))));

        auto box = answerMessageBoxes(answer == QMessageBox::NoButton ? QMessageBox::Ok : answer);
        STEP(clickStationRow(stationRowOf(QStringLiteral("Sn63"))));
        box->stop();
        QCOMPARE(box->seen, saved ? 0 : 1);
        if (!saved) {
            QCOMPARE(box->text, QStringLiteral("Записанный процесс не сохранен в отчет.\n"
                                               "Загрузить профиль «Sn63»?"));
        }
        if (answer == QMessageBox::No) {
            QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("T1"));
            QCOMPARE(station().workingProfile().name(), QStringLiteral("T1"));
            QCOMPARE(ui->tableProf->currentRow(), stationRowOf(QStringLiteral("T1")));
            QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, rows);
            return;
        }
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("Sn63"));
        QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, 0);
        QCOMPARE(w->findChild<ChartPanel*>()->boardCurve()->dataSize(), size_t(0));
        const QString csv = documents(QStringLiteral("Отчеты/after.csv"));
        STEP(useWithFile(ui->SaveAS_graph, csv));
        QCOMPARE(reportLines(csv).size(), 2); // the name and the column titles, no rows
    }

    // Opening a profile file would replace the run as a click does: the same question first;
    // No keeps the run and the file the editor belongs to, Yes drops the run whole.
    void openingAfterARunAsksFirst_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("kept") << QMessageBox::No;
        QTest::newRow("dropped") << QMessageBox::Yes;
    }

    void openingAfterARunAsksFirst()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        const QString prf = documents(QStringLiteral("Профили/t1.prf"));
        STEP(use(ui->paika));
        STEP(clickStationRow(stationRowOf(QStringLiteral("T1"))));
        app.timerTick(); // the file commands follow the profile read
        STEP(useWithFile(ui->SaveAS_File, prf));
        {
            NoReportsFolder noReports(documents(QStringLiteral("Отчеты")));
            QVERIFY(noReports.isValid());
            STEP(runToItsEnd());
        }
        const int rows = w->findChild<RunRecording*>()->live().reportRowCount;
        QVERIFY(rows > 3);

        auto box = answerMessageBoxes(answer);
        STEP(useWithFile(ui->Open, prf));
        box->stop();
        QCOMPARE(box->seen, 1);
        QCOMPARE(box->text, QStringLiteral("Записанный процесс не сохранен в отчет.\n"
                                           "Открыть профиль «t1»?"));
        QCOMPARE(profileEditor()->profileFilePath(), prf);
        if (answer == QMessageBox::No) {
            QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, rows);
            QVERIFY(recordingOf(*w)->unsaved());
            return;
        }
        QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, 0);
        QCOMPARE(w->findChild<ChartPanel*>()->boardCurve()->dataSize(), size_t(0));
        const QString csv = documents(QStringLiteral("Отчеты/after.csv"));
        STEP(useWithFile(ui->SaveAS_graph, csv));
        QCOMPARE(reportLines(csv).size(), 2); // the name and the column titles, no rows
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_profilechoice.moc"
