// Loading the editor's profile into the station's working memory, and start and stop.
#include "modalanswer.h"
#include "simprofiles.h"
#include "windowfixture.h"

#include "profile/profile.h"
#include "profilebuilders.h"
#include "runat.h"
#include "testmain.h"

#include <QLineEdit>
#include <QTest>

namespace
{

// Values the step table shows unchanged, so the editor hands them back as they are.
ProfileData threeSteps()
{
    // Durations are 30, 45 and 60 s; the second step's top heater is on Standby, so its pair goes
    // out empty.
    return profileOf({makeStep(BottomTemp, 150, 20, Off, 0, 0, 0, 0, 30),
                      makeStep(FixedPower, 5000, 0, Standby, 0, 0, 0, 0, 45),
                      makeStep(BoardTemp, 200, 10, BoardTemp, 215, 15, 0, 0, 60)});
}

} // namespace

// Each slot runs against a window connected to the simulated station, and requests are counted
// from the model's log, which is cleared just before the action under test.
class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

    void showInEditor(const ProfileData& data, const QString& name)
    {
        // Assigns through the ProfileData base, so only the profile's data is replaced;
        // refreshTable then puts it in the step table, which the load is expected to send as it
        // stands.
        static_cast<ProfileData&>(*profileEditor()->profile()) = data;
        profileEditor()->profile()->refreshTable();
        profileEditor()->profileNameEdit()->setText(name);
    }

    // Asks the station to run or stop, as the operator's click does, and waits for its reply.
    void triggerPlayStop()
    {
        ui->PlayStop->trigger();
        QVERIFY(settle());
    }

    bool ramLoad()
    {
        // Starts as true, so if the slot cannot be invoked, the tests, which expect false, fail.
        bool result = true;
        // RAM_prof_load is reached by name through the meta-object, as a slot of the window.
        QMetaObject::invokeMethod(w.get(), "RAM_prof_load", Q_RETURN_ARG(bool, result));
        settle(); // the load runs on the station's thread; a question comes while settling
        return result;
    }

private slots:
    // Each test starts from a freshly connected window and fails with the fixture's error text if
    // it cannot connect.
    void init() { QVERIFY2(startConnected(), qPrintable(errorString())); }
    void cleanup() { stopCheckingCheckCodes(); }

    void ramLoadWritesWorkingProfileWithoutStore()
    {
        const ProfileData data = threeSteps();
        showInEditor(data, QStringLiteral("ABC"));
        model().clearRequestLog();

        QVERIFY(!ramLoad());

        // There is one write per block, the payload's first byte being the block index: 0 for the
        // header, then 1 to 3 for the steps.
        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), (QVector<int>{0, 1, 2, 3}));
        // No Store request is sent: the profile goes into working memory only.
        QVERIFY(requests(Cmd::Store).isEmpty());
        const StationProfile expected = stationProfileOf(0, QStringLiteral("ABC"), data);
        const StationProfile working = model().workingProfile();
        QVERIFY(working.header == expected.header); // count, name bytes, check code
        for (int i = 0; i < 3; ++i)
            QVERIFY2(working.steps[i] == expected.steps[i], qPrintable(QString::number(i)));
        // The header's byte 7 must match the code the model works out for the profile it holds.
        QCOMPARE(int(working.header[7]), int(working.checkCode()));
    }

    // One profile whose every byte is known: the frames of a load, the check code included.
    void ramLoadOfAKnownProfile()
    {
        // This is the profile of knownBlockAndCheckCode in the block tests, so the frames below
        // carry that block cut into its header and steps.
        const ProfileData data =
            profileOf({makeStep(BottomTemp, 300, 15, Off, 0, 0, 0, 0, 60),
                       makeStep(FixedPower, 10000, 0, BoardTemp, 230, 15, 1, 3, 500)});
        showInEditor(data, QStringLiteral("ABC"));
        model().clearRequestLog();

        QVERIFY(!ramLoad());

        QStringList frames;
        for (const QByteArray& r : requests(Cmd::WriteBlock))
            frames << QString::fromLatin1(r.toHex(' '));
        // Each frame is 28 and 09, then the block index and eight data bytes, then a last byte; 09
        // counts the nine bytes from the index on, and the header frame's eighth data byte is the
        // check code 0x32.
        QCOMPARE(frames.join(QLatin1String(" | ")),
                 QStringList({
                                 "28 09 00 02 41 42 43 00 00 00 32 6e",
                                 "28 09 01 04 00 00 2c 3d 3c 00 00 af",
                                 "28 09 02 53 e6 3c 0f 00 f4 01 31 62",
                             })
                     .join(QLatin1String(" | ")));
    }

    void wrongCheckCodeSkipsOneLoad()
    {
        showInEditor(threeSteps(), QStringLiteral("ABC"));
        // Makes the next load act as if the check code were wrong: it refuses with a message,
        // sends nothing and takes the counter back to 0.
        profileEditor()->setSkipNextRamLoad(1);
        model().clearRequestLog();

        // The skipped load says why.
        const auto told = answerNextMessageBox(QMessageBox::Ok);
        QVERIFY(!ramLoad());
        QVERIFY2(told->answered, qPrintable(told->error));
        QCOMPARE(told->text, QStringLiteral("Ошибка контрольного кода"));
        QVERIFY(model().requestLog().isEmpty());
        QCOMPARE(profileEditor()->skipNextRamLoad(), 0);

        // With the counter spent, the next load sends all four blocks.
        QVERIFY(!ramLoad());
        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), (QVector<int>{0, 1, 2, 3}));
    }

    void failedHeaderSendsNoSteps()
    {
        showInEditor(threeSteps(), QStringLiteral("ABC"));
        // The station answers nothing to one request, the header write.
        model().setFault(Fault::Silence, 1);
        model().clearRequestLog();

        const auto told = answerNextMessageBox(QMessageBox::No); // not sent again
        QVERIFY(!ramLoad());
        QVERIFY2(told->answered, qPrintable(told->error));
        QCOMPARE(told->title, QStringLiteral("Предупреждение"));
        QCOMPARE(told->text, QStringLiteral("Профиль не записан в станцию.\nСтанция не подтвердила "
                                            "заголовок профиля: профиль в ее рабочей памяти может "
                                            "быть неполным.\nОтправить профиль снова?"));
        // After the header fails, no step is sent.
        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), QVector<int>{0});
        // Run stays off, since the working memory may hold a partial profile.
        QVERIFY(!ui->PlayStop->isEnabled());
    }

    void startAndStop()
    {
        QTableWidget* table = ui->tableWidget;
        QAction* playStop = ui->PlayStop;
        // Enabled by hand because no load ran in this test.
        playStop->setEnabled(true);
        runAt(runMonitorOf(*w), 3, 0); // a followed run at step 3 highlights row 4
        w->findChild<RunControlPanel*>()->setRowHighlight(4, true);
        model().clearRequestLog();

        triggerPlayStop();
        // A single run-control request goes out; its third byte is 01 to start and 00 in the stop
        // request below.
        QCOMPARE(model().requestLog(), QVector<QByteArray>{QByteArray::fromHex("010101c8")});
        QVERIFY(model().isRunning());
        QCOMPARE(playStop->text(), QStringLiteral("Остановить"));
        QVERIFY(sameIcon(playStop->icon(), QStringLiteral(":/images/Stop.png")));
        QCOMPARE(backgroundOf(table, 4), QColor(Qt::cyan)); // the poll owns the highlight

        model().clearRequestLog();
        triggerPlayStop();
        QCOMPARE(model().requestLog(), QVector<QByteArray>{QByteArray::fromHex("010100f9")});
        QVERIFY(!model().isRunning());
        QCOMPARE(playStop->text(), QStringLiteral("Выполнить"));
        QVERIFY(sameIcon(playStop->icon(), QStringLiteral(":/images/Play.png")));
        // Stopping clears the highlight that the poll had set.
        QCOMPARE(backgroundOf(table, 4), QColor(Qt::white));
    }

    // A start the station never heard of still shows the run as asked for.
    void failedStartStaysChecked()
    {
        QAction* playStop = ui->PlayStop;
        playStop->setEnabled(true);
        // The start request is lost, so the model never runs, yet the action keeps its checked
        // state, its text and the Stop icon.
        model().setFault(Fault::Lost);
        model().clearRequestLog();
        const auto boxes = answerMessageBoxes(QMessageBox::Ok); // whatever the program says

        triggerPlayStop();
        // Stops answering boxes before the checks, so later tests are not answered for.
        boxes->stop();
        QCOMPARE(model().requestLog(), QVector<QByteArray>{QByteArray::fromHex("010101c8")});
        QVERIFY(!model().isRunning());
        QVERIFY(playStop->isChecked());
        QCOMPARE(playStop->text(), QStringLiteral("Остановить"));
        QVERIFY(sameIcon(playStop->icon(), QStringLiteral(":/images/Stop.png")));
    }

    // Loading and running at 9600 baud: each reply ends the read as soon as it is complete.
    void loadAndRunAtLineTiming()
    {
        // Restarts the fixture without the fast option, so the link runs at line timing.
        stop();
        QVERIFY2(startConnected(false), qPrintable(errorString()));
        QVERIFY(!fx->server().options().fast);
        const ProfileData data = threeSteps();
        showInEditor(data, QStringLiteral("ABC"));
        model().clearRequestLog();

        QVERIFY(!ramLoad());
        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), (QVector<int>{0, 1, 2, 3}));
        const StationProfile expected = stationProfileOf(0, QStringLiteral("ABC"), data);
        QVERIFY(model().workingProfile().header == expected.header);
        for (int i = 0; i < 3; ++i)
            QVERIFY(model().workingProfile().steps[i] == expected.steps[i]);

        QAction* playStop = ui->PlayStop;
        playStop->setEnabled(true);
        triggerPlayStop();
        QVERIFY(model().isRunning());
        // One poll while the run goes on.
        QVERIFY(tick());
        triggerPlayStop();
        QVERIFY(!model().isRunning());
        // The station model saw no malformed request in the whole exchange.
        QCOMPARE(model().malformedRequests(), 0);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_runcontrol.moc"
