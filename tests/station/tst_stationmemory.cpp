// The station's profile list, reading a stored profile, storing and deleting, against the
// simulated station.
#include "modalanswer.h"
#include "windowfixture.h"

#include "profile/profile.h"
#include "ui_mainwindow.h"

#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

namespace
{

const QString kTitle = QStringLiteral("Предупреждение");

StationProfile named(quint8 slot, const QString& name, int steps = 1)
{
    ProfileData data;
    for (int i = 0; i < steps; ++i)
        data.steps[i].duration = quint16(20 + i);
    data.stepCount = quint8(steps);
    return StationProfile::fromData(slot, name, data);
}

bool sameStep(const ProfileStep& a, const ProfileStep& b)
{
    return a.bottomMode == b.bottomMode && a.bottomSetpoint == b.bottomSetpoint &&
           a.bottomRate == b.bottomRate && a.topMode == b.topMode &&
           a.topSetpoint == b.topSetpoint && a.topRate == b.topRate && a.fan == b.fan &&
           a.signalCode == b.signalCode && a.duration == b.duration;
}

} // namespace

class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT
    QString cell(int row, int column) const { return w->ui->tableProf->item(row, column)->text(); }

    // Replaces the station's stored profiles and lets the next poll re-read the list.
    bool storeInStation(const QVector<StationProfile>& profiles)
    {
        model().setStoredProfiles(profiles);
        w->directoryRefreshPending = 1;
        return tick();
    }

    bool click(int row)
    {
        bool ok = false;
        QMetaObject::invokeMethod(w.get(), "ReadProfToBlock", Q_RETURN_ARG(bool, ok),
                                  Q_ARG(int, row), Q_ARG(int, 1));
        return ok;
    }

    void call(const char* slot) { QMetaObject::invokeMethod(w.get(), slot); }

private slots:
    void init() { QVERIFY2(startConnected(), qPrintable(errorString())); }
    void cleanup() { stop(); }

    void listShowsStationEntries()
    {
        // The start-up refresh has read the station's four profiles.
        QCOMPARE(w->stationProfileCount, 4);
        QCOMPARE(w->lastListedRow, 4);
        const QStringList names = {QStringLiteral("Sn63"), QStringLiteral("БГА-95"),
                                   QStringLiteral("Прогр"), QStringLiteral("T1")};
        const QStringList steps = {QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("2"),
                                   QStringLiteral("1")};
        const int slotsExpected[] = {1, 2, 4, 7};
        for (int row = 1; row <= 4; ++row) {
            QCOMPARE(cell(row, 0), QString::number(row));
            QCOMPARE(cell(row, 1), names[row - 1]);
            QCOMPARE(cell(row, 2), steps[row - 1]);
            QCOMPARE(w->slotNumbers[row], slotsExpected[row - 1]);
        }
        QCOMPARE(cell(5, 1), QStringLiteral(" "));
        QCOMPARE(model().listState(), 0);
    }

    void listStateDecidesReread_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("rereads"); // over two polls
        QTest::addColumn<bool>("pendingAfter");
        QTest::newRow("state 1") << 1 << false << 2 << false;
        QTest::newRow("state 1, refresh pending") << 1 << true << 2 << false;
        QTest::newRow("state 0, refresh pending") << 0 << true << 1 << false;
        QTest::newRow("state 0") << 0 << false << 0 << false;
        QTest::newRow("state 2, refresh pending") << 2 << true << 0 << true;
        QTest::newRow("state 3, refresh pending") << 3 << true << 0 << true;
    }

    void listStateDecidesReread()
    {
        QFETCH(int, state);
        QFETCH(bool, pending);
        QFETCH(int, rereads);
        QFETCH(bool, pendingAfter);
        model().setVariable(StationVar::ProfileList, quint16(4 | state << 8));
        w->directoryRefreshPending = pending;
        model().clearRequestLog();

        QVERIFY(tick());
        QVERIFY(tick());

        QCOMPARE(requests(Cmd::ReadVar).size(), 2); // the list variable, every poll
        QCOMPARE(requests(Cmd::ReadListEntry).size(), 4 * rereads);
        QCOMPARE(requests(Cmd::WriteVar).size(), rereads);
        QCOMPARE(bool(w->directoryRefreshPending), pendingAfter);
    }

    void moreThanFiftyProfilesStayInList()
    {
        QVector<StationProfile> many;
        for (int i = 1; i <= 60; ++i)
            many.append(named(quint8(i), QStringLiteral("P%1").arg(i)));
        model().setStoredProfiles(many);
        model().setVariable(StationVar::ProfileList, quint16(60 | 1 << 8));
        model().clearRequestLog();

        QVERIFY(tick());
        QVERIFY(tick());

        QCOMPARE(firstPayloadBytes(Cmd::ReadListEntry), countingTo(50) + countingTo(50));
        QCOMPARE(w->stationProfileCount, 60);
        QCOMPARE(w->lastListedRow, 50);
        QCOMPARE(cell(50, 1), QStringLiteral("P50"));
        QCOMPARE(w->slotNumbers[50], 50);
        QCOMPARE(cell(51, 0), QString());
        QCOMPARE(cell(51, 1), QString());
        const QString log = w->connectport.textBrowser->toPlainText();
        QCOMPARE(log.count(QStringLiteral("60 профилей")), 1);
    }

    void clickOutsideListReadsNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("selected");
        QTest::newRow("titles") << 0 << 0;
        QTest::newRow("first row below the list") << 5 << 100;
        QTest::newRow("last row of the table") << 250 << 100;
    }

    void clickOutsideListReadsNothing()
    {
        QFETCH(int, row);
        QFETCH(int, selected);
        QVERIFY(click(1));
        model().clearRequestLog();

        QVERIFY(click(row));
        QCOMPARE(w->selectedRow, selected);
        QVERIFY(model().requestLog().isEmpty());

        const auto box = answerNextMessageBox(QMessageBox::Ok);
        call("Clear_Data_Prof");
        QVERIFY(box->wait());
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, kTitle);
        QCOMPARE(box->text, QStringLiteral("Нет профиля для удаления"));
        QVERIFY(model().requestLog().isEmpty());
        QCOMPARE(model().storedProfiles().size(), 4);
    }

    void clickReadsThenDeleteRemoves()
    {
        model().clearRequestLog();
        QVERIFY(click(2));

        QCOMPARE(firstPayloadBytes(Cmd::SelectStored), QVector<int>{2});
        QCOMPARE(firstPayloadBytes(Cmd::ReadBlock), (QVector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(w->profileNameEdit->text(), QStringLiteral("БГА-95"));
        const ProfileData stored = model().storedProfiles().at(1).data();
        QCOMPARE(int(w->profile->stepCount), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(sameStep(w->profile->steps[i], stored.steps[i]),
                     qPrintable(QString::number(i)));
        QVERIFY(w->ui->save_prof->isEnabled());

        model().clearRequestLog();
        call("Clear_Data_Prof");
        QCOMPARE(firstPayloadBytes(Cmd::Delete), QVector<int>{2});
        QVERIFY(w->profileNameEdit->text().isEmpty());
        QVERIFY(tick());
        QCOMPARE(w->lastListedRow, 3);
        QCOMPARE(cell(2, 1), QStringLiteral("Прогр"));
    }

    void headerStepCountDecidesRead_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("stepReads");
        QTest::newRow("15 steps") << 15 << true << 15;
        QTest::newRow("16 steps") << 16 << false << 0;
        QTest::newRow("255 steps") << 255 << false << 0;
    }

    void headerStepCountDecidesRead()
    {
        QFETCH(int, count);
        QFETCH(bool, ok);
        QFETCH(int, stepReads);
        StationProfile big = named(9, QStringLiteral("BIG"), 15);
        big.header[0] = quint8(count);
        QVERIFY(storeInStation({big}));
        model().clearRequestLog();

        QCOMPARE(click(1), ok);

        QCOMPARE(firstPayloadBytes(Cmd::ReadBlock), QVector<int>{0} + countingTo(stepReads));
        // A failed read leaves what the reset table shows: one step.
        QCOMPARE(int(w->profile->stepCount), ok ? 15 : 1);
    }

    void saveAsExistingNameAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stores");
        QTest::newRow("No") << int(QMessageBox::No) << false;
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    }

    void saveAsExistingNameAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, stores);
        QVector<StationProfile> profiles = model().storedProfiles();
        profiles.append(named(3, QStringLiteral("AB")));
        QVERIFY(storeInStation(profiles));
        w->profileNameEdit->setText(QStringLiteral("AB"));
        model().clearRequestLog();

        const auto box = answerNextMessageBox(QMessageBox::StandardButton(answer));
        call("SaveAsProfStan");
        QVERIFY(box->wait());
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, kTitle);
        QCOMPARE(box->text,
                 QStringLiteral("Профиль с таким именем уже существует.\nПерезаписать его?"));

        QVERIFY(requests(Cmd::NewSlot).isEmpty());
        if (stores) {
            QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), (QVector<int>{0, 1}));
            QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{3});
        } else {
            QVERIFY(requests(Cmd::WriteBlock).isEmpty());
            QVERIFY(requests(Cmd::Store).isEmpty());
        }
    }

    void saveAsNewNameBecomesSelectedRow()
    {
        w->profileNameEdit->setText(QStringLiteral("NEW1"));
        model().clearRequestLog();
        const auto unexpected = answerNextMessageBox(QMessageBox::No, 1000);

        call("SaveAsProfStan");

        QCOMPARE(requests(Cmd::NewSlot).size(), 1);
        QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{3}); // the first free slot
        QCOMPARE(w->profileIsNew, 1);
        QVERIFY(tick());
        QCOMPARE(cell(5, 1), QStringLiteral("NEW1"));
        QCOMPARE(w->selectedRow, 5);
        QCOMPARE(w->profileIsNew, 0);

        // Tied to its row now: the next store overwrites that slot.
        model().clearRequestLog();
        call("SaveProf");
        QVERIFY(requests(Cmd::NewSlot).isEmpty());
        QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{3});
        // Let the guard run out before the next test can show a box.
        QVERIFY(unexpected->wait());
        QVERIFY(!unexpected->answered);
    }

    void wrongCheckCodeSkipsOneStore()
    {
        QVERIFY(click(1));
        w->skipNextRamLoad = 1;
        model().clearRequestLog();
        const auto unexpected = answerNextMessageBox(QMessageBox::Ok, 1000);

        call("SaveProf");
        QVERIFY(model().requestLog().isEmpty());
        QCOMPARE(w->skipNextRamLoad, 0);

        call("SaveProf");
        QCOMPARE(firstPayloadBytes(Cmd::WriteBlock), (QVector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(firstPayloadBytes(Cmd::Store), QVector<int>{1});
        // Let the guard run out before the next test can show a box.
        QVERIFY(unexpected->wait());
        QVERIFY(!unexpected->answered);
    }

    void storeWithoutListedRowIsRefused_data()
    {
        QTest::addColumn<int>("situation");
        QTest::newRow("nothing clicked") << 0;
        QTest::newRow("titles clicked after a row") << 1;
        QTest::newRow("station list emptied") << 2;
        QTest::newRow("entry of the row not received") << 3;
    }

    void storeWithoutListedRowIsRefused()
    {
        QFETCH(int, situation);
        switch (situation) {
        case 1:
            QVERIFY(click(1));
            QVERIFY(click(0));
            break;
        case 2:
            QVERIFY(click(4));
            QVERIFY(storeInStation({}));
            break;
        case 3:
            QVERIFY(click(2));
            // Replies: status, list variable, entry 1, entry 2 (lost), ...
            w->directoryRefreshPending = 1;
            model().setFaultEvery(Fault::Silence, 4);
            QVERIFY(tick());
            model().clearFaults();
            QCOMPARE(cell(2, 1), QStringLiteral(" "));
            break;
        default:
            break;
        }
        const int storedBefore = model().storedProfiles().size();
        model().clearRequestLog();

        const auto box = answerNextMessageBox(QMessageBox::Ok);
        call("SaveProf");
        QVERIFY(box->wait());
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, kTitle);
        QCOMPARE(box->text, QStringLiteral("Не выбран профиль станции"));
        QVERIFY(model().requestLog().isEmpty());
        QCOMPARE(model().storedProfiles().size(), storedBefore);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_stationmemory.moc"
