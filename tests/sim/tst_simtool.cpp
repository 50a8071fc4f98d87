/*
 * Starts the simulator program as a child process and checks it from outside: the device path it
 * prints first, and the INI keys it writes and takes back. It also checks the one-line commands
 * read on standard input and answered on standard error, and how the program ends on quit, end of
 * input or a signal. The helpers keep the exchange with the child in step. startTool reads
 * standard output until the device line appears, send switches to standard error for each answer
 * and back, and finish asks the child to quit. Replies on the device are read through PosixLine,
 * and status() decodes only whole 15-byte replies.
 */
#include "posixline.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>
#include <csignal>
#include <memory>

// The zelvo-station-sim program: its device line, the INI it writes, its commands and signals.
class SimToolTest : public QObject
{
    Q_OBJECT

private slots:
    void writesThePortMapAndKeepsOtherKeys_data();
    void writesThePortMapAndKeepsOtherKeys();
    void commandsOnStandardInput();
    void startsWithAFault();
    void endOfInputKeepsServing();
    void endsCleanlyOnSignal_data();
    void endsCleanlyOnSignal();
    void takesBackItsKeysWhenItStops_data();
    void takesBackItsKeysWhenItStops();
    void refusesBadOptions_data();
    void refusesBadOptions();
};

namespace
{

// Starts the tool and reads the device path from its first line of output.
QString startTool(QProcess& p, const QStringList& args)
{
    // SIM_TOOL_PATH must be defined at build time. An empty return means the program did not start
    // or its first line was not a device path.
    p.start(QStringLiteral(SIM_TOOL_PATH), args);
    if (!p.waitForStarted(10000))
        return {};
    // Waits up to 100 × 100 ms, about ten seconds, for a whole line.
    for (int i = 0; i < 100 && !p.canReadLine(); ++i)
        p.waitForReadyRead(100);
    const QString line = QString::fromLocal8Bit(p.readLine()).trimmed();
    // Anything not under /dev/, such as an error text, yields an empty string, which every caller
    // checks.
    return line.startsWith(QLatin1String("/dev/")) ? line : QString();
}

// Sends one command line and returns the tool's answer on standard error (without its
// "zelvo-station-sim: " prefix), so the command has been carried out on return.
QString send(QProcess& p, const char* command)
{
    p.write(command);
    p.write("\n");
    // The answer is read from standard error, so the read channel is switched for the wait and
    // then restored. startTool and later reads rely on standard output being current.
    p.setReadChannel(QProcess::StandardError);
    for (int i = 0; i < 100 && !p.canReadLine(); ++i)
        p.waitForReadyRead(100);
    const QString answer = QString::fromLocal8Bit(p.readLine()).trimmed();
    p.setReadChannel(QProcess::StandardOutput);
    // Drops everything up to ": ", so "zelvo-station-sim: faults cleared" becomes "faults
    // cleared". If ": " is missing, indexOf gives -1 and only the first character is dropped.
    return answer.mid(answer.indexOf(QLatin1String(": ")) + 2);
}

bool finish(QProcess& p)
{
    p.write("quit\n");
    // The child must end normally with exit code 0 within ten seconds. A crash, a timeout or a
    // non-zero code counts as failure.
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

StatusReply status(PosixLine& line)
{
    const QByteArray r = line.transact(request(0x00), 15, 2000);
    // A reply of any size other than 15 gives a default StatusReply instead of decoding a short
    // buffer.
    return r.size() == 15 ? decodeStatus(reinterpret_cast<const quint8*>(r.constData()))
                          : StatusReply();
}

} // namespace

void SimToolTest::writesThePortMapAndKeepsOtherKeys_data()
{
    QTest::addColumn<bool>("selectPort");
    QTest::newRow("map only") << false;
    QTest::newRow("map and port") << true;
}

void SimToolTest::writesThePortMapAndKeepsOtherKeys()
{
    QFETCH(bool, selectPort);
    QTemporaryDir dir;
    // The INI is prepared in windows-1251 and includes a Cyrillic group the tool does not own,
    // which must survive the tool's rewrite.
    const QString ini = dir.filePath(QStringLiteral("Zelvo.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setIniCodec("windows-1251");
        // COM/Port 7 stays as it is unless --select-port is given, in which case the tool sets it
        // to 1.
        s.setValue(QStringLiteral("COM/Port"), 7);
        s.setValue(QStringLiteral("Devices/COM2"), QStringLiteral("/dev/ttyUSB0"));
        s.setValue(QStringLiteral("Прочее/Имя"), QStringLiteral("Станция"));
    }
    QProcess p;
    QStringList args = {QStringLiteral("--ini"), ini, QStringLiteral("--fast")};
    if (selectPort)
        args << QStringLiteral("--select-port");
    const QString device = startTool(p, args);
    QVERIFY(!device.isEmpty());

    // Written before the device line is printed.
    QSettings s(ini, QSettings::IniFormat);
    s.setIniCodec("windows-1251");
    // COM1 names the tool's pseudo-terminal, while COM2 and the foreign group keep their values.
    QCOMPARE(s.value(QStringLiteral("Devices/COM1")).toString(), device);
    QCOMPARE(s.value(QStringLiteral("Devices/COM2")).toString(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(s.value(QStringLiteral("Прочее/Имя")).toString(), QStringLiteral("Станция"));
    QCOMPARE(s.value(QStringLiteral("COM/Port")).toInt(), selectPort ? 1 : 7);

    PosixLine line(device);
    // The printed path is the live line.
    QCOMPARE(line.transact(request(0x00), 15, 2000).size(), 15);
    QVERIFY(finish(p));
}

void SimToolTest::commandsOnStandardInput()
{
    QProcess p;
    const QString device = startTool(p, {QStringLiteral("--fast")});
    QVERIFY(!device.isEmpty());
    PosixLine line(device);

    // A lasting silence leaves both status requests unanswered until "ok" clears it.
    QCOMPARE(send(p, "silence"), QStringLiteral("silence until \"ok\""));
    QVERIFY(line.transact(request(0x00), 15, 200).isEmpty());
    QVERIFY(line.transact(request(0x00), 15, 200).isEmpty());
    QCOMPARE(send(p, "ok"), QStringLiteral("faults cleared"));
    QCOMPARE(line.transact(request(0x00), 15, 2000).size(), 15);

    // "once crc" spoils a single reply: it has 15 bytes and fails replyValid, and the reply after
    // it is sound.
    QVERIFY(!send(p, "once crc").isEmpty());
    const QByteArray bad = line.transact(request(0x00), 15, 2000);
    QCOMPARE(bad.size(), 15);
    QVERIFY(!replyValid(bad));
    QVERIFY(replyValid(line.transact(request(0x00), 15, 2000)));

    // Without "once" a fault lasts: short gives 3 bytes on two requests in a row. oversize and
    // extra then each replace it.
    QVERIFY(!send(p, "short").isEmpty());
    QCOMPARE(line.transact(request(0x00), 32, 200).size(), 3);
    QCOMPARE(line.transact(request(0x00), 32, 200).size(), 3);
    QVERIFY(!send(p, "oversize").isEmpty());
    QCOMPARE(line.transact(request(0x00), 32, 200).size(), 16);
    QVERIFY(!send(p, "extra").isEmpty());
    QCOMPARE(line.transact(request(0x00), 32, 200).size(), 17);
    QVERIFY(!send(p, "once silence").isEmpty()); // replaces the lasting fault for one reply
    QVERIFY(line.transact(request(0x00), 32, 200).isEmpty());
    // The reply after the one-off silence is a plain 15 bytes, so the lasting extra fault did not
    // return.
    QCOMPARE(line.transact(request(0x00), 32, 200).size(), 15);

    // start and stop from the console drive the run itself: the status shows step 1 while running
    // and status bits 0 once stopped.
    QCOMPARE(send(p, "start"), QStringLiteral("run started"));
    QCOMPARE(status(line).currentStep(), 1);
    QCOMPARE(send(p, "stop"), QStringLiteral("run stopped"));
    QCOMPARE(int(status(line).statusBits), 0);

    // "once lost" swallows the next request whole: the start frame gets no reply and is not
    // carried out.
    QVERIFY(!send(p, "once lost").isEmpty());
    QVERIFY(line.transact(request(0x01, bytes({1})), 3, 200).isEmpty());
    QCOMPARE(int(status(line).statusBits), 0); // the start never arrived

    // Unknown input is echoed back in the refusal, and "once ok" is refused as a whole.
    QCOMPARE(send(p, "nonsense"), QStringLiteral("unknown command: nonsense"));
    QCOMPARE(send(p, "once ok"), QStringLiteral("unknown command: once ok"));

    // A read of a variable without its number is refused, and said so.
    QVERIFY(line.transact(bytes({0x10, 0x00, 0xEF}), 5, 200).isEmpty());
    // The refusal comes unprompted on standard error, so it is read there directly instead of
    // through send().
    p.setReadChannel(QProcess::StandardError);
    for (int i = 0; i < 100 && !p.canReadLine(); ++i)
        p.waitForReadyRead(100);
    QVERIFY(QString::fromLocal8Bit(p.readLine()).contains(QLatin1String("malformed request")));
    p.setReadChannel(QProcess::StandardOutput);
    QVERIFY(finish(p));
}

void SimToolTest::startsWithAFault()
{
    QProcess p;
    // A fault given at start-up lasts: three replies in a row fail their check.
    const QString device =
        startTool(p, {QStringLiteral("--fast"), QStringLiteral("--fault"), QStringLiteral("crc")});
    QVERIFY(!device.isEmpty());
    PosixLine line(device);
    for (int i = 0; i < 3; ++i) {
        const QByteArray r = line.transact(request(0x00), 15, 2000);
        QCOMPARE(r.size(), 15);
        QVERIFY(!replyValid(r));
    }
    QVERIFY(finish(p));
}

void SimToolTest::endOfInputKeepsServing()
{
    QProcess p;
    const QString device = startTool(p, {QStringLiteral("--fast")});
    QVERIFY(!device.isEmpty());
    // Closing the child's standard input must not end it. It is still running 500 ms later and
    // still answers on the line.
    p.closeWriteChannel();
    QVERIFY(!p.waitForFinished(500));
    PosixLine line(device);
    QCOMPARE(line.transact(request(0x00), 15, 2000).size(), 15);
    // terminate() sends SIGTERM, which the tool must treat as a clean end with exit code 0.
    p.terminate();
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
}

void SimToolTest::endsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void SimToolTest::endsCleanlyOnSignal()
{
    QFETCH(int, signal);
    QProcess p;
    const QString device = startTool(p, {});
    QVERIFY(!device.isEmpty());
    PosixLine line(device);
    QCOMPARE(line.transact(request(0x00), 15, 2000).size(), 15);
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(10000));
    // A normal exit with code 0 shows the tool handled the signal; a process killed by the signal
    // would count as a crash exit.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(line.transact(request(0x00), 15, 500).isEmpty()); // the line went with it
}

void SimToolTest::takesBackItsKeysWhenItStops_data()
{
    QTest::addColumn<QString>("stop"); // "quit", or the signal's name
    QTest::addColumn<bool>("keysBefore");
    QTest::addColumn<bool>("operatorChangedCom1");
    QTest::newRow("quit, keys new") << "quit" << false << false;
    QTest::newRow("quit, keys there before") << "quit" << true << false;
    QTest::newRow("SIGTERM") << "SIGTERM" << false << false;
    QTest::newRow("SIGINT, keys there before") << "SIGINT" << true << false;
    QTest::newRow("SIGHUP") << "SIGHUP" << false << false;
    // The operator rewrites COM1 while the tool runs, and the tool must leave that new value alone
    // when it stops.
    QTest::newRow("COM1 rewritten meanwhile") << "SIGTERM" << true << true;
}

// A stopped simulator leaves no COM1 naming its pseudo-terminal: the number goes to the next
// pseudo-terminal opened, which may be the operator's own terminal.
void SimToolTest::takesBackItsKeysWhenItStops()
{
    QFETCH(QString, stop);
    QFETCH(bool, keysBefore);
    QFETCH(bool, operatorChangedCom1);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Zelvo.ini"));
    // A fresh QSettings is made for each access, so every read sees what the child has written to
    // the file. A temporary, as in settings()->setValue, writes its change out when destroyed at
    // the end of that statement.
    auto settings = [&ini] {
        auto s = std::make_unique<QSettings>(ini, QSettings::IniFormat);
        s->setIniCodec("windows-1251");
        return s;
    };
    settings()->setValue(QStringLiteral("Devices/COM2"), QStringLiteral("/dev/ttyUSB0"));
    // Gives COM1 and COM/Port values of their own, which the tool must restore rather than delete.
    if (keysBefore) {
        settings()->setValue(QStringLiteral("Devices/COM1"), QStringLiteral("/dev/ttyUSB7"));
        settings()->setValue(QStringLiteral("COM/Port"), 4);
    }
    QProcess p;
    const QString device = startTool(p, {QStringLiteral("--ini"), ini, QStringLiteral("--fast"),
                                         QStringLiteral("--select-port")});
    QVERIFY(!device.isEmpty());
    // While the tool runs, COM1 names its pseudo-terminal, whatever it held before.
    QCOMPARE(settings()->value(QStringLiteral("Devices/COM1")).toString(), device);
    if (operatorChangedCom1)
        settings()->setValue(QStringLiteral("Devices/COM1"), QStringLiteral("/dev/ttyACM0"));

    if (stop == QLatin1String("quit")) {
        QVERIFY(finish(p));
    } else {
        // SIGHUP covers any other name in the data.
        const int signal = stop == QLatin1String("SIGTERM")  ? SIGTERM
                           : stop == QLatin1String("SIGINT") ? SIGINT
                                                             : SIGHUP;
        ::kill(pid_t(p.processId()), signal);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
    }

    const auto s = settings();
    // The expected COM1 is the operator's value if it was changed, else the earlier value, else no
    // key at all. With no key, the value is empty and contains() is false.
    const QString com1 = operatorChangedCom1 ? QStringLiteral("/dev/ttyACM0")
                         : keysBefore        ? QStringLiteral("/dev/ttyUSB7")
                                             : QString();
    QCOMPARE(s->value(QStringLiteral("Devices/COM1")).toString(), com1);
    QCOMPARE(s->contains(QStringLiteral("Devices/COM1")), !com1.isEmpty());
    // COM/Port, set by --select-port, is back to 4 if it existed before and removed otherwise.
    QCOMPARE(s->value(QStringLiteral("COM/Port")).toString(),
             keysBefore ? QStringLiteral("4") : QString());
    QCOMPARE(s->value(QStringLiteral("Devices/COM2")).toString(), QStringLiteral("/dev/ttyUSB0"));
}

void SimToolTest::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("args");
    // A speed of 0, a speed that is not a number and an unknown fault name must each end the
    // program with a non-zero code.
    QTest::newRow("unknown fault") << QStringList{QStringLiteral("--fault"), QStringLiteral("x")};
    QTest::newRow("speed 0") << QStringList{QStringLiteral("--speed"), QStringLiteral("0")};
    QTest::newRow("speed text") << QStringList{QStringLiteral("--speed"), QStringLiteral("fast")};
}

void SimToolTest::refusesBadOptions()
{
    QFETCH(QStringList, args);
    QProcess p;
    p.start(QStringLiteral(SIM_TOOL_PATH), args);
    QVERIFY(p.waitForFinished(10000));
    QVERIFY(p.exitCode() != 0);
    // Empty standard output shows that no device path was printed before the refusal.
    QVERIFY(p.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(SimToolTest)
#include "tst_simtool.moc"
