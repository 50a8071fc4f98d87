// The run keeper: a recorded run is on disk while it goes on and in the reports folder once it
// ended, written as a report save writes it; a journal that cannot be written costs nothing but
// the journal.
#include "record/journalreader.h"
#include "record/runjournal.h"
#include "record/runkeeper.h"
#include "record/runrecording.h"

#include "profilebuilders.h"
#include "runat.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace
{

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A recording and its keeper as the window wires them, in folders of a temporary directory.
struct Kept {
    explicit Kept(const QString& journals, const QString& reports)
    {
        RunKeeper::Hooks hooks;
        hooks.profileName = [this] { return name; };
        hooks.reportStep = [this] { return step; };
        hooks.profile = [this] { return profile; };
        hooks.reportsFolder = [reports] { return reports; };
        keeper = std::make_unique<RunKeeper>(&recording, journals, std::move(hooks));
    }

    // `count` polls of a running station from `from` s, the setpoints taken after the first.
    void samples(int from, int count)
    {
        for (int k = 0; k < count; ++k) {
            recording.append(statusAt(from + k, 1));
            if (from + k == 0)
                recording.live().takeSetpoints(profile, 0);
        }
    }

    QString name = QStringLiteral("Sn63");
    int step = 1;
    ProfileData profile = profileOf({simpleStep(BottomTemp, 180, BoardTemp, 150, 60),
                                     simpleStep(BottomTemp, 200, BoardTemp, 217, 60)});
    RunRecording recording;
    std::unique_ptr<RunKeeper> keeper;
};

} // namespace

class RunKeeperTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        journals = dir.filePath(QStringLiteral("runs"));
        reports = dir.filePath(QStringLiteral("Отчеты"));
        QVERIFY(QDir().mkpath(reports));
    }
    void cleanup()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

    void anEndedRunIsKeptAsItsReport_data();
    void anEndedRunIsKeptAsItsReport();
    void aRunCutOffLeavesItsJournal();
    void aJournalThatCannotBeWrittenIsToldAndTheRunIsKept();
    void aReportNotWrittenLeavesTheJournalForLater();

private:
    QTemporaryDir dir;
    QString journals;
    QString reports;
};

void RunKeeperTest::anEndedRunIsKeptAsItsReport_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("step");
    QTest::newRow("one run") << 1 << 1;
    QTest::newRow("report step 5") << 1 << 5;
    // The same profile and start: the second report takes a free name beside the first.
    QTest::newRow("two runs, one start") << 2 << 1;
}

void RunKeeperTest::anEndedRunIsKeptAsItsReport()
{
    QFETCH(int, runs);
    QFETCH(int, step);
    Kept kept(journals, reports);
    kept.step = step;
    QSignalSpy keptAt(kept.keeper.get(), &RunKeeper::reportKept);
    QSignalSpy told(kept.keeper.get(), &RunKeeper::told);
    const QDateTime start(QDate(2026, 12, 13), QTime(9, 41));

    QStringList paths;
    for (int run = 0; run < runs; ++run) {
        kept.recording.idleReset();
        kept.samples(0, 30);
        kept.recording.setRunStartedAt(start);
        QVERIFY(kept.keeper->inRun());
        QVERIFY(kept.recording.unsaved());
        kept.recording.idleReset();
        kept.recording.idleReset(); // the idle polls after the end keep nothing more

        QCOMPARE(keptAt.count(), run + 1);
        const QString path = keptAt.last().at(0).toString();
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(reports).absoluteFilePath());
        QVERIFY(!paths.contains(path));
        paths << path;
        // What "Сохранить отчет как..." writes for the same run, byte for byte.
        QCOMPARE(contents(path), kept.recording.reportBytes(step, kept.name));
        QVERIFY(!kept.recording.unsaved());
        QVERIFY(told.last().at(0).toString().contains(QDir::toNativeSeparators(path)));
        QVERIFY(kept.keeper->journal().waitWritten());
        QVERIFY(QDir(journals).entryList(QDir::Files).isEmpty());
    }
    QCOMPARE(QFileInfo(paths.first()).fileName(), QStringLiteral("Sn63_2026-12-13_09-41.csv"));
}

// A kill in the middle of a run: the journal is left without its end mark and gives back the
// report the recording would have given, the link's outage marked inside the one run.
void RunKeeperTest::aRunCutOffLeavesItsJournal()
{
    QString journal;
    QByteArray expected;
    {
        Kept kept(journals, reports);
        kept.samples(0, 12);
        kept.keeper->linkLost();
        kept.keeper->linkRestored();
        kept.samples(12, 8);
        QVERIFY(kept.keeper->journal().waitWritten());
        journal = kept.keeper->journal().path();
        expected = kept.recording.reportBytes(kept.step, kept.name);
    }
    QCOMPARE(unfinishedJournals(journals), QStringList{journal});
    const RecoveredRun run = readRunJournal(journal);
    QCOMPARE(run.problem, JournalProblem::None);
    QCOMPARE(run.sampleCount(), 20);
    QCOMPARE(run.outages.size(), 1);
    QCOMPARE(run.reportBytes(), expected);
    QVERIFY(QDir(reports).entryList(QDir::Files).isEmpty());
}

// A folder that takes no file: said once, the run goes on and its report is still written.
void RunKeeperTest::aJournalThatCannotBeWrittenIsToldAndTheRunIsKept()
{
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Kept kept(QDir(blocker).filePath(QStringLiteral("runs")), reports);
    QSignalSpy told(kept.keeper.get(), &RunKeeper::told);
    QSignalSpy keptAt(kept.keeper.get(), &RunKeeper::reportKept);

    kept.samples(0, 10);
    QVERIFY(kept.keeper->journal().waitWritten());
    QTRY_COMPARE(told.count(), 1);
    QCOMPARE(told.first().at(0).toString(), kept.keeper->journal().failureText());
    kept.samples(10, 10);
    QVERIFY(kept.keeper->journal().waitWritten());
    QCoreApplication::processEvents();
    QCOMPARE(told.count(), 1);

    kept.recording.idleReset();
    QCOMPARE(keptAt.count(), 1);
    QCOMPARE(contents(keptAt.first().at(0).toString()),
             kept.recording.reportBytes(kept.step, kept.name));
}

// The reports folder takes no file: the run stays unsaved and its journal stays to be offered.
void RunKeeperTest::aReportNotWrittenLeavesTheJournalForLater()
{
    Kept kept(journals, dir.filePath(QStringLiteral("missing")));
    QSignalSpy told(kept.keeper.get(), &RunKeeper::told);
    QSignalSpy keptAt(kept.keeper.get(), &RunKeeper::reportKept);
    kept.samples(0, 10);
    kept.recording.idleReset();
    QCOMPARE(keptAt.count(), 0);
    QCOMPARE(told.count(), 1);
    QVERIFY(kept.recording.unsaved());
    QVERIFY(kept.keeper->journal().waitWritten());
    kept.keeper.reset();
    QCOMPARE(unfinishedJournals(journals).size(), 1);
}

QTEST_GUILESS_MAIN(RunKeeperTest)
#include "tst_runkeeper.moc"
