// The program's command line, run as the operator would: --help and --version print and end,
// a wrong option, folder or language ends with an error, and --workdir makes the program read
// its "Zelvo.ini" from that folder.
#include "simfixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QStringList& arguments)
{
    QProcess program;
    program.start(QStringLiteral(ZELVO_PROGRAM), arguments);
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
        QTest::newRow("an unknown option") << QStringList{"--port=3"} << true << 1 << QString()
                                           << QStringLiteral("Unknown option 'port'");
        QTest::newRow("--workdir without its folder")
            << QStringList{"--workdir"} << true << 1 << QString()
            << QStringLiteral("Missing value after '--workdir'");
        QTest::newRow("--workdir of a missing folder")
            << QStringList{"--workdir", "/nonexistent/zelvo"} << true << 2 << QString()
            << QStringLiteral("zelvo: cannot work in /nonexistent/zelvo: no such folder");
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
        if (arguments.value(0).startsWith(QLatin1String("-v")) ||
            arguments.value(0) == QLatin1String("--version"))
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
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
