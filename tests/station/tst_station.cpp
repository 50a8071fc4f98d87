// The station object on its own thread, over simulated stations on pseudo-terminals through
// the real serial layer: its requests, the order a tick's follow-ups and the operator's requests
// take on the line, the link's verdicts, and two stations side by side.
#include "link/frame.h"
#include "simprofiles.h"
#include "simserver.h"
#include "station/profileblock.h"
#include "station/stationthread.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>

namespace
{

ProfileData twoSteps()
{
    ProfileData data;
    data.steps[0].duration = 30;
    data.steps[0].topSetpoint = 1500;
    data.steps[1].duration = 45;
    data.steps[1].bottomSetpoint = 2000;
    data.stepCount = 2;
    return data;
}

// The command code of each request the station received, in order.
QVector<int> codes(const QVector<QByteArray>& requests)
{
    QVector<int> out;
    for (const QByteArray& request : requests)
        out << quint8(request.at(0));
    return out;
}

// A result delivered back on the test's thread.
template <class R> struct Result {
    std::optional<R> value;
    StationThread::Done<R> done()
    {
        return [this](const R& r) { value = r; };
    }
    bool wait()
    {
        return QTest::qWaitFor([this] { return value.has_value(); }, 10000);
    }
};

} // namespace

class StationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimServer> server;

    bool startServer(SimServer& s)
    {
        SimServerOptions options;
        options.fast = true;
        options.speed = 0;
        return s.start(options);
    }

    // A station thread with the line open to `sim`.
    std::unique_ptr<StationThread> connected(SimServer& sim)
    {
        auto station = std::make_unique<StationThread>();
        Result<bool> opened;
        station->openPort(sim.devicePath(), opened.done());
        if (!opened.wait() || !*opened.value)
            return nullptr;
        return station;
    }

private slots:
    void init()
    {
        server = std::make_unique<SimServer>();
        QVERIFY2(startServer(*server), qPrintable(server->errorString()));
    }

    void cleanup() { server.reset(); }

    // Each request puts its command on the line and gives back what the station holds, whether
    // the station answers under the request's code or its own, with or without spare bytes.
    void requestsReachTheStation_data()
    {
        QTest::addColumn<bool>("ownCode");
        QTest::addColumn<int>("spareBytes");
        QTest::newRow("the request's code") << false << 0;
        QTest::newRow("the station's own code") << true << 0;
        QTest::newRow("spare bytes") << false << 2;
        QTest::newRow("own code and spare bytes") << true << 1;
    }

    void requestsReachTheStation()
    {
        QFETCH(bool, ownCode);
        QFETCH(int, spareBytes);
        StationModel& model = server->model();
        ReplyDialect dialect;
        dialect.ownCode = ownCode;
        dialect.spareBytes = spareBytes;
        model.setDialect(dialect);
        auto station = connected(*server);
        QVERIFY(station);

        Result<std::optional<StatusReply>> status;
        station->readStatus(StationThread::Lane::Operator, status.done());
        QVERIFY(status.wait());
        QVERIFY(status.value->has_value());

        const QVector<StationProfile> stored = model.storedProfiles();
        QVERIFY(stored.size() >= 2);
        model.setListState(1);
        Result<StationListCheck> list;
        QSignalSpy progress(station.get(), &StationThread::progress);
        station->checkList(StationThread::Lane::Operator, false, list.done());
        QVERIFY(list.wait());
        QVERIFY(list.value->answered);
        QVERIFY(list.value->reread);
        QCOMPARE(list.value->count, stored.size());
        QCOMPARE(list.value->entries.size(), stored.size());
        for (int p = 0; p < stored.size(); ++p) {
            QVERIFY(list.value->entries.at(p).has_value());
            QCOMPARE(list.value->entries.at(p)->name, stored.at(p).name());
            QCOMPARE(list.value->entries.at(p)->slot, int(stored.at(p).slot));
        }
        QCOMPARE(progress.size(), stored.size());
        QCOMPARE(model.listState(), 0); // the list variable was reset after the read

        Result<StationProfileRead> read;
        station->readStoredProfile(stored.at(1).slot, ProfileData(), read.done());
        QVERIFY(read.wait());
        QVERIFY(read.value->complete);
        QCOMPARE(read.value->name, stored.at(1).name());
        QCOMPARE(read.value->profile.stepCount, stored.at(1).stepCount());

        const ProfileData profile = twoSteps();
        const QByteArray name6 = nameBytes6(QStringLiteral("Test"));
        const quint8 code = profileBlockChecksum(profile, QStringLiteral("Test"));
        Result<StationProfileWrite> written;
        station->writeWorkingProfile(profile, name6, code, written.done());
        QVERIFY(written.wait());
        QVERIFY(written.value->sent);
        QCOMPARE(written.value->blocksTaken, 3);
        QCOMPARE(model.workingProfile().name(), QStringLiteral("Test"));
        QCOMPARE(model.workingProfile().stepCount(), 2);

        Result<StationProfileWrite> storedNew;
        station->storeProfile(0, profile, name6, code, storedNew.done());
        QVERIFY(storedNew.wait());
        QVERIFY(storedNew.value->stored);
        QVERIFY(storedNew.value->slot > 0);
        QCOMPARE(model.storedProfiles().size(), stored.size() + 1);

        bool found = false;
        for (const StationProfile& p : model.storedProfiles()) {
            if (p.slot != storedNew.value->slot)
                continue;
            found = true;
            QCOMPARE(p.header, profileHeaderBlock(2, name6, code));
        }
        QVERIFY(found);

        Result<bool> removed;
        station->removeStored(storedNew.value->slot, removed.done());
        QVERIFY(removed.wait());
        QVERIFY(*removed.value);
        QCOMPARE(model.storedProfiles().size(), stored.size());

        Result<bool> started;
        station->runControl(true, started.done());
        QVERIFY(started.wait());
        QVERIFY(*started.value);
        QVERIFY(model.isRunning());

        Result<std::optional<StatusReply>> running;
        station->readStatus(StationThread::Lane::Operator, running.done());
        QVERIFY(running.wait());
        QVERIFY(running.value->has_value());
        QCOMPARE((*running.value)->currentStep(), 1);

        Result<bool> stopped;
        station->runControl(false, stopped.done());
        QVERIFY(stopped.wait());
        QVERIFY(*stopped.value);
        QVERIFY(!model.isRunning());
    }

    // While a tick is held, its follow-ups run and the operator's request asked meanwhile
    // waits: the line sees the poll, its follow-up, then the operator's command.
    void operatorRequestWaitsForTheTick()
    {
        auto station = connected(*server);
        QVERIFY(station);
        server->model().clearRequestLog();
        station->setHoldTicks(true);

        std::optional<quint64> heldTick;
        connect(station.get(), &StationThread::polled, this,
                [&](quint64 tick, const std::optional<StatusReply>& status) {
                    QVERIFY(status);
                    heldTick = tick;
                });
        QSignalSpy ended(station.get(), &StationThread::tickEnded);
        station->pollNow();
        QVERIFY(QTest::qWaitFor([&] { return heldTick.has_value(); }, 10000));

        Result<bool> started;
        station->runControl(true, started.done());
        Result<std::optional<quint16>> followUp;
        station->readVariable(StationThread::Lane::Tick, StationVar::ProfileList, followUp.done());
        QVERIFY(followUp.wait());
        QVERIFY(!started.value.has_value()); // still held behind the tick
        QCOMPARE(ended.size(), 0);

        station->endTick(*heldTick);
        QVERIFY(started.wait());
        QCOMPARE(ended.size(), 1);
        QCOMPARE(codes(server->model().requestLog()),
                 (QVector<int>{Cmd::ReadStatus, Cmd::ReadVar, Cmd::RunControl}));
    }

    // The verdicts the window applies: one fall-back when the line goes, the mode's restore at
    // the first valid poll of the tick after, once per tick.
    void linkVerdictsFollowTheTicks()
    {
        auto station = connected(*server);
        QVERIFY(station);
        QVector<LinkVerdict> verdicts;
        connect(station.get(), &StationThread::judged, this,
                [&](const LinkVerdict& v, const LinkSupervision&) { verdicts << v; });
        QSignalSpy ended(station.get(), &StationThread::tickEnded);
        auto tickOnce = [&] {
            const int before = ended.size();
            station->pollNow();
            return QTest::qWaitFor([&] { return ended.size() > before; }, 10000);
        };

        server->model().setFault(Fault::Silence, 2);
        QVERIFY(tickOnce());
        QVERIFY(tickOnce());
        QCOMPARE(verdicts.size(), 2);
        QVERIFY(verdicts.at(0).fallBack);
        QVERIFY(!verdicts.at(1).fallBack);
        QCOMPARE(verdicts.at(1).fault, LinkFault::NoAnswer);

        // A failed poll's tick still counts: the next valid poll finds 1 and the mode comes back.
        QVERIFY(tickOnce());
        QVERIFY(tickOnce());
        QCOMPARE(verdicts.size(), 4);
        QVERIFY(verdicts.at(2).valid() && verdicts.at(2).restore);
        QVERIFY(!verdicts.at(3).restore);

        // A request between two ticks that fails leaves the count at 0: the poll after it finds
        // 0, and only the one after that restores.
        server->model().setFault(Fault::Silence, 1);
        Result<bool> started;
        station->runControl(true, started.done());
        QVERIFY(started.wait());
        QVERIFY(!*started.value);
        QVERIFY(tickOnce());
        QVERIFY(tickOnce());
        QCOMPARE(verdicts.size(), 7);
        QVERIFY(verdicts.at(4).fallBack);
        QVERIFY(verdicts.at(5).valid() && !verdicts.at(5).restore);
        QVERIFY(verdicts.at(6).restore);

        station->closePort();
        QVERIFY(tickOnce());
        QCOMPARE(verdicts.last().reply, ReplyVerdict::NoPort);
        QVERIFY(verdicts.last().fallBack);
    }

    // Two stations on two lines, each with its own poll timer: one going silent leaves the
    // other's polls valid, and neither line carries the other's requests.
    void twoStationsPollIndependently()
    {
        SimServer second;
        QVERIFY2(startServer(second), qPrintable(second.errorString()));
        auto first = connected(*server);
        auto other = connected(second);
        QVERIFY(first && other);
        server->model().clearRequestLog();
        second.model().clearRequestLog();

        int validFirst = 0, failedFirst = 0, validOther = 0;
        connect(first.get(), &StationThread::polled, this,
                [&](quint64, const std::optional<StatusReply>& s) {
                    ++(s ? validFirst : failedFirst);
                });
        connect(other.get(), &StationThread::polled, this,
                [&](quint64, const std::optional<StatusReply>& s) {
                    if (s)
                        ++validOther;
                });
        first->setPolling(true, 20);
        other->setPolling(true, 20);
        QVERIFY(QTest::qWaitFor([&] { return validFirst >= 3 && validOther >= 3; }, 20000));

        server->model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        const int otherBefore = validOther;
        QVERIFY(QTest::qWaitFor([&] { return failedFirst >= 3; }, 20000));
        QVERIFY(QTest::qWaitFor([&] { return validOther >= otherBefore + 3; }, 20000));

        first->setPolling(false);
        other->setPolling(false);
        first.reset();
        other.reset();
        for (const QVector<QByteArray>& log :
             {server->model().requestLog(), second.model().requestLog()}) {
            QVERIFY(!log.isEmpty());
            for (int code : codes(log))
                QCOMPARE(code, int(Cmd::ReadStatus));
        }
    }

    // The diagnostics log of one exchange: station commands both ways, a poll only when it
    // fails, bytes that were no part of a reply; nothing at all with diagnostics off.
    void diagnosticsLogTexts_data()
    {
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<bool>("diagnostics");
        QTest::addColumn<QString>("expected"); // with diagnostics on; "*" ends a prefix
        QTest::newRow("command") << "command" << true
                                 << QStringLiteral(
                                        "\nЗапрос:  0x2A 0x00 0xB3\nОтвет:   0x2A 0x01 *");
        QTest::newRow("good poll") << "poll" << true << QString();
        QTest::newRow("silent poll")
            << "silence" << true
            << QStringLiteral("Ответ:   0x00 0x00 0x00\nОшибка: Сообщение неполное.\n");
        QTest::newRow("no port") << "closed" << true << QStringLiteral("Ошибка: Порт закрыт!!!\n");
        QTest::newRow("stray bytes ahead of a reply")
            << "late" << true << QStringLiteral("Пропущено перед ответом: 0x55 0xAA\n");
        for (const char* exchange : {"command", "silence", "closed", "late"})
            QTest::newRow(qPrintable(QStringLiteral("%1, diagnostics off").arg(exchange)))
                << exchange << false << QString();
    }

    void diagnosticsLogTexts()
    {
        QFETCH(QString, exchange);
        QFETCH(bool, diagnostics);
        QFETCH(QString, expected);
        auto station = connected(*server);
        QVERIFY(station);
        station->setDiagnostics(diagnostics);
        QString log;
        connect(station.get(), &StationThread::logText, this,
                [&log](const QString& text) { log += text; });
        auto readStatus = [&] {
            Result<std::optional<StatusReply>> status;
            station->readStatus(StationThread::Lane::Operator, status.done());
            return status.wait() && status.value->has_value();
        };
        if (exchange == QLatin1String("command")) {
            Result<std::optional<quint16>> slot;
            station->run<std::optional<quint16>>(
                StationThread::Lane::Operator,
                [](Station& s) -> std::optional<quint16> {
                    const std::optional<int> given = s.commands().newSlot();
                    return given ? std::optional<quint16>(quint16(*given)) : std::nullopt;
                },
                slot.done());
            QVERIFY(slot.wait());
            QVERIFY(slot.value->has_value());
        } else if (exchange == QLatin1String("poll")) {
            QVERIFY(readStatus());
        } else if (exchange == QLatin1String("silence")) {
            server->model().setFault(Fault::Silence);
            QVERIFY(!readStatus());
        } else if (exchange == QLatin1String("closed")) {
            station->closePort();
            QVERIFY(!readStatus());
        } else {
            server->model().setFault(Fault::Late);
            QVERIFY(readStatus()); // its stray bytes come ahead of the next reply
            QVERIFY(readStatus());
        }
        if (expected.endsWith(QLatin1Char('*')))
            QVERIFY2(log.startsWith(expected.chopped(1)), qPrintable(log));
        else
            QCOMPARE(log, expected);
    }

    // One transaction at a time: requests asked in a burst while the poll runs every
    // millisecond never share the line, so every reply is whole and answers its request.
    void oneTransactionAtATime()
    {
        auto station = connected(*server);
        QVERIFY(station);
        int invalid = 0;
        connect(station.get(), &StationThread::judged, this,
                [&invalid](const LinkVerdict& v, const LinkSupervision&) {
                    if (!v.valid())
                        ++invalid;
                });
        QSignalSpy polls(station.get(), &StationThread::polled);
        station->setPolling(true, 1);
        constexpr int kRequests = 40;
        int answered = 0;
        for (int k = 0; k < kRequests; ++k) {
            station->run<bool>(
                StationThread::Lane::Operator,
                [k](Station& s) {
                    return k % 2 ? s.commands().readStatus().has_value()
                                 : s.commands().readVariable(StationVar::ProfileList).has_value();
                },
                [&answered](const bool& ok) { answered += ok ? 1 : 0; });
        }
        QVERIFY(QTest::qWaitFor([&] { return station->pendingRequests() == 0 && polls.size() > 0; },
                                20000));
        station->setPolling(false);
        QCOMPARE(answered, kRequests);
        QCOMPARE(invalid, 0);
        QCOMPARE(server->model().malformedRequests(), 0);
    }

    // Closing lets the request the operator already asked go out on the line.
    void closingFinishesAskedRequests()
    {
        auto station = connected(*server);
        QVERIFY(station);
        station->setPolling(true, 20);
        station->runControl(true);
        station.reset();
        QVERIFY(server->model().isRunning());
    }
};

QTEST_GUILESS_MAIN(StationTest)
#include "tst_station.moc"
