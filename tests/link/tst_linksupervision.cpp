// Link supervision as sequences of replies and poll ticks, and the kind of each reply it judges.
#include "link/frame.h"
#include "link/linksupervision.h"
#include "testbytes.h"

#include <QtTest>
#include <algorithm>

// Drives LinkSupervision directly: judging raw reply buffers, and judging bare verdicts in
// scripted orders of replies, ticks and stops.
class LinkSupervisionTest : public QObject
{
    Q_OBJECT

private slots:
    void classify_data()
    {
        QTest::addColumn<int>("received");
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("reply");
        QTest::addColumn<int>("fault");

        // Each frame ends in its CRC byte; classify reads byte 1 as the payload length, so these
        // frames are 3 and 4 bytes long.
        const QByteArray empty = bytes({0x01, 0x00, 0x75});
        const QByteArray newSlot = bytes({0x2A, 0x01, 0x05, 0xED});
        // A length of 13, then 13 zero bytes and a CRC: 16 bytes in all.
        QByteArray len13 = bytes({0x00, 0x0D});
        len13.append(13, '\0');
        len13.append(char(0xC2));

        QTest::newRow("no port") << -1 << empty << int(ReplyVerdict::NoPort)
                                 << int(LinkFault::PortClosed);
        // No bytes and two bytes are both a short reply, but the fault tells silence (NoAnswer)
        // from a partial frame (Incomplete).
        QTest::newRow("nothing") << 0 << empty << int(ReplyVerdict::Short)
                                 << int(LinkFault::NoAnswer);
        QTest::newRow("2 bytes") << 2 << empty << int(ReplyVerdict::Short)
                                 << int(LinkFault::Incomplete);
        QTest::newRow("empty payload")
            << 3 << empty << int(ReplyVerdict::Valid) << int(LinkFault::None);
        QTest::newRow("one byte") << 4 << newSlot << int(ReplyVerdict::Valid)
                                  << int(LinkFault::None);
        // Bytes past the frame's length do not spoil it: 6 received for a 4-byte frame is still
        // valid.
        QTest::newRow("stray bytes after")
            << 6 << newSlot << int(ReplyVerdict::Valid) << int(LinkFault::None);
        QTest::newRow("crc damaged") << 4 << bytes({0x2A, 0x01, 0x05, 0xEC})
                                     << int(ReplyVerdict::BadChecksum) << int(LinkFault::Checksum);
        // The missing byte is still in the buffer from the previous reply.
        QTest::newRow("cut after 3 bytes")
            << 3 << newSlot << int(ReplyVerdict::BadChecksum) << int(LinkFault::Incomplete);
        // Even with a CRC that matches, a length of 13 is expected to be judged a checksum fault.
        QTest::newRow("len 13 that checks out")
            << 16 << len13 << int(ReplyVerdict::BadChecksum) << int(LinkFault::Checksum);
    }

    void classify()
    {
        QFETCH(int, received);
        QFETCH(QByteArray, buffer);
        QFETCH(int, reply);
        QFETCH(int, fault);
        quint8 buf[kFrameBufSize] = {};
        std::copy(buffer.cbegin(), buffer.cend(), buf);
        // A fresh supervision for each row, so no earlier replies affect the verdict.
        LinkSupervision supervision;
        // Asked as a request of the frame's own length, so only the bytes decide.
        const LinkVerdict verdict =
            supervision.judge(buf, received, qMin(int(buf[1]), kMaxReplyPayload) + 3);
        QCOMPARE(int(verdict.reply), reply);
        QCOMPARE(int(verdict.fault), fault);
    }

    // Events: T a poll tick, S the timer stopped; replies: v valid, c checksum error,
    // i incomplete, p port closed. Each reply gives R (restore), F (fall back) or '.'.
    void sequences_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("verdicts");
        QTest::addColumn<int>("linkUp");
        QTest::addColumn<int>("linkFailCount");
        QTest::addColumn<int>("tickCount");

        // The first valid reply gives nothing; after a tick the next valid reply restores, and a
        // third adds nothing more.
        QTest::newRow("start: second poll restores") << "vTvTvT"
                                                     << ".R." << 1 << 0 << 3;
        QTest::newRow("first reply fails") << "i"
                                           << "F" << 0 << 1 << 0;
        // Only the first of ten failures falls back; the other nine, each after a tick, give
        // nothing, and the fail count stays 1.
        QTest::newRow("ten failures fall back once")
            << "vTvT" + QString("iT").repeated(10) << ".RF........." << 0 << 1 << 1;
        QTest::newRow("every kind of failure, once") << "vTvTcipTi"
                                                     << ".RF..." << 0 << 1 << 0;
        QTest::newRow("recovery at tick 1") << "vTvTiTvTvT"
                                            << ".RFR." << 1 << 0 << 3;
        // After a failure a tick must pass before a valid reply restores; here the reply right
        // after the tick restores and the next adds nothing.
        QTest::newRow("operator's command restores at once") << "vTvTiTvv"
                                                             << ".RFR." << 1 << 0 << 1;
        QTest::newRow("restore once per tick") << "vTvvvTv"
                                               << ".R..." << 1 << 0 << 2;
        // A valid reply straight after the checksum failure gives nothing; only the one after the
        // following tick restores.
        QTest::newRow("failed command between ticks waits a tick") << "vTvTcvTvTv"
                                                                   << ".RF.R." << 1 << 0 << 2;
        QTest::newRow("a failure in the tick allows a second restore") << "vTvcTv"
                                                                       << ".RFR" << 1 << 0 << 1;
        // After the stop, the next valid reply does not restore; only the one after a later tick
        // does.
        QTest::newRow("stop forgets the outage") << "vTvTiSvTv"
                                                 << ".RF.R" << 1 << 0 << 1;
        QTest::newRow("stop keeps linkUp") << "vTvS"
                                           << ".R" << 1 << 0 << 0;
    }

    void sequences()
    {
        QFETCH(QString, events);
        QFETCH(QString, verdicts);
        QFETCH(int, linkUp);
        QFETCH(int, linkFailCount);
        QFETCH(int, tickCount);

        LinkSupervision supervision;
        QString seen;
        for (QChar event : events) {
            ReplyVerdict reply = ReplyVerdict::Valid;
            switch (event.toLatin1()) {
            // Ticks and stops are not replies: they change the supervision's state but add no
            // character to the seen verdicts.
            case 'T':
                supervision.tick();
                continue;
            case 'S':
                supervision.stop();
                continue;
            case 'v':
                reply = ReplyVerdict::Valid;
                break;
            case 'c':
                reply = ReplyVerdict::BadChecksum;
                break;
            case 'i':
                reply = ReplyVerdict::Short;
                break;
            case 'p':
                reply = ReplyVerdict::NoPort;
                break;
            default:
                // An unknown letter fails the row rather than being judged as a valid reply.
                QFAIL("unknown event");
            }
            const LinkVerdict verdict = supervision.judge(reply);
            // Whatever the link's state, a verdict is valid exactly when the reply was, and it
            // never both restores and falls back.
            QCOMPARE(verdict.valid(), reply == ReplyVerdict::Valid);
            QVERIFY(!(verdict.restore && verdict.fallBack));
            seen += verdict.restore ? 'R' : verdict.fallBack ? 'F' : '.';
        }
        QCOMPARE(seen, verdicts);
        // The public counters are checked after the whole sequence, not after each reply.
        QCOMPARE(supervision.linkUp, linkUp);
        QCOMPARE(supervision.linkFailCount, linkFailCount);
        QCOMPARE(supervision.tickCount, tickCount);
    }

    // What goes with the station: all of it without a port or a frame, less on a bad checksum.
    void stationGone()
    {
        // A default verdict with only its reply set; a short reply counts as gone like a missing
        // port, a checksum error does not.
        LinkVerdict verdict;
        verdict.reply = ReplyVerdict::NoPort;
        QVERIFY(verdict.stationGone());
        verdict.reply = ReplyVerdict::Short;
        QVERIFY(verdict.stationGone());
        verdict.reply = ReplyVerdict::BadChecksum;
        QVERIFY(!verdict.stationGone());
    }
};

QTEST_MAIN(LinkSupervisionTest)
#include "tst_linksupervision.moc"
