// The station's commands as typed calls: the bytes each one puts on the line and the reply
// length it waits for, what it takes from the reply, and the profile read's two ways with a
// step that does not arrive. Over the simulated station through the real serial layer.
#include "link/frame.h"
#include "link/portnames.h"
#include "link/serialline.h"
#include "simfixture.h"
#include "simprofiles.h"
#include "station/stationcommands.h"
#include "testbytes.h"

#include <QtTest>

#include <memory>

namespace
{

// Which StationCommands call requestBytes makes; the data rows carry it as an int column and
// requestBytes casts it back.
enum Call {
    ReadStatus,
    Start,
    Stop,
    ReadVariable,
    WriteVariable,
    ReadListEntry,
    SelectStored,
    ReadBlock,
    WriteBlock,
    NewSlot,
    Store,
    Remove,
};

} // namespace

// One StationCommands object talks to the simulated station over a real SerialLine. Its send
// callback records what each transaction waited for and can leave one chosen transaction
// unanswered, while the model's log shows what was sent.
class StationCommandsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimFixture> fx;
    SerialLine line;
    // Handed to StationCommands for its frames; the callback passes it to transact, then reads its
    // length byte and runs frameCheck on it.
    quint8 frameBuf[kFrameBufSize] = {};
    QVector<int> replyLengths; // what each transaction waited for
    // 0 never matches, because replyLengths already holds at least one entry when it is compared.
    int failAt = 0;            // the transaction (1-based) the station leaves unanswered

    // Appends before comparing, so failAt 1 silences the first transaction and failAt 3 the third.
    // expectedLength is only recorded. The bytes sent are buf[1] + 3: command, length byte, buf[1]
    // payload bytes and one closing byte, as in the 12-byte step write whose length byte is 9.
    StationCommands station{frameBuf, [this](quint8* buf, int expectedLength) {
                                replyLengths.append(expectedLength);
                                if (replyLengths.size() == failAt)
                                    fx->model().setFault(Fault::Silence);
                                const int received = line.transact(buf, buf[1] + 3);
                                // Counts as answered only when frameCheck accepts the buffer and
                                // at least three bytes came back, and at least buf[1] + 3, taking
                                // the length byte as it stands in buf after transact.
                                return received >= 3 && received >= buf[1] + 3 && frameCheck(buf);
                            }};

    // Every frame the simulated station received since the fixture was made, in order.
    QVector<QByteArray> requests() const { return fx->model().requestLog(); }

    // The block numbers of the 0x20 requests, in order.
    QVector<int> blocksRead() const
    {
        QVector<int> blocks;
        for (const QByteArray& request : requests()) {
            // Byte 0 is the command, byte 1 the length and byte 2 the block number.
            if (quint8(request.at(0)) == Cmd::ReadBlock)
                blocks.append(quint8(request.at(2)));
        }
        return blocks;
    }

private slots:
    void init()
    {
        // A new fixture per test, so stored profiles, faults and the request log never carry over.
        fx = std::make_unique<SimFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
        QVERIFY(line.open(comDevicePath(QStringLiteral("COM1"))));
        // The callback's record and silence point live on the test object and outlive the fixture,
        // so they are reset by hand.
        replyLengths.clear();
        failAt = 0;
    }

    void cleanup()
    {
        // The port is closed before the fixture behind its device is destroyed.
        line.close();
        fx.reset();
    }

    // Each row gives the call, its argument, the only frame it may send and the reply length it
    // must wait for; the 0x1234 row puts 0x34 before 0x12.
    void requestBytes_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("arg");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("replyLength");
        QTest::newRow("status") << int(ReadStatus) << 0 << bytes({0x00, 0x00, 0x81}) << 15;
        QTest::newRow("start") << int(Start) << 0 << bytes({0x01, 0x01, 0x01, 0xC8}) << 3;
        QTest::newRow("stop") << int(Stop) << 0 << bytes({0x01, 0x01, 0x00, 0xF9}) << 3;
        QTest::newRow("variable 3")
            << int(ReadVariable) << 3 << bytes({0x10, 0x02, 0x03, 0x00, 0x4E}) << 5;
        QTest::newRow("variable 13")
            << int(ReadVariable) << 13 << bytes({0x10, 0x02, 0x0D, 0x00, 0x23}) << 5;
        QTest::newRow("variable 0x1234, high byte second")
            << int(ReadVariable) << 0x1234 << bytes({0x10, 0x02, 0x34, 0x12, 0x73}) << 5;
        QTest::newRow("variable 3 = 0")
            << int(WriteVariable) << 3 << bytes({0x18, 0x04, 0x03, 0x00, 0x00, 0x00, 0xB6}) << 3;
        QTest::newRow("list entry 1")
            << int(ReadListEntry) << 1 << bytes({0x23, 0x01, 0x01, 0x3D}) << 11;
        QTest::newRow("list entry 50")
            << int(ReadListEntry) << 50 << bytes({0x23, 0x01, 0x32, 0xAB}) << 11;
        QTest::newRow("select slot 7")
            << int(SelectStored) << 7 << bytes({0x21, 0x01, 0x07, 0x17}) << 11;
        QTest::newRow("read header")
            << int(ReadBlock) << 0 << bytes({0x20, 0x01, 0x00, 0xC6}) << 11;
        QTest::newRow("read step 15")
            << int(ReadBlock) << 15 << bytes({0x20, 0x01, 0x0F, 0xE8}) << 11;
        // Step 2: top BoardTemp 300 at rate 15, bottom Off, 500 s, signal 3, fan 1.
        QTest::newRow("write step 2")
            << int(WriteBlock) << 2
            << bytes({0x28, 0x09, 0x02, 0x50, 0x2C, 0x3D, 0x00, 0x00, 0xF4, 0x01, 0x31, 0x55}) << 3;
        QTest::newRow("new slot") << int(NewSlot) << 0 << bytes({0x2A, 0x00, 0xB3}) << 4;
        QTest::newRow("store slot 7") << int(Store) << 7 << bytes({0x29, 0x01, 0x07, 0x45}) << 3;
        QTest::newRow("delete slot 7") << int(Remove) << 7 << bytes({0x2B, 0x01, 0x07, 0xC9}) << 3;
    }

    // Each call must be answered after exactly one request and one recorded reply length, so none
    // of them retries or sends a follow-up frame.
    void requestBytes()
    {
        QFETCH(int, call);
        QFETCH(int, arg);
        QFETCH(QByteArray, request);
        QFETCH(int, replyLength);

        bool answered = false;
        switch (Call(call)) {
        case ReadStatus:
            answered = station.readStatus().has_value();
            break;
        case Start:
            answered = station.runControl(true);
            break;
        case Stop:
            answered = station.runControl(false);
            break;
        case ReadVariable:
            answered = station.readVariable(quint16(arg)).has_value();
            break;
        case WriteVariable:
            answered = station.writeVariable(quint16(arg), 0);
            break;
        case ReadListEntry:
            answered = station.readListEntry(arg).has_value();
            break;
        case SelectStored:
            answered = station.selectStored(arg);
            break;
        case ReadBlock:
            answered = station.readBlock(arg).has_value();
            break;
        case WriteBlock:
            // The eight bytes the "write step 2" row expects after the block number.
            answered = station.writeBlock(arg, {0x50, 0x2C, 0x3D, 0x00, 0x00, 0xF4, 0x01, 0x31});
            break;
        case NewSlot:
            answered = station.newSlot().has_value();
            break;
        case Store:
            answered = station.store(arg);
            break;
        case Remove:
            answered = station.remove(arg);
            break;
        }

        QVERIFY(answered);
        QCOMPARE(requests(), QVector<QByteArray>{request});
        QCOMPARE(replyLengths, QVector<int>{replyLength});
    }

    // What the calls take from the replies: the list entry's three fields, the variable as a
    // little-endian number, the status fields.
    void repliesDecoded()
    {
        ProfileData data = threeTimedSteps();
        // One stored profile in slot 9, named AB, with three steps; the list entry read must
        // return exactly these three values.
        fx->model().setStoredProfiles({stationProfileOf(9, QStringLiteral("AB"), data)});
        fx->model().setListState(1);
        // Variable 13 is set directly, so its read tests only how the two reply bytes are joined.
        fx->model().setVariable(13, 0x0201);
        StatusOverride status;
        status.boardTemp = 300;
        status.statusBits = 0x43;
        status.timeWord = 240;
        fx->model().setStatusOverride(status);

        const std::optional<StationListEntry> entry = station.readListEntry(1);
        QVERIFY(entry);
        QCOMPARE(entry->stepCount, 3);
        QCOMPARE(entry->name, QStringLiteral("AB"));
        QCOMPARE(entry->slot, 9);

        // One profile, list state 1.
        QCOMPARE(int(station.readVariable(3).value_or(0)), 0x0101);
        // Getting 0x0201 back means the low byte arrives first.
        QCOMPARE(int(station.readVariable(13).value_or(0)), 0x0201);

        // boardTemp comes back as overridden, while StatusReply derives currentStep and runSeconds
        // from statusBits 0x43 and timeWord 240.
        const std::optional<StatusReply> reply = station.readStatus();
        QVERIFY(reply);
        QCOMPARE(int(reply->boardTemp), 300);
        QCOMPARE(reply->currentStep(), 3);
        QCOMPARE(reply->runSeconds(), 120);
    }

    // failAt counts transactions: 1 is the header block, and 3 is step 2, after the header and
    // step 1. headerCount overwrites the header's first byte, which is the step count the read
    // uses. skip picks FailedStep::Skipped over EndsRead.
    void profileRead_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<int>("headerCount");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QVector<int>>("blocks");
        QTest::addColumn<int>("stepCount");
        QTest::addColumn<bool>("named");

        const QVector<int> all{0, 1, 2, 3};
        QTest::newRow("whole, ends") << 0 << false << 3 << true << all << 3 << true;
        QTest::newRow("whole, skips") << 0 << true << 3 << true << all << 3 << true;
        // Ending stops after the silent block 2; stepCount 1 counts only step 1.
        QTest::newRow("step 2 lost, ends")
            << 3 << false << 3 << false << QVector<int>{0, 1, 2} << 1 << true;
        // Skipping goes on to step 3 and keeps the header's count, yet still reports failure.
        QTest::newRow("step 2 lost, skips") << 3 << true << 3 << false << all << 3 << true;
        // Without the header there is no name and no count, in either mode.
        QTest::newRow("header lost, ends")
            << 1 << false << 3 << false << QVector<int>{0} << 0 << false;
        QTest::newRow("header lost, skips")
            << 1 << true << 3 << false << QVector<int>{0} << 0 << false;
        // A count of 16 is refused after the header, which still supplies the name, and no step is
        // requested.
        QTest::newRow("16 steps, ends")
            << 0 << false << 16 << false << QVector<int>{0} << 0 << true;
        QTest::newRow("16 steps, skips")
            << 0 << true << 16 << false << QVector<int>{0} << 0 << true;
    }

    void profileRead()
    {
        QFETCH(int, failAt);
        QFETCH(bool, skip);
        QFETCH(int, headerCount);
        QFETCH(bool, result);
        QFETCH(QVector<int>, blocks);
        QFETCH(int, stepCount);
        QFETCH(bool, named);

        StationProfile working = stationProfileOf(4, QStringLiteral("PB"), threeTimedSteps());
        // The read takes its step count from this byte.
        working.header[0] = quint8(headerCount);
        fx->model().setWorkingProfile(working);
        // this-> is needed because the fetched local shadows the member.
        this->failAt = failAt;

        ProfileData profile;
        // Finding 999 rather than 20 later shows that the skipped step left the caller's value in
        // place.
        profile.steps[1].duration = 999; // what a skipped step keeps
        QStringList names;
        QVector<QPoint> progress; // (k, n) before each step went on the line
        const bool read = station.readProfile(
            profile, skip ? FailedStep::Skipped : FailedStep::EndsRead,
            [&names](const QString& name) { names.append(name); },
            [&progress](int k, int n) { progress.append(QPoint(k, n)); });

        QCOMPARE(read, result);
        QCOMPARE(blocksRead(), blocks);
        QVector<QPoint> stepsAnnounced;
        // Expected progress is one (block, headerCount) pair per step block requested, a silent
        // one included, and none for the header; e.g. blocks {0, 1, 2} give (1, 3), (2, 3).
        for (int block : blocks.mid(1))
            stepsAnnounced.append(QPoint(block, headerCount));
        QCOMPARE(progress, stepsAnnounced);
        QCOMPARE(int(profile.stepCount), stepCount);
        QCOMPARE(names, named ? QStringList{QStringLiteral("PB")} : QStringList());
        // threeTimedSteps has durations 10, 20 and 30; only the cases that keep three steps check
        // them.
        if (stepCount == 3) {
            QCOMPARE(int(profile.steps[0].duration), 10);
            // Only "step 2 lost, skips" reaches here with failAt 3.
            QCOMPARE(int(profile.steps[1].duration), failAt == 3 ? 999 : 20);
            QCOMPARE(int(profile.steps[2].duration), 30);
        }
    }

    // Header block with count, name and check code, then the steps; the first block the
    // station does not take ends the write.
    void profileWrite_data()
    {
        // failAt again counts transactions: 1 is the header block, 2 is step 1.
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("frames");
        QTest::newRow("all taken") << 0 << true << 4;
        QTest::newRow("header lost") << 1 << false << 1;
        // With step 1 unanswered, only the header and step 1 are sent; steps 2 and 3 never are.
        QTest::newRow("step 1 lost") << 2 << false << 2;
    }

    void profileWrite()
    {
        QFETCH(int, failAt);
        QFETCH(bool, result);
        QFETCH(int, frames);
        this->failAt = failAt;

        ProfileData profile = threeTimedSteps();
        QVector<QPoint> progress; // (k, n) before each step went on the line
        // The name goes as six bytes padded with zeros, and 0x5C is the value that must follow it
        // in the header frame.
        QCOMPARE(station.writeProfile(profile, QByteArray("AB\0\0\0\0", 6), 0x5C,
                                      [&progress](int k, int n) { progress.append(QPoint(k, n)); }),
                 result);

        const QVector<QByteArray> sent = requests();
        QCOMPARE(sent.size(), frames);
        // Header frame: block 0, step count 3, the six name bytes, 0x5C, then the closing byte.
        QCOMPARE(sent.at(0),
                 bytes({0x28, 0x09, 0x00, 0x03, 0x41, 0x42, 0x00, 0x00, 0x00, 0x00, 0x5C, 0x06}));
        // Each later frame is a block write numbered by its position, so steps go in order with
        // none repeated.
        for (int k = 1; k < frames; ++k) {
            QCOMPARE(int(quint8(sent.at(k).at(0))), int(Cmd::WriteBlock));
            QCOMPARE(int(quint8(sent.at(k).at(2))), k);
        }
        // Every block write, the header included, waits for a 3-byte reply.
        QCOMPARE(replyLengths, QVector<int>(frames, 3));
        QVector<QPoint> stepsAnnounced;
        // (k, 3) is announced before each step block sent, the unanswered one included.
        for (int k = 1; k < frames; ++k)
            stepsAnnounced.append(QPoint(k, 3));
        QCOMPARE(progress, stepsAnnounced);
    }
};

// QTEST_MAIN builds main, which runs the private slots with init before and cleanup after each.
QTEST_MAIN(StationCommandsTest)
#include "tst_stationcommands.moc"
