// zelvo-station-sim: serves the simulated station on a pseudo-terminal until SIGINT, SIGTERM
// or "quit" on standard input. See README.md for the options and commands.
#include "simserver.h"
#include "stationprotocol.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>
#include <QVariant>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace
{

void say(const QString& text)
{
    std::fprintf(stderr, "zelvo-station-sim: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The program's settings file: windows-1251; group "Devices" maps COMn to a device, "Port" in
// group "COM" is the port it connects to at start.
constexpr char kCodec[] = "windows-1251";
const QString kDeviceKey = QStringLiteral("Devices/COM1");
const QString kPortKey = QStringLiteral("COM/Port");

// What a key held before the simulator wrote it; a null value: it was not there.
struct KeptKeys {
    QVariant device;
    QVariant port;
};

bool writeIni(const QString& iniPath, const QString& device, bool selectPort, KeptKeys* kept)
{
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.setIniCodec(kCodec);
    kept->device = settings.value(kDeviceKey);
    kept->port = settings.value(kPortKey);
    settings.setValue(kDeviceKey, device);
    if (selectPort)
        settings.setValue(kPortKey, 1);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// The pseudo-terminal's number is given to the next one opened after we stop, often a
// terminal's: a key left naming it would make the program poll that terminal. Each key goes
// back to what it held, unless someone has written it since.
void unwriteIni(const QString& iniPath, const QString& device, bool selectPort,
                const KeptKeys& kept)
{
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.setIniCodec(kCodec);
    auto restore = [&settings](const QString& key, const QVariant& written, const QVariant& old) {
        if (settings.value(key).toString() != written.toString())
            return;
        if (old.isNull())
            settings.remove(key);
        else
            settings.setValue(key, old);
    };
    restore(kDeviceKey, device, kept.device);
    if (selectPort)
        restore(kPortKey, 1, kept.port);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        say(QStringLiteral("cannot write %1").arg(iniPath));
}

// Returns false for "quit".
bool command(StationModel& model, const QString& line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    const QString& verb = words.first();
    if (words.size() == 1) {
        if (verb == QLatin1String("quit"))
            return false;
        if (verb == QLatin1String("start")) {
            model.startRun();
            say(QStringLiteral("run started"));
            return true;
        }
        if (verb == QLatin1String("stop")) {
            model.stopRun();
            say(QStringLiteral("run stopped"));
            return true;
        }
        if (verb == QLatin1String("ok")) {
            model.clearFaults();
            say(QStringLiteral("faults cleared"));
            return true;
        }
    }
    bool known = false;
    const bool once = words.size() == 2 && verb == QLatin1String("once");
    if (once || words.size() == 1) {
        const Fault fault = faultFromName(words.last(), &known);
        if (known && fault != Fault::None) {
            model.setFault(fault, once ? 1 : FaultPlan::kUntilCleared);
            say(once ? QStringLiteral("%1 on the next reply").arg(words.last())
                     : QStringLiteral("%1 until \"ok\"").arg(verb));
            return true;
        }
    }
    say(QStringLiteral("unknown command: %1").arg(line.simplified()));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Signals are taken through a descriptor, so block them before any thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signalFd < 0)
        pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvo-station-sim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated soldering station on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption iniOption(
        QStringLiteral("ini"),
        QStringLiteral("Write COM1=<device> into group Devices of this INI file."),
        QStringLiteral("path"));
    const QCommandLineOption selectOption(
        QStringLiteral("select-port"),
        QStringLiteral("With --ini, also write Port=1 into group COM."));
    const QCommandLineOption fastOption(
        QStringLiteral("fast"), QStringLiteral("Answer at once, without 9600-baud line timing."));
    const QCommandLineOption speedOption(QStringLiteral("speed"),
                                         QStringLiteral("Run the station's clock N times faster."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("Start with this fault: silence, crc, short, oversize, extra, lost, length, "
                       "late."),
        QStringLiteral("kind"));
    const QCommandLineOption ownCodeOption(
        QStringLiteral("own-code"),
        QStringLiteral("Answer under a command byte of the station's own (the request's with its "
                       "top bit turned over)."));
    const QCommandLineOption spareOption(
        QStringLiteral("spare-bytes"),
        QStringLiteral("Add N spare payload bytes to every reply, as far as 12 allow."),
        QStringLiteral("N"), QStringLiteral("0"));
    parser.addOptions({iniOption, selectOption, fastOption, speedOption, faultOption, ownCodeOption,
                       spareOption});
    parser.process(app);

    SimServerOptions options;
    options.fast = parser.isSet(fastOption);
    bool ok = false;
    options.speed = parser.value(speedOption).toDouble(&ok);
    if (!ok || options.speed <= 0) {
        say(QStringLiteral("--speed wants a positive number"));
        return 2;
    }
    Fault startFault = Fault::None;
    if (parser.isSet(faultOption)) {
        startFault = faultFromName(parser.value(faultOption), &ok);
        if (!ok) {
            say(QStringLiteral("unknown fault: %1").arg(parser.value(faultOption)));
            return 2;
        }
    }

    ReplyDialect dialect;
    dialect.ownCode = parser.isSet(ownCodeOption);
    dialect.spareBytes = parser.value(spareOption).toInt(&ok);
    if (!ok || dialect.spareBytes < 0 || dialect.spareBytes > kStationMaxReplyPayload) {
        say(QStringLiteral("--spare-bytes wants a number from 0 to 12"));
        return 2;
    }

    SimServer server;
    server.model().setDialect(dialect);
    if (!server.start(options)) {
        say(server.errorString());
        return 1;
    }
    server.model().setMessageSink([](const QString& line) { say(line); });
    if (startFault != Fault::None)
        server.model().setFault(startFault, FaultPlan::kUntilCleared);

    // The INI first: whoever waits for the device line may start the program at once.
    const QString iniPath = parser.value(iniOption);
    const bool selectPort = parser.isSet(selectOption);
    KeptKeys kept;
    if (parser.isSet(iniOption)) {
        if (!writeIni(iniPath, server.devicePath(), selectPort, &kept)) {
            say(QStringLiteral("cannot write %1").arg(iniPath));
            return 1;
        }
    }
    std::printf("%s\n", server.devicePath().toLocal8Bit().constData());
    std::fflush(stdout);
    if (parser.isSet(iniOption))
        say(QStringLiteral("COM1 in %1 is %2").arg(parser.value(iniOption), server.devicePath()));

    // Standard input carries commands until it ends; after that only a signal stops us (the
    // demo keeps the line open through a fifo, a closed stdin must not end the station).
    QByteArray input;
    bool inputOpen = true;
    bool running = true;
    while (running) {
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {inputOpen ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info;
            [[maybe_unused]] const ssize_t n = ::read(signalFd, &info, sizeof info);
            break;
        }
        if (fds[1].revents != 0) {
            char buf[512];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                inputOpen = false;
                continue;
            }
            input.append(buf, int(n));
            int eol;
            while (running && (eol = input.indexOf('\n')) >= 0) {
                running = command(server.model(), QString::fromLocal8Bit(input.left(eol)));
                input.remove(0, eol + 1);
            }
        }
    }
    if (parser.isSet(iniOption))
        unwriteIni(iniPath, server.devicePath(), selectPort, kept);
    server.stop();
    say(QStringLiteral("stopped"));
    return 0;
}
