// The verdict on a reply that tells the operator why the link went.
#include "link/frame.h"
#include "link/linkfault.h"

#include <QTest>

// Registers LinkFault with the meta-type system so it can be a column type for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(LinkFault)

class LinkFaultTest : public QObject
{
    Q_OBJECT

private slots:
    void classify_data()
    {
        QTest::addColumn<int>("received");
        QTest::addColumn<QByteArray>("reply"); // without its CRC; one is appended when valid
        QTest::addColumn<bool>("goodCrc");
        QTest::addColumn<LinkFault>("fault");
        // Frames are given without their CRC: a two-byte one and a ten-byte one, so with the CRC
        // they are 3 and 11 bytes long.
        const QByteArray empty("\x18\x00", 2);
        const QByteArray block("\x20\x08\x01\x02\x03\x04\x05\x06\x07\x08", 10);
        QTest::newRow("no port") << -1 << empty << true << LinkFault::PortClosed;
        QTest::newRow("silence") << 0 << QByteArray() << true << LinkFault::NoAnswer;
        QTest::newRow("two bytes") << 2 << empty << true << LinkFault::Incomplete;
        QTest::newRow("cut block") << 7 << block << true << LinkFault::Incomplete;
        QTest::newRow("bad crc") << 3 << empty << false << LinkFault::Checksum;
        QTest::newRow("bad block crc") << 11 << block << false << LinkFault::Checksum;
        QTest::newRow("valid") << 3 << empty << true << LinkFault::None;
        QTest::newRow("valid block") << 11 << block << true << LinkFault::None;
        // Fifteen bytes with a correct CRC after them make 16 received, yet the expected verdict
        // is still a checksum fault.
        QTest::newRow("oversize") << 16 << QByteArray("\x20\x0d", 2) + QByteArray(13, '\x01')
                                  << true << LinkFault::Checksum;
    }
    void classify()
    {
        QFETCH(int, received);
        QFETCH(QByteArray, reply);
        QFETCH(bool, goodCrc);
        QFETCH(LinkFault, fault);
        quint8 buf[kFrameBufSize] = {};
        std::copy(reply.begin(), reply.end(), buf);
        // A CRC goes only after replies of two or more bytes, just past them; XOR with 0x5A makes
        // it wrong for the bad-CRC rows.
        if (reply.size() >= 2) {
            const quint8 crc = crc8(buf, quint8(reply.size()));
            buf[reply.size()] = goodCrc ? crc : quint8(crc ^ 0x5A);
        }
        QCOMPARE(classifyReply(received, buf), fault);
        // Every fault but None must come with a text for the operator, and None with none.
        QCOMPARE(linkFaultText(fault).isEmpty(), fault == LinkFault::None);
    }
};

QTEST_GUILESS_MAIN(LinkFaultTest)
#include "tst_linkfault.moc"
