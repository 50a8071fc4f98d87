// The program's command line, run as the operator would: --help and --version print and end,
// a wrong option, folder or language ends with an error before any display is needed, and
// --workdir makes the program read its "Zelvo.ini" from that folder, making the folder first.
// And zelvo.sh's own commands.
#include "app/demostation.h"
#include "filebytes.h"
#include "simfixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace
{

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QStringList& arguments, const QString& path = QStringLiteral(ZELVO_PROGRAM))
{
    QProcess program;
    program.start(path, arguments);
    Run run;
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

// What /proc says of a process: its parent, its state letter (Z: ended, not yet reaped), its
// name, and the bytes it has written so far.
struct ProcInfo {
    qint64 parent = -1;
    QChar state;
    QString name;
};

ProcInfo procInfo(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString stat = QString::fromLocal8Bit(file.readAll());
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const int open = stat.indexOf(QLatin1Char('('));
    const int close = stat.lastIndexOf(QLatin1Char(')'));
    const QStringList rest = stat.mid(close + 2).split(QLatin1Char(' '));
    ProcInfo info;
    info.name = stat.mid(open + 1, close - open - 1);
    info.state = rest.value(0).at(0);
    info.parent = rest.value(1).toLongLong();
    return info;
}

bool running(qint64 pid)
{
    const ProcInfo info = procInfo(pid);
    return info.parent >= 0 && info.state != QLatin1Char('Z');
}

qint64 bytesWritten(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/io").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("wchar: "))
            return line.mid(7).toLongLong();
    }
    return -1;
}

// The simulated station a process started (its name as the kernel keeps it, cut at 15 bytes).
qint64 simulatorOf(qint64 parent)
{
    QDirIterator it(QStringLiteral("/proc"));
    while (it.hasNext()) {
        bool number = false;
        const qint64 pid = QFileInfo(it.next()).fileName().toLongLong(&number);
        if (!number)
            continue;
        const ProcInfo info = procInfo(pid);
        if (info.parent == parent && info.state != QLatin1Char('Z') &&
            QStringLiteral("zelvo-station-sim").startsWith(info.name))
            return pid;
    }
    return 0;
}

bool holdsOpen(qint64 pid, const QString& device)
{
    QDirIterator it(QStringLiteral("/proc/%1/fd").arg(pid));
    while (it.hasNext()) {
        if (QFileInfo(it.next()).symLinkTarget() == device)
            return true;
    }
    return false;
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void printsOrRefuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withDisplay");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        const QString version = QStringLiteral("zelvo " ZELVO_VERSION "\n");
        QTest::newRow("--version") << QStringList{"--version"} << true << 0 << version << QString();
        QTest::newRow("-v, no display") << QStringList{"-v"} << false << 0 << version << QString();
        QTest::newRow("--help lists --workdir") << QStringList{"--help"} << false << 0
                                                << QStringLiteral("--workdir <dir>") << QString();
        QTest::newRow("--help lists --lang")
            << QStringList{"--help"} << false << 0 << QStringLiteral("--lang <code>") << QString();
        QTest::newRow("--help lists --demo")
            << QStringList{"--help"} << false << 0 << QStringLiteral("--demo") << QString();
        QTest::newRow("--demo with --workdir, no display")
            << QStringList{"--demo", "--workdir", "/tmp"} << false << 1 << QString()
            << QStringLiteral("zelvo: --demo works in a folder of its own");
        QTest::newRow("a language it does not speak")
            << QStringList{"--lang", "de"} << true << 1 << QString()
            << QStringLiteral("zelvo: unknown language de: use ru or en");
        QTest::newRow("Qt's own options are taken, no display")
            << QStringList{"-platform", "offscreen", "--version"} << false << 0 << version
            << QString();
        QTest::newRow("an unknown option") << QStringList{"--port=3"} << true << 1 << QString()
                                           << QStringLiteral("Unknown option 'port'");
        QTest::newRow("an unknown option, no display")
            << QStringList{"--bogus"} << false << 1 << QString()
            << QStringLiteral("Unknown option 'bogus'");
        QTest::newRow("--workdir without its folder")
            << QStringList{"--workdir"} << true << 1 << QString()
            << QStringLiteral("Missing value after '--workdir'");
        // Not even root can make a folder under a device.
        QTest::newRow("--workdir that cannot be made, no display")
            << QStringList{"--workdir", "/dev/null/zelvo"} << false << 2 << QString()
            << QStringLiteral("zelvo: cannot work in /dev/null/zelvo");
    }

    void printsOrRefuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withDisplay);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        // Without a display a QApplication would abort; printing must not need one.
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const QByteArray display = qgetenv("DISPLAY");
        if (!withDisplay) {
            qunsetenv("QT_QPA_PLATFORM");
            qunsetenv("DISPLAY");
        }
        const Run run = runProgram(arguments);
        qputenv("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            qputenv("DISPLAY", display);

        QCOMPARE(run.exitCode, exitCode);
        if (arguments.last().startsWith(QLatin1String("-v")) ||
            arguments.last() == QLatin1String("--version"))
            QCOMPARE(run.out, out);
        else
            QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    }

    // Started elsewhere with --workdir, the program finds the station through that folder's
    // "Zelvo.ini" and polls it.
    void workdirHoldsTheSettings()
    {
        SimFixtureOptions options;
        options.selectPort = true;
        SimFixture fx(options);
        QVERIFY2(fx.isValid(), qPrintable(fx.errorString()));
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());

        QProcess program;
        program.setWorkingDirectory(elsewhere.path());
        program.start(QStringLiteral(ZELVO_PROGRAM), {QStringLiteral("--workdir"), fx.dir()});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!fx.model().requestLog().isEmpty(), 20000);
        program.kill();
        program.waitForFinished();
        QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("Zelvo.ini"))));
    }

    // Started in the home folder, as a desktop menu starts it, the program works in a folder of
    // its own under XDG_DATA_HOME and leaves the home folder alone; started anywhere else, it
    // works where it was started. Only the expected folder's "Zelvo.ini" leads to the station.
    void defaultWorkingFolder_data()
    {
        QTest::addColumn<bool>("inHome");
        QTest::addColumn<bool>("olderHomeIni");
        QTest::newRow("started in the home folder") << true << false;
        QTest::newRow("started in another folder") << false << false;
        // Its own folder is made, and the "Zelvo.ini" an older version left in the home folder
        // is copied into it as it was.
        QTest::newRow("first start in the home folder after an older version") << true << true;
    }
    void defaultWorkingFolder()
    {
        QFETCH(bool, inHome);
        QFETCH(bool, olderHomeIni);
        SimFixture fx; // its folder is HOME
        QVERIFY2(fx.isValid(), qPrintable(fx.errorString()));
        const QString data = QDir(fx.dir()).filePath(QStringLiteral("data"));
        const QString own =
            QDir(data).filePath(QFileInfo(QStringLiteral(ZELVO_PROGRAM)).baseName());
        const QString elsewhere = QDir(fx.dir()).filePath(QStringLiteral("elsewhere"));
        auto writeIni = [&fx](const QString& folder, const QString& com1) {
            QVERIFY(QDir().mkpath(folder));
            QSettings ini(QDir(folder).filePath(QStringLiteral("Zelvo.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("COM/Port"), 1);
            ini.setValue(QStringLiteral("Devices/COM1"), com1);
            for (int n = 2; n <= 10; ++n)
                ini.setValue(QStringLiteral("Devices/COM%1").arg(n), fx.missingPortPath(n));
        };
        if (olderHomeIni) {
            writeIni(fx.dir(), fx.devicePath());
        } else {
            writeIni(fx.dir(), fx.missingPortPath(1));
            writeIni(inHome ? own : elsewhere, fx.devicePath());
        }
        const QString homeIni = QDir(fx.dir()).filePath(QStringLiteral("Zelvo.ini"));
        const QByteArray homeIniBefore = readAll(homeIni);
        const QStringList homeBefore = QDir(fx.dir()).entryList(QDir::Files);

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(inHome ? fx.dir() : elsewhere);
        program.start(QStringLiteral(ZELVO_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!fx.model().requestLog().isEmpty(), 20000);
        program.kill();
        program.waitForFinished();
        QCOMPARE(QDir(fx.dir()).entryList(QDir::Files), homeBefore);
        QCOMPARE(readAll(homeIni), homeIniBefore);
        if (olderHomeIni)
            QCOMPARE(readAll(QDir(own).filePath(QStringLiteral("Zelvo.ini"))), homeIniBefore);
    }

    // A first start names a folder that is not there yet: the program makes it and starts.
    void workdirIsMade()
    {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString dir = base.filePath(QStringLiteral("new/work"));
        QProcess program;
        program.start(QStringLiteral(ZELVO_PROGRAM), {QStringLiteral("--workdir"), dir});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(dir).isDir(), 20000);
        QVERIFY2(!program.waitForFinished(2000), program.readAllStandardError().constData());
        program.kill();
        program.waitForFinished();
    }

    // "zelvo --demo" from the operator's own folder: the simulated station is started, the
    // program polls it, the operator's "Zelvo.ini" stays byte for byte as it was, and the
    // station ends with the program however the program ends.
    void demoLeavesNoStationBehind_data()
    {
        QTest::addColumn<bool>("crash");
        QTest::newRow("ended by SIGTERM") << false;
        QTest::newRow("killed, as in a crash") << true;
    }

    void demoLeavesNoStationBehind()
    {
        QFETCH(bool, crash);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("tmp")));
        // The operator's own: another port chosen, a comment, Windows line ends.
        const QByteArray own = "; my station\r\n[COM]\r\nPort=3\r\n\r\n[Devices]\r\n"
                               "COM3=/dev/serial/by-id/usb-mine-if00-port0\r\n";
        const QString ini = home.filePath(QStringLiteral("Zelvo.ini"));
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(own);
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(ZELVO_PROGRAM), {QStringLiteral("--demo")});
        QVERIFY(program.waitForStarted());
        const qint64 pid = program.processId();

        QString err;
        const QRegularExpression said(
            QStringLiteral("the simulated station is on (/dev/\\S+) \\(COM1\\)"));
        QTRY_VERIFY2_WITH_TIMEOUT((err += QString::fromLocal8Bit(program.readAllStandardError()),
                                   said.match(err).hasMatch()),
                                  qPrintable(err), 20000);
        const QString device = said.match(err).captured(1);
        qint64 sim = 0;
        QTRY_VERIFY_WITH_TIMEOUT((sim = simulatorOf(pid)) > 0, 10000);
        // The program has the station's device open and the station answers its polls (the
        // station answers nothing but well-formed requests; a status reply is 15 bytes).
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(pid, device), 20000);
        const qint64 before = bytesWritten(sim);
        QVERIFY(before >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(bytesWritten(sim) >= before + 30, 20000);

        if (crash)
            program.kill();
        else
            program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!running(sim), 10000);

        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), own);
    }

    // Closed normally, the demonstration stops its station and takes its folder with it.
    void demoStationEndsWithItsOwner()
    {
        QString folder;
        QString device;
        qint64 sim = 0;
        {
            DemoStation demo;
            QVERIFY2(demo.start(QFileInfo(QStringLiteral(ZELVO_PROGRAM)).absolutePath()),
                     qPrintable(demo.errorString()));
            folder = demo.workDir();
            device = demo.devicePath();
            QVERIFY(QFileInfo::exists(device));
            QSettings ini(QDir(folder).filePath(QStringLiteral("Zelvo.ini")), QSettings::IniFormat);
            QCOMPARE(ini.value(QStringLiteral("Devices/COM1")).toString(), device);
            QCOMPARE(ini.value(QStringLiteral("COM/Port")).toInt(), 1);
            sim = simulatorOf(::getpid());
            QVERIFY(sim > 0);
        }
        QVERIFY(!running(sim));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void scriptCommands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("err");

        QTest::newRow("no command") << QStringList{} << true << QString();
        QTest::newRow("--help") << QStringList{"--help"} << true << QString();
        QTest::newRow("help") << QStringList{"help"} << true << QString();
        QTest::newRow("an unknown command")
            << QStringList{"frobnicate"} << false
            << QStringLiteral("zelvo: unknown command 'frobnicate'");
    }

    // Each prints the usage; only an unknown command fails, so a typo in a script stops it.
    void scriptCommands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, succeeds);
        QFETCH(QString, err);

        const Run run = runProgram(arguments, QStringLiteral(ZELVO_SOURCE_DIR "/zelvo.sh"));
        QCOMPARE(run.exitCode == 0, succeeds);
        QVERIFY(run.exitCode > 0 || succeeds);
        const QString usage = succeeds ? run.out : run.err;
        QVERIFY2(usage.contains(QLatin1String("./zelvo.sh package")), qPrintable(usage));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
