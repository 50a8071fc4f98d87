// The program killed in the middle of a recorded run: the real program records a run of the
// simulated station until SIGKILL ends it, and the next start turns the journal it left into a
// report holding every sample the journal had, with the profile's name and setpoints; a link
// lost and back in the middle of the run leaves one run with its gap in the journal.
#include "app/mainwindow.h"
#include "modalanswer.h"
#include "profilebuilders.h"
#include "record/journalformat.h"
#include "record/runkeeper.h"
#include "simprofiles.h"
#include "stationfaults.h"
#include "testmain.h"
#include "usersettings.h"
#include "windowfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>
#include <memory>

namespace
{

// Generous: the machine may be slow and loaded; nothing here measures time.
constexpr int kStartMs = 60000;
constexpr int kSamplesMs = 120000;
constexpr int kSamplesBeforeKill = 6;

// The journal's whole lines: what a kill leaves is cut off after the last line end.
QList<QByteArray> wholeLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeLast();
    return lines;
}

QList<QByteArray> linesStarting(const QList<QByteArray>& lines, const QByteArray& keyword)
{
    QList<QByteArray> out;
    for (const QByteArray& line : lines) {
        if (line.startsWith(keyword + ' '))
            out.append(line);
    }
    return out;
}

QStringList journalsIn(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.journal")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

// A journal line's numbers after its keyword, truncated as a report writes them.
QVector<int> numbersOf(const QByteArray& line)
{
    QVector<int> out;
    const QList<QByteArray> fields = line.split(' ');
    for (int k = 1; k < fields.size(); ++k)
        out << int(fields[k].toDouble());
    return out;
}

} // namespace

class RunKillTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // The program names its per-user data folder after itself: this test looks into the same.
    void initTestCase()
    {
        dataHome = qgetenv("XDG_DATA_HOME");
        QCoreApplication::setApplicationName(QFileInfo(QStringLiteral(ZELVO_PROGRAM)).baseName());
    }

    void cleanup()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        stop();
        if (dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    }

    void aKilledRunIsRecoveredWhole_data()
    {
        QTest::addColumn<bool>("dropLink");
        QTest::newRow("killed mid-run") << false;
        QTest::newRow("link lost and back, then killed") << true;
    }
    void aKilledRunIsRecoveredWhole()
    {
        QFETCH(bool, dropLink);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));

        // A station running in real time, its working profile two steps with both setpoints,
        // and a "Zelvo.ini" that connects at start and writes every sample into the report.
        SimFixtureOptions options;
        options.speed = 1;
        options.selectPort = true;
        fx = std::make_unique<SimFixture>(options);
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
        const ProfileData profile = profileOf({simpleStep(BottomTemp, 180, BoardTemp, 150, 600),
                                               simpleStep(BottomTemp, 200, BoardTemp, 217, 600)});
        model().setWorkingProfile(stationProfileOf(0, QStringLiteral("Sn63"), profile));
        setUserValue(QStringLiteral("%1/%2").arg(QLatin1String(Ini::kWindowGroup),
                                                 QLatin1String(Ini::kReportStepKey)),
                     1);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZELVO_OPERATOR_CLICK));
        // A sanitizer build's runtime would refuse a library loaded ahead of it.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":verify_asan_link_order=0"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The fixture's folder is also HOME, where the program would take a folder of its own.
        program.start(QStringLiteral(ZELVO_PROGRAM), {QStringLiteral("--workdir"), fx->dir()});
        QVERIFY(program.waitForStarted(kStartMs));
        QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), kStartMs);
        QCOMPARE(program.readLine().trimmed(), QByteArray("registrator on"));

        // Board and heater already at step 0's setpoints: its time counts, and its rows carry them.
        model().setTemperatures(150, 180);
        model().startRun();
        QString journal;
        QTRY_VERIFY_WITH_TIMEOUT(!(journal = journalsIn(data.path()).value(0)).isEmpty(),
                                 kSamplesMs);
        const auto samples = [&journal] {
            return linesStarting(wholeLines(journal), Journal::kSample).size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(samples() >= kSamplesBeforeKill, kSamplesMs);
        if (dropLink) {
            model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
            QTRY_VERIFY_WITH_TIMEOUT(!linesStarting(wholeLines(journal), Journal::kLost).isEmpty(),
                                     kSamplesMs);
            const int beforeBack = samples();
            model().clearFaults();
            QTRY_VERIFY_WITH_TIMEOUT(!linesStarting(wholeLines(journal), Journal::kBack).isEmpty(),
                                     kSamplesMs);
            QTRY_VERIFY_WITH_TIMEOUT(samples() >= beforeBack + kSamplesBeforeKill, kSamplesMs);
        }
        const int seen = samples();
        program.kill(); // SIGKILL on this system
        QVERIFY(program.waitForFinished(kStartMs));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);

        // What the kill left: one journal, its whole lines, nothing written after them.
        QCOMPARE(journalsIn(data.path()), QStringList{journal});
        const QList<QByteArray> lines = wholeLines(journal);
        const QList<QByteArray> written = linesStarting(lines, Journal::kSample);
        QVERIFY(written.size() >= seen);
        // One run: its entries numbered on from 1 across the outage. Two polls within one second
        // of the station's run time (a loaded machine) rewrite the current entry, as the
        // recording does, so an entry may come twice and its last line holds.
        QList<QByteArray> sampleLines;
        for (const QByteArray& line : written) {
            const int entry = numbersOf(line).value(0);
            if (entry > 0 && entry == sampleLines.size()) {
                sampleLines.last() = line;
                continue;
            }
            QCOMPARE(entry, sampleLines.size() + 1);
            sampleLines << line;
        }
        QCOMPARE(linesStarting(lines, Journal::kLost).size(), dropLink ? 1 : 0);
        QCOMPARE(linesStarting(lines, Journal::kBack).size(), dropLink ? 1 : 0);
        QVERIFY(linesStarting(lines, Journal::kEnd).isEmpty());

        // The next start, in the same per-user folders, offers the run; the operator keeps it.
        makeWindow();
        QVERIFY(stationThread());
        stationThread()->setPolling(false);
        QVERIFY(settle());
        QCOMPARE(RunKeeper::defaultJournalFolder(), QFileInfo(journal).absolutePath());
        auto answer = answerNextMessageBox(QMessageBox::Yes);
        w->offerUnfinishedRuns();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QVERIFY2(answer->text.contains(QStringLiteral("«Sn63»")), qPrintable(answer->text));
        QVERIFY2(answer->text.contains(QStringLiteral("(%1 точек)").arg(sampleLines.size())),
                 qPrintable(answer->text));
        QVERIFY(!QFile::exists(journal));

        const QString report = recordingOf(*w)->openedReportPath();
        QVERIFY(!report.isEmpty());
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QTextCodec::codecForName(Ini::kCodec)->toUnicode(file.readAll());
        QStringList rows = text.split(QStringLiteral("\r\n"));
        QCOMPARE(rows.takeLast(), QString());
        QCOMPARE(rows.value(0), QStringLiteral("Step=1;Name=Sn63"));
        QCOMPARE(rows.value(1), QString::fromUtf8(Report::kHeaderLine));
        rows = rows.mid(2);

        // Every sample of the journal, one row each: time, bottom, board, the step's setpoints
        // while the station runs (bottom 180, board 150 in step 0; 200 and 217 in step 1), powers.
        QCOMPARE(rows.size(), sampleLines.size());
        const int jobBottom[] = {180, 200};
        const int jobBoard[] = {150, 217};
        for (int k = 0; k < rows.size(); ++k) {
            const QVector<int> s = numbersOf(sampleLines[k]);
            const int step = s.value(7);
            QVERIFY2(step == 0 || step == 1, sampleLines[k].constData());
            const bool running = s.value(6) != 0;
            const QString expected =
                QStringLiteral("%1;%2;%3;%4;%5;%6;%7")
                    .arg(s.value(1))
                    .arg(s.value(3))
                    .arg(s.value(2))
                    .arg(running ? QString::number(jobBottom[step]) : QString())
                    .arg(running ? QString::number(jobBoard[step]) : QString())
                    .arg(s.value(5))
                    .arg(s.value(4));
            QCOMPARE(rows[k], expected);
        }
        // The step's time counted, so the setpoints were in the report to be checked.
        QVERIFY(numbersOf(sampleLines.last()).value(6) != 0);
    }

private:
    QProcess program;
    QByteArray dataHome; // the test's own, restored after each run
};

ZELVO_TEST_MAIN(RunKillTest)
#include "tst_runkill.moc"
