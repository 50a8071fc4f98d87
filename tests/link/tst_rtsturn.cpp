// RTS as the line drives it for a half-duplex converter, watched through the line's modem
// control: the system's calls still run (a pseudo-terminal refuses them, and neither its packet
// mode nor TIOCMGET shows modem lines), while the driver's RS-485 mode is refused or accepted as
// each case says. Over the simulated station through the real serial layer.
#include "link/modemcontrol.h"
#include "link/serialline.h"
#include "simfixture.h"
#include "simprofiles.h"
#include "station/stationcommands.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QtTest>

#include <memory>

#include <sys/ioctl.h>

namespace
{

// Long enough for the simulated station to take in bytes that are out.
constexpr int kSettleMs = 20;

// One call of the line, with the bytes the port still held for writing and, where they are
// checked, the requests the station had taken in full and the bytes that had arrived unread.
QString callText(const char* kind, qint64 unsent, int requests = -1, int unread = -1)
{
    QString text = QStringLiteral("%1 unsent=%2").arg(QLatin1String(kind)).arg(unsent);
    if (requests >= 0)
        text += QStringLiteral(" station=%1").arg(requests);
    if (unread >= 0)
        text += QStringLiteral(" unread=%1").arg(unread);
    return text;
}

// Keeps each call and passes RTS and the drain on to the system. The line's thread waits in
// these calls, so nothing more of a request can go out meanwhile: a request the station has
// in full while RTS is being lowered had left before, and one it gets while RTS is being raised
// went out before RTS was up.
class WatchedModem : public ModemControl
{
public:
    WatchedModem(StationModel& station, bool rs485, QStringList& calls)
        : station(station), rs485(rs485), calls(calls)
    {
    }

    bool requestRs485(QSerialPort& port) override
    {
        calls.append(callText("rs485", port.bytesToWrite()));
        return rs485;
    }

    void setRts(QSerialPort& port, bool raised) override
    {
        if (raised) {
            QTest::qSleep(kSettleMs);
            ++raises;
            calls.append(callText("raise", port.bytesToWrite(), requests()));
        } else {
            // The reply arrives while RTS goes down, and has to be there still to be read.
            QDeadlineTimer limit(2000);
            while ((requests() < raises || unread(port) < replyLength()) && !limit.hasExpired())
                QTest::qSleep(1);
            calls.append(callText("lower", port.bytesToWrite(), requests(), unread(port)));
        }
        system.setRts(port, raised);
    }

    void drain(QSerialPort& port) override
    {
        system.drain(port);
        calls.append(callText("drain", port.bytesToWrite()));
    }

private:
    int requests() const { return station.requestLog().size(); }
    // The reply length of the request RTS was last raised for.
    int replyLength() const
    {
        const QVector<QByteArray> log = station.requestLog();
        return raises == 0 || log.size() < raises
                   ? 0
                   : StationModel::replyLength(quint8(log.at(raises - 1).at(0)));
    }
    // Bytes in the system's and in the port's buffer that the line has not taken yet.
    static int unread(QSerialPort& port)
    {
        int queued = 0;
        if (::ioctl(int(port.handle()), FIONREAD, &queued) != 0)
            queued = 0;
        return queued + int(port.bytesAvailable());
    }

    StationModel& station;
    const bool rs485;
    QStringList& calls;
    SystemModemControl system;
    int raises = 0;
};

enum class Operation { StatusPolls, ProfileRead };

} // namespace

Q_DECLARE_METATYPE(Operation)

class RtsTurnTest : public QObject
{
    Q_OBJECT

private slots:
    void rtsAroundEachRequest_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("rs485");
        QTest::newRow("two status polls, no RS-485 mode") << Operation::StatusPolls << false;
        QTest::newRow("profile read, no RS-485 mode") << Operation::ProfileRead << false;
        QTest::newRow("two status polls, RS-485 mode") << Operation::StatusPolls << true;
        QTest::newRow("profile read, RS-485 mode") << Operation::ProfileRead << true;
    }

    // Without the driver's RS-485 mode the line lowers RTS on open, raises it before each
    // request's first byte and lowers it once the last one has left, before the reply is read;
    // the reply still arrives. With the mode, RTS is the driver's and the line leaves it alone.
    void rtsAroundEachRequest()
    {
        QFETCH(Operation, operation);
        QFETCH(bool, rs485);
        SimFixture fx;
        QVERIFY2(fx.isValid(), qPrintable(fx.errorString()));
        fx.model().setWorkingProfile(stationProfileOf(4, QStringLiteral("PB"), threeTimedSteps()));

        QStringList calls;
        SerialLine line(std::make_unique<WatchedModem>(fx.model(), rs485, calls));
        QVERIFY(line.open(fx.devicePath()));
        quint8 frameBuf[kFrameBufSize] = {};
        StationCommands station{frameBuf, [&line](quint8* buf, int expectedLength) {
                                    const int received = line.transact(buf, buf[1] + 3);
                                    return replyVerdict(buf, received, expectedLength) ==
                                           ReplyVerdict::Valid;
                                }};

        switch (operation) {
        case Operation::StatusPolls:
            for (int i = 0; i < 2; ++i) {
                const std::optional<StatusReply> status = station.readStatus();
                QVERIFY(status.has_value());
            }
            break;
        case Operation::ProfileRead: {
            ProfileData profile;
            QVERIFY(station.readProfile(profile, FailedStep::EndsRead, [](const QString&) {}));
            QCOMPARE(int(profile.stepCount), 3);
            QCOMPARE(int(profile.steps[2].duration), 30);
            break;
        }
        }
        const int requests = fx.model().requestLog().size();
        QCOMPARE(requests, operation == Operation::StatusPolls ? 2 : 4);

        QStringList expected{callText("rs485", 0)};
        if (!rs485) {
            expected << callText("lower", 0, 0, 0);
            for (int i = 0; i < requests; ++i) {
                const quint8 code = quint8(fx.model().requestLog().at(i).at(0));
                expected << callText("raise", 0, i) << callText("drain", 0)
                         << callText("lower", 0, i + 1, StationModel::replyLength(code));
            }
        }
        QCOMPARE(calls, expected);
    }
};

QTEST_GUILESS_MAIN(RtsTurnTest)
#include "tst_rtsturn.moc"
