/*
 * Runs a SimServer on a pseudo-terminal and talks to it through PosixLine, checking each reply the
 * way a client on the line would see it: its length, its framing and its content. Each test starts
 * its own server, opens the device path the server reports, and sends frames built by request().
 * The model behind the server is reached directly through server.model(), either to set faults,
 * profiles and the clock or to read its request log. The options passed to start() choose paced or
 * fast replies and a clock rate; with a rate of 0 the station clock stays still until advance() is
 * called.
 */
#include "posixline.h"
#include "simprofiles.h"
#include "simserver.h"

#include <QtTest>
#include <termios.h>

// The simulated station on a pseudo-terminal, driven with plain POSIX calls.
class SimServerTest : public QObject
{
    Q_OBJECT

private slots:
    void answersOverTheLine_data();
    void answersOverTheLine();
    void faultsOverTheLine_data();
    void faultsOverTheLine();
    void partialRequestIsDroppedAfterAPause();
    void badRequestIsIgnoredAndTheNextAnswered();
    void requestsInOneWriteAreAnsweredInOrder();
    void lineIsRawFromTheStart();
    void reopenedLineStartsClean();
    void stopLeavesADeadLine();
    void modelSharesNoListWithTheTest();
    void stoppedClockMovesOnlyWhenAdvanced();
    void fasterClockRunsTheProfile();
};

namespace
{

// Decodes a status reply from its raw bytes. The size is not checked here, because decodeStatus
// gets only the start of the buffer.
StatusReply statusOf(const QByteArray& reply)
{
    return decodeStatus(reinterpret_cast<const quint8*>(reply.constData()));
}

} // namespace

// Runs the same exchange with 9600-baud pacing and with fast replies, so the checks hold whether
// or not the server spaces out its bytes.
void SimServerTest::answersOverTheLine_data()
{
    QTest::addColumn<bool>("fast");
    QTest::newRow("9600-baud timing") << false;
    QTest::newRow("fast") << true;
}

void SimServerTest::answersOverTheLine()
{
    QFETCH(bool, fast);
    SimServer server;
    SimServerOptions options;
    options.fast = fast;
    QVERIFY2(server.start(options), qPrintable(server.errorString()));
    QVERIFY(server.devicePath().startsWith(QLatin1String("/dev/pts/")));
    PosixLine line(server.devicePath());
    QVERIFY(line.isOpen());

    // A freshly started model reports a bottom temperature of 25 in its 15-byte status reply.
    const QByteArray status = line.transact(request(0x00), 15, 2000);
    QCOMPARE(status.size(), 15);
    QVERIFY(replyValid(status));
    QCOMPARE(int(statusOf(status).bottomTemp), 25);

    // Byte 2 is the first payload byte of variable 3, which at power-up equals the number of
    // stored profiles.
    const QByteArray var3 = line.transact(request(0x10, word(3)), 5, 2000);
    QCOMPARE(var3.size(), 5);
    QCOMPARE(int(var3[2]), server.model().storedProfiles().size());

    // Asks for list entry 1. Byte 9 of the 11-byte reply is payload byte 7, which holds the slot
    // of the first stored profile.
    const QByteArray entry = line.transact(request(0x23, bytes({1})), 11, 2000);
    QCOMPARE(entry.size(), 11);
    QVERIFY(replyValid(entry));
    QCOMPARE(int(quint8(entry[9])), int(server.model().storedProfiles().first().slot));

    // Each of the three requests reached the model and was logged once.
    QCOMPARE(server.model().requestLog().size(), 3);
}

void SimServerTest::faultsOverTheLine_data()
{
    // size is everything read within 300 ms. extra and length still pass replyValid although their
    // size differs from the sound 15.
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("valid");
    QTest::newRow("silence") << int(Fault::Silence) << 0 << false;
    QTest::newRow("crc") << int(Fault::BadCrc) << 15 << false;
    QTest::newRow("short") << int(Fault::Short) << 3 << false;
    QTest::newRow("oversize") << int(Fault::Oversize) << 16 << false;
    QTest::newRow("extra") << int(Fault::Extra) << 17 << true;
    QTest::newRow("length") << int(Fault::Length) << 14 << true;
}

void SimServerTest::faultsOverTheLine()
{
    QFETCH(int, fault);
    QFETCH(int, size);
    QFETCH(bool, valid);
    SimServer server;
    QVERIFY(server.start({true, 0}));
    PosixLine line(server.devicePath());
    // The fault lasts for one reply only, so the second status request below must come back sound.
    server.model().setFault(Fault(fault), 1);

    // Take everything that arrives, not just the 15 bytes a client would expect.
    const QByteArray got = line.transact(request(0x00), 32, 300);
    QCOMPARE(got.size(), size);
    // Fewer than 3 bytes, as with silence, is no frame to check.
    if (size >= 3)
        QCOMPARE(replyValid(got), valid);

    const QByteArray next = line.transact(request(0x00), 15, 2000);
    QCOMPARE(next.size(), 15);
    QVERIFY(replyValid(next));
}

void SimServerTest::partialRequestIsDroppedAfterAPause()
{
    SimServer server;
    QVERIFY(server.start({true, 0}));
    PosixLine line(server.devicePath());
    QVERIFY(line.write(request(0x20, bytes({1})).left(2))); // code and len, then nothing
    // Three resync gaps of quiet let the server drop the half frame. Without that drop, the status
    // request's bytes would be taken as the rest of the 0x20 frame.
    QTest::qSleep(3 * SimServer::kResyncGapMs);
    const QByteArray status = line.transact(request(0x00), 15, 2000);
    QCOMPARE(status.size(), 15);
    // The reply echoes the status code, which shows the stale 0x20 frame was never answered.
    QCOMPARE(int(status[0]), 0x00);
    QVERIFY(replyValid(status));
}

void SimServerTest::badRequestIsIgnoredAndTheNextAnswered()
{
    SimServer server;
    QVERIFY(server.start({true, 0}));
    PosixLine line(server.devicePath());
    // A frame with no payload has its CRC at byte 2, so flipping a bit there spoils the first 0x2A
    // request. The second 0x2A request, sent in the same write, is intact.
    QByteArray bad = request(0x2A);
    bad[2] = char(bad[2] ^ 0x10);
    const QByteArray got = line.transact(bad + request(0x2A), 32, 300);
    // Only the good request is answered, with the 4-byte new-slot reply, yet both frames appear in
    // the log.
    QCOMPARE(got.size(), 4);
    QVERIFY(replyValid(got));
    QCOMPARE(server.model().requestLog().size(), 2);
}

void SimServerTest::requestsInOneWriteAreAnsweredInOrder()
{
    SimServer server;
    QVERIFY(server.start());
    PosixLine line(server.devicePath());
    // Two frames arrive in one write. The 15-byte status reply must come first, then the 5-byte
    // variable reply, 20 bytes in all.
    const QByteArray got = line.transact(request(0x00) + request(0x10, word(3)), 20, 2000);
    QCOMPARE(got.size(), 20);
    QVERIFY(replyValid(got.left(15)));
    QCOMPARE(int(got[15]), 0x10);
    QVERIFY(replyValid(got.mid(15)));
}

void SimServerTest::lineIsRawFromTheStart()
{
    SimServer server;
    QVERIFY(server.start({true, 0}));
    // The device is opened and closed directly, before any PosixLine exists, so termios shows the
    // line as the server set it up.
    const int fd = ::open(QFile::encodeName(server.devicePath()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    termios tio{};
    QCOMPARE(tcgetattr(fd, &tio), 0);
    ::close(fd);
    // With no echo, no canonical editing, no signal characters, no output processing, no CR-to-NL
    // mapping and no XON/XOFF, bytes such as 0x0A and 0x0D pass through unchanged.
    QVERIFY(!(tio.c_lflag & (ECHO | ICANON | ISIG)));
    QVERIFY(!(tio.c_oflag & OPOST));
    QVERIFY(!(tio.c_iflag & (ICRNL | IXON)));

    // A request the station ignores must not come back as an echo either.
    PosixLine line(server.devicePath());
    QVERIFY(line.transact(bytes({0x0A, 0x0D, 0x00}), 3, 200).isEmpty());
}

void SimServerTest::reopenedLineStartsClean()
{
    SimServer server;
    QVERIFY(server.start()); // real timing: the reply is still on its way when the client goes
    {
        // This client writes a status request and closes at once, while the paced reply is still
        // being sent.
        PosixLine first(server.devicePath());
        QVERIFY(first.write(request(0x00)));
    }
    // The pause lets the server finish or abandon that reply before the second client opens.
    QTest::qSleep(200);
    PosixLine second(server.devicePath());
    QVERIFY(second.isOpen());
    // No byte of the first client's reply may still be waiting, or it would shift every later
    // reply.
    QCOMPARE(second.read(1, 200), QByteArray());
    const QByteArray status = second.transact(request(0x00), 15, 2000);
    QCOMPARE(status.size(), 15);
    QVERIFY(replyValid(status));
}

void SimServerTest::stopLeavesADeadLine()
{
    SimServer server;
    QVERIFY(server.start({true, 0}));
    PosixLine line(server.devicePath());
    QCOMPARE(line.transact(request(0x00), 15, 2000).size(), 15);
    // After stop() the pseudo-terminal is gone: writes fail and reads return nothing within the
    // timeout.
    server.stop();
    QVERIFY(!server.isRunning());
    QVERIFY(!line.write(request(0x00)));
    QVERIFY(line.read(15, 2000).isEmpty());
}

void SimServerTest::modelSharesNoListWithTheTest()
{
    // A list the test hands to the model or reads from it is the test's own: the server thread
    // then deletes from its list in place, which must not race what the test read (the
    // ThreadSanitizer run checks it).
    SimServer server;
    QVERIFY(server.start({true, 0}));
    PosixLine line(server.devicePath());
    quint8 slot = 0;
    {
        // Appended rather than listed: GCC 12 misreads QVector's initializer-list copy here.
        QVector<StationProfile> given;
        // Uses slots 1, 4 and 9. The last is deleted first, then the new last, slot 4, which
        // leaves only slot 1.
        given << named(1, "A") << named(4, "B") << named(9, "C");
        server.model().setStoredProfiles(given);
        // The slot is copied out inside the block, so the test's vector is gone before the server
        // thread edits its own list.
        slot = given.constLast().slot;
    }
    QCOMPARE(line.transact(request(0x2B, bytes({slot})), 3, 2000).size(), 3);
    int count = 0;
    {
        const QVector<StationProfile> seen = server.model().storedProfiles();
        count = seen.size();
        slot = seen.constLast().slot;
    }
    QCOMPARE(count, 2);
    QCOMPARE(int(slot), 4);
    QCOMPARE(line.transact(request(0x2B, bytes({slot})), 3, 2000).size(), 3);
    QCOMPARE(server.model().storedProfiles().size(), 1);
    QCOMPARE(int(server.model().storedProfiles().constFirst().slot), 1);
}

void SimServerTest::stoppedClockMovesOnlyWhenAdvanced()
{
    SimServer server;
    QVERIFY(server.start({true, 0}));
    PosixLine line(server.devicePath());
    // Starts a run. With the clock stopped, 300 ms of real time must leave the time word at 0.
    QCOMPARE(line.transact(request(0x01, bytes({1})), 3, 2000).size(), 3);
    QTest::qSleep(300);
    QCOMPARE(int(statusOf(line.transact(request(0x00), 15, 2000)).timeWord), 0);
    // Only advance() moves a stopped clock. After advance(1000) the time word reads 2.
    server.model().advance(1000);
    QCOMPARE(int(statusOf(line.transact(request(0x00), 15, 2000)).timeWord), 2);
}

void SimServerTest::fasterClockRunsTheProfile()
{
    SimServer server;
    // Uses paced replies but a clock rate of 100, so two 20-unit steps end far inside the 30 s
    // timeout.
    QVERIFY(server.start({false, 100}));
    PosixLine line(server.devicePath());
    ProfileData d;
    d.stepCount = 2;
    d.steps[0].duration = 20;
    d.steps[1].duration = 20;
    server.model().setWorkingProfile(stationProfileOf(0, QStringLiteral("x"), d));
    QCOMPARE(line.transact(request(0x01, bytes({1})), 3, 2000).size(), 3);
    // 40 s of station time pass in well under a second of ours; allow far more.
    QTRY_VERIFY_WITH_TIMEOUT(statusOf(line.transact(request(0x00), 15, 2000)).currentStep() == 2,
                             30000);
    // Once the last step ends, the run stops and the status bits fall to 0.
    QTRY_VERIFY_WITH_TIMEOUT(statusOf(line.transact(request(0x00), 15, 2000)).statusBits == 0,
                             30000);
}

QTEST_GUILESS_MAIN(SimServerTest)
#include "tst_simserver.moc"
