// The program's command line, run as the operator would: --help and --version print and end,
// a wrong option, folder or language ends with an error before any display is needed, and
// --workdir makes the program read its "Zelvo.ini" from that folder, making the folder first.
// And zelvo.sh's own commands.
#include "simfixture.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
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
