#include "link/frame.h"
#include "testbytes.h"

#include <QtTest>

Q_DECLARE_METATYPE(QByteArray)

namespace
{

// A 32-byte frame buffer holding the given bytes, the rest zero.
QVector<quint8> buffer(const QByteArray& content)
{
    QVector<quint8> buf(kFrameBufSize, 0);
    for (int i = 0; i < content.size() && i < kFrameBufSize; ++i)
        buf[i] = quint8(content[i]);
    return buf;
}

} // namespace

class FrameTest : public QObject
{
    Q_OBJECT

private slots:
    void crcCheckValue()
    {
        const char digits[] = "123456789";
        QCOMPARE(crc8(reinterpret_cast<const quint8*>(digits), 9), quint8(0xF7));
    }

    void crcOfNothing()
    {
        const quint8 any = 0x55;
        QCOMPARE(crc8(&any, 0), quint8(0xFF));
    }

    void build_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("status request") << 0x00 << QByteArray() << bytes({0x00, 0x00, 0x81});
        QTest::newRow("read block 0") << 0x20 << bytes({0x00}) << bytes({0x20, 0x01, 0x00, 0xC6});
        QTest::newRow("read block 1") << 0x20 << bytes({0x01}) << bytes({0x20, 0x01, 0x01, 0xF7});
        QTest::newRow("read var 13")
            << 0x10 << bytes({0x0D, 0x00}) << bytes({0x10, 0x02, 0x0D, 0x00, 0x23});
        QTest::newRow("read var 3")
            << 0x10 << bytes({0x03, 0x00}) << bytes({0x10, 0x02, 0x03, 0x00, 0x4E});
        QTest::newRow("start") << 0x01 << bytes({0x01}) << bytes({0x01, 0x01, 0x01, 0xC8});
        QTest::newRow("new slot") << 0x2A << QByteArray() << bytes({0x2A, 0x00, 0xB3});
    }

    // Every built frame has the expected bytes and passes the reply check.
    void build()
    {
        QFETCH(int, cmd);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, expected);
        QVector<quint8> buf = buffer(QByteArray(2, '\0') + payload);
        QVERIFY(frameBuild(buf.data(), quint8(cmd), quint8(payload.size())));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf.constData()), expected.size()),
                 expected);
        QVERIFY(frameCheck(buf.constData()));
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("valid");
        QTest::newRow("status request") << bytes({0x00, 0x00, 0x81}) << true;
        QTest::newRow("wrong crc") << bytes({0x00, 0x00, 0x82}) << false;
        QTest::newRow("other command byte") << bytes({0x2A, 0x00, 0xB3}) << true;
        QTest::newRow("trailing bytes") << bytes({0x20, 0x01, 0x00, 0xC6, 0x55, 0xAA}) << true;
        QTest::newRow("payload altered") << bytes({0x20, 0x01, 0x02, 0xC6}) << false;
        QTest::newRow("all zero") << QByteArray() << false;
    }

    void check()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, valid);
        QCOMPARE(frameCheck(buffer(frame).constData()), valid);
    }

    // A len above 12 is refused before the CRC is looked at, even when the residue is 0.
    void lenAboveTwelveRefused()
    {
        QVector<quint8> buf(kFrameBufSize, 0);
        for (int i = 0; i < 13; ++i)
            buf[2 + i] = quint8(i * 7 + 1);
        frameBuild(buf.data(), 0x00, 13);
        QCOMPARE(crc8(buf.constData(), 16), quint8(0));
        QVERIFY(!frameCheck(buf.constData()));
    }

    void dump_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("text");
        QTest::newRow("status request")
            << bytes({0x00, 0x00, 0x81}) << QStringLiteral(" 0x00 0x00 0x81\n");
        QTest::newRow("one and two digits")
            << bytes({0x20, 0x01, 0x0A, 0xC6}) << QStringLiteral(" 0x20 0x01 0x0A 0xC6\n");
        QTest::newRow("upper-case digits")
            << bytes({0xAB, 0x00, 0xFF}) << QStringLiteral(" 0xAB 0x00 0xFF\n");
    }

    void dump()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, text);
        QCOMPARE(frameDump(buffer(frame).constData()), text);
    }

    void dumpItemCount_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("items");
        QTest::newRow("empty payload") << 0 << 3;
        QTest::newRow("status reply") << 12 << 15;
        QTest::newRow("largest within buffer") << 29 << 32;
        QTest::newRow("garbled len") << 200 << 32;
        QTest::newRow("len 255") << 255 << 32;
    }

    // The dump never reaches past the 32-byte buffer.
    void dumpItemCount()
    {
        QFETCH(int, len);
        QFETCH(int, items);
        QVector<quint8> buf(kFrameBufSize, 0x0A);
        buf[1] = quint8(len);
        const QString text = frameDump(buf.constData());
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        QCOMPARE(text.count(QStringLiteral(" 0x")), items);
        QCOMPARE(text.size(), items * 5 + 1);
    }

    // What the exchange makes of the bytes a transfer received. The reply's command byte is the
    // station's own and is never compared with the request's; only a reply too short to hold
    // what the command reads fails for its length. The buffer holds the whole content,
    // `received` says how much of it arrived now.
    void replyVerdict_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<int>("spare");
        const QByteArray var3 = bytes({0x10, 0x02, 0x03, 0x00, 0x4E});
        const int noPort = int(ReplyVerdict::NoPort), shortReply = int(ReplyVerdict::Short),
                  valid = int(ReplyVerdict::Valid), bad = int(ReplyVerdict::BadChecksum),
                  length = int(ReplyVerdict::WrongLength);
        QTest::newRow("no port") << var3 << -1 << 5 << noPort << 0;
        QTest::newRow("nothing") << QByteArray() << 0 << 5 << shortReply << 0;
        QTest::newRow("two bytes") << var3 << 2 << 5 << shortReply << 0;
        QTest::newRow("whole reply") << var3 << 5 << 5 << valid << 0;
        // The missing bytes are still in the buffer from the reply before.
        QTest::newRow("cut short, completed by stale bytes") << var3 << 4 << 5 << bad << 0;
        QTest::newRow("bytes after the frame") << var3 + bytes({0x55}) << 6 << 5 << valid << 0;
        // A sound frame shorter than the command's reply would leave old bytes to be read.
        QTest::newRow("shorter than expected") << var3 << 5 << 15 << length << 0;
        QTest::newRow("longer than expected") << var3 << 5 << 4 << valid << 1;
        QTest::newRow("empty reply where one byte was expected")
            << bytes({0x2A, 0x00, 0xB3}) << 3 << 4 << length << 0;
        QTest::newRow("empty payload") << bytes({0x2A, 0x00, 0xB3}) << 3 << 3 << valid << 0;
        QTest::newRow("wrong CRC") << bytes({0x10, 0x02, 0x03, 0x00, 0x4F}) << 5 << 5 << bad << 0;
        QTest::newRow("len above 12") << bytes({0x00, 13}) << 16 << 15 << bad << 0;
    }

    void replyVerdict()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, received);
        QFETCH(int, expected);
        QFETCH(int, verdict);
        QFETCH(int, spare);
        const QVector<quint8> buf = buffer(content);
        QCOMPARE(int(::replyVerdict(buf.constData(), received, expected)), verdict);
        if (verdict == int(ReplyVerdict::Valid))
            QCOMPARE(spareReplyBytes(buf.constData(), expected), spare);
    }

    // Where the reply to a request starts among the bytes received, and whether the read may
    // end there. A sound frame at the start is the answer whatever its code; after noise a frame
    // of the request's code is preferred, another code's taken when there is no such frame; a
    // head still arriving is waited for, and nothing inside it is taken for a frame.
    void replyOffset_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("settled");
        const QByteArray var3 = bytes({0x10, 0x02, 0x03, 0x00, 0x4E});
        const QByteArray newSlot = bytes({0x2A, 0x01, 0x05, 0xED});
        const QByteArray stray = bytes({0x55, 0xAA});
        QTest::newRow("at the start") << var3 << 5 << 0x10 << 0 << true;
        QTest::newRow("not all in yet") << var3 << 4 << 0x10 << -1 << false;
        QTest::newRow("len not in yet") << var3 << 1 << 0x10 << -1 << false;
        QTest::newRow("after one stray byte") << bytes({0x55}) + var3 << 6 << 0x10 << 1 << true;
        QTest::newRow("after one stray byte, not all in")
            << bytes({0x55}) + var3 << 5 << 0x10 << -1 << false;
        QTest::newRow("after two stray bytes") << stray + var3 << 7 << 0x10 << 2 << true;
        QTest::newRow("after stray bytes, not all in") << stray + var3 << 6 << 0x10 << -1 << false;
        QTest::newRow("stray bytes of the request's code")
            << bytes({0x10, 0x00}) + var3 << 7 << 0x10 << 2 << true;
        // The station's own code: the frame at the start answers whatever was asked.
        QTest::newRow("another code at the start") << newSlot << 4 << 0x10 << 0 << true;
        QTest::newRow("another code at the start, then the request's")
            << newSlot + var3 << 9 << 0x10 << 0 << true;
        // After noise, a frame of another code is the answer when no frame of the request's code
        // follows; the read waits out the gap for one, and prefers it when it comes.
        QTest::newRow("another code after one stray byte")
            << bytes({0x55}) + newSlot << 5 << 0x10 << 1 << false;
        QTest::newRow("another code after noise, then the request's")
            << stray + newSlot + var3 << 11 << 0x10 << 6 << true;
        QTest::newRow("damaged frame only")
            << bytes({0x10, 0x02, 0x03, 0x00, 0x4F}) << 5 << 0x10 << -1 << false;
        QTest::newRow("after a len above 12") << bytes({0x10, 13}) + var3 << 7 << 0x10 << 2 << true;
        // A frame hidden in the payload of the reply still arriving is not taken: 2A 00 B3 is a
        // whole empty reply to 0x2A.
        QTest::newRow("frame inside a payload still arriving")
            << bytes({0x2A, 0x05, 0x2A, 0x00, 0xB3}) << 5 << 0x2A << -1 << false;
        QTest::newRow("beyond the buffer")
            << QByteArray(30, char(0x55)) + var3 << 32 << 0x10 << -1 << false;
    }

    void replyOffset()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, received);
        QFETCH(int, code);
        QFETCH(int, offset);
        QFETCH(bool, settled);
        const QVector<quint8> buf = buffer(content);
        QCOMPARE(::replyOffset(buf.constData(), received, quint8(code)), offset);
        QCOMPARE(replySettled(buf.constData(), received, quint8(code)), settled);
    }

    void bytesDumpShowsEveryByte()
    {
        const QByteArray stray = bytes({0x55, 0x0A, 0xAA});
        QCOMPARE(bytesDump(reinterpret_cast<const quint8*>(stray.constData()), stray.size()),
                 QStringLiteral(" 0x55 0x0A 0xAA\n"));
    }
};

QTEST_APPLESS_MAIN(FrameTest)
#include "tst_frame.moc"
