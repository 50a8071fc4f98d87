// The run journal: what a run leaves on disk while it is recorded, and what is read back from it
// after the program died: the report the recording would have given, byte for byte.
#include "record/journalreader.h"
#include "record/reportfile.h"
#include "record/runjournal.h"

#include "diskfaults.h"
#include "profilebuilders.h"
#include "runat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>

namespace
{

const QDateTime kStart(QDate(2026, 12, 13), QTime(9, 41, 5));

// Bottom 180 / board 150, then bottom 200 with the top at fixed power, then the board alone.
ProfileData profileA()
{
    return profileOf({simpleStep(BottomTemp, 180, BoardTemp, 150, 60),
                      simpleStep(BottomTemp, 200, FixedPower, 5000, 60),
                      simpleStep(Off, 0, BoardTemp, 217, 60)});
}

// The profile the station reports when it is read back in the middle of the run.
ProfileData profileB()
{
    return profileOf(
        {simpleStep(BottomTemp, 175, BoardTemp, 140, 60), simpleStep(BoardTemp, 230, Off, 0, 60)});
}

// What happens in a recorded run, as the window drives the recording and the journal.
struct Event {
    enum Kind {
        Samples,    // `count` polls, one a second from `seconds`, in station step `step`
        Setpoints,  // the recording takes the profile's setpoints from step index `step`
        ReadBack,   // the station's profile B replaces the profile; its setpoints are taken
        Restart,    // the recording starts again at entry 1
        ReportStep, // the operator chose report step `step`
        Start,      // the journal starts here (by default before the first event)
        Lost,       // the link went down at `seconds` after the start ...
        Back,       // ... and came back
        Alarm,      // alarm `step` (AlarmKind) rose at run time `seconds` ...
        Cleared,    // ... and its condition ended
    };
    Kind kind;
    int seconds = 0;
    int count = 0;
    int step = 1;
    bool counting = true;
};

Event samples(int from, int count, int step = 1, bool counting = true)
{
    return {Event::Samples, from, count, step, counting};
}
Event setpoints(int fromStep = 0)
{
    return {Event::Setpoints, 0, 0, fromStep, true};
}
Event happens(Event::Kind kind, int value = 0)
{
    return {kind, value, 0, value, true};
}
Event alarm(Event::Kind kind, AlarmKind rule, int seconds)
{
    return {kind, seconds, 0, int(rule), true};
}

using Events = QVector<Event>;

// The recording and its journal, driven through the events.
struct PlayedRun {
    std::unique_ptr<RecordBuffers> record = std::make_unique<RecordBuffers>();
    ProfileData profile = profileA();
    int step = 5;
    QVector<JournalAlarm> alarms; // as played
};

// A new run of the journal, unless `goesOn` or the events start it later.
void play(const Events& events, PlayedRun& run, RunJournal& journal, const QString& name,
          bool goesOn = false)
{
    const bool startsLater = std::any_of(events.begin(), events.end(),
                                         [](const Event& e) { return e.kind == Event::Start; });
    auto startJournal = [&] { journal.start(kStart, name, run.profile, run.step); };
    if (!startsLater && !goesOn)
        startJournal();
    RecordBuffers& r = *run.record;
    for (const Event& e : events) {
        switch (e.kind) {
        case Event::Samples:
            for (int k = 0; k < e.count; ++k) {
                const int n = r.append(statusAt(e.seconds + k, e.step, e.counting));
                journal.recordSample(r, n);
            }
            break;
        case Event::Setpoints:
            r.takeSetpoints(run.profile, e.step);
            journal.noteSetpoints(r);
            break;
        case Event::ReadBack:
            run.profile = profileB();
            journal.noteProfile(name, run.profile);
            r.takeSetpoints(run.profile, 0);
            journal.noteSetpoints(r);
            break;
        case Event::Restart:
            r.restartRecording();
            break;
        case Event::ReportStep:
            run.step = e.step;
            journal.noteReportStep(e.step);
            break;
        case Event::Start:
            startJournal();
            break;
        case Event::Lost:
            journal.linkLost(kStart.addSecs(e.seconds));
            break;
        case Event::Back:
            journal.linkRestored(kStart.addSecs(e.seconds));
            break;
        case Event::Alarm:
        case Event::Cleared: {
            JournalAlarm a;
            a.event = {AlarmKind(e.step), e.kind == Event::Alarm, double(e.seconds),
                       e.kind == Event::Alarm ? QStringLiteral("Плата выше 260 °C; 100%")
                                              : QString()};
            a.at = kStart.addSecs(e.seconds);
            journal.noteAlarm(a.event, a.at);
            run.alarms.append(a);
            break;
        }
        }
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The soldering run most tests cut or break: 20 samples in step 1, its setpoints taken after the
// first one, as the window does.
const Events kTwentySamples = {samples(0, 1), setpoints(), samples(1, 19)};

enum class Cut { InsideLine, AfterLine, NulTail, DamagedLine, NanBoard, InfTime, HugeBottom };
enum class Fault { FullAtStart, FullInRun, SizeLimitInRun, ReadOnlyFolder, NoFolder };

} // namespace

Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(Events)
Q_DECLARE_METATYPE(Cut)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(JournalProblem)

class RunJournalTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTripGivesTheSameReport_data();
    void roundTripGivesTheSameReport();
    void eachSampleIsOnDiskAndOnlyTheEndMarkFinishes();
    void whatIsWrittenIsSyncedInTheRunAndAtItsEnd();
    void aFileCutOffIsReadToItsLastWholeLine_data();
    void aFileCutOffIsReadToItsLastWholeLine();
    void aLastLineWithoutItsEndIsNotRead_data();
    void aLastLineWithoutItsEndIsNotRead();
    void foreignAndNewerFilesAreRefusedAndLeft_data();
    void foreignAndNewerFilesAreRefusedAndLeft();
    void aVersionOneJournalIsStillRead();
    void aFailedDiskStopsTheJournalOnce_data();
    void aFailedDiskStopsTheJournalOnce();
};

void RunJournalTest::roundTripGivesTheSameReport_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("outages"); // how many; the last one still open when negative

    const Events soldering = {samples(0, 1), setpoints(), samples(1, 29), samples(30, 20, 2),
                              samples(50, 10, 3)};
    QTest::newRow("soldering run, finished") << soldering << "Sn63" << true << 0;
    QTest::newRow("soldering run, the program died") << soldering << "Sn63" << false << 0;
    QTest::newRow("the step timer not counting")
        << Events{samples(0, 1, 1, false), setpoints(), samples(1, 9, 1, false), samples(10, 5)}
        << "Sn63" << true << 0;
    QTest::newRow("a poll in the same second replaces the entry")
        << Events{samples(0, 1), setpoints(), samples(1, 5), samples(5, 1, 2), samples(6, 4, 2)}
        << "Sn63" << true << 0;
    QTest::newRow("profile read back in the middle")
        << Events{samples(0, 1), setpoints(), samples(1, 10), happens(Event::ReadBack),
                  samples(11, 10, 2)}
        << "Sn63" << true << 0;
    QTest::newRow("recording restarted")
        << Events{samples(0, 1),    setpoints(),  samples(1, 10),  happens(Event::Restart),
                  samples(0, 1, 2), setpoints(1), samples(1, 5, 2)}
        << "Sn63" << true << 0;
    QTest::newRow("report step changed, then back") << Events{samples(0, 1),
                                                              setpoints(),
                                                              happens(Event::ReportStep, 1),
                                                              samples(1, 12),
                                                              happens(Event::ReportStep, 10),
                                                              happens(Event::ReportStep, 5),
                                                              samples(13, 3)}
                                                    << "Sn63" << false << 0;
    QTest::newRow("journal started at the fourth sample")
        << Events{samples(0, 1), setpoints(), samples(1, 2), happens(Event::Start), samples(3, 9)}
        << "Sn63" << true << 0;
    QTest::newRow("past 7599 samples, the last entry replaced")
        << Events{samples(0, 1), setpoints(), samples(1, 4000), samples(4001, 3700, 2)} << "Sn63"
        << false << 0;
    QTest::newRow("name of blanks, semicolons, Cyrillic")
        << kTwentySamples << " Пайка; 1%\t" << true << 0;
    QTest::newRow("empty name") << kTwentySamples << "" << true << 0;
    QTest::newRow("no samples") << Events{} << "Sn63" << false << 0;
    QTest::newRow("an outage inside the run: one run, gap marked")
        << Events{samples(0, 1),
                  setpoints(),
                  samples(1, 9),
                  happens(Event::Lost, 10),
                  happens(Event::Back, 25),
                  samples(25, 10)}
        << "Sn63" << true << 1;
    QTest::newRow("two outages")
        << Events{samples(0, 10), happens(Event::Lost, 10), happens(Event::Back, 12),
                  samples(12, 3), happens(Event::Lost, 15), happens(Event::Back, 40),
                  samples(40, 3)}
        << "Sn63" << true << 2;
    QTest::newRow("the program died inside an outage")
        << Events{samples(0, 1), setpoints(), samples(1, 9), happens(Event::Lost, 10)} << "Sn63"
        << false << -1;
    QTest::newRow("alarms rise and clear among the samples")
        << Events{samples(0, 1),
                  setpoints(),
                  samples(1, 9),
                  alarm(Event::Alarm, AlarmKind::BoardLimit, 9),
                  alarm(Event::Alarm, AlarmKind::NoRise, 9),
                  samples(10, 5),
                  alarm(Event::Cleared, AlarmKind::BoardLimit, 14),
                  samples(15, 5, 2),
                  alarm(Event::Alarm, AlarmKind::StepOverTime, 19)}
        << "Sn63" << false << 0;
}

// What the journal gives back is the report that a save of the recording writes, and the run's
// start, name, step, profile and outages.
void RunJournalTest::roundTripGivesTheSameReport()
{
    QFETCH(Events, events);
    QFETCH(QString, name);
    QFETCH(bool, finished);
    QFETCH(int, outages);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("runs"));

    PlayedRun run;
    QString path;
    {
        RunJournal journal(folder);
        play(events, run, journal, name);
        if (finished)
            journal.finish(*run.record, kStart.addSecs(3600));
        QVERIFY(journal.waitWritten());
        QCOMPARE(journal.state(), finished ? RunJournal::State::Idle : RunJournal::State::Writing);
        path = journal.path();
    }
    QVERIFY(path.startsWith(folder + '/'));
    QCOMPARE(unfinishedJournals(folder), finished ? QStringList() : QStringList{path});

    const RecoveredRun back = readRunJournal(path);
    QCOMPARE(back.problem, JournalProblem::None);
    QCOMPARE(back.sampleCount(), run.record->reportRowCount);
    QCOMPARE(back.reportBytes(), reportBytes(*run.record, run.step, name));
    QCOMPARE(back.startedAt, kStart);
    QCOMPARE(back.profileName, name);
    QCOMPARE(back.reportStep, run.step);
    QVERIFY(sameProfileData(back.profile, run.profile));
    QCOMPARE(back.finished, finished);
    if (finished)
        QCOMPARE(back.endedAt, kStart.addSecs(3600));
    QVERIFY(!back.cutShort);
    QCOMPARE(back.alarms.size(), run.alarms.size());
    for (int k = 0; k < back.alarms.size(); ++k) {
        const JournalAlarm& a = back.alarms[k];
        const JournalAlarm& played = run.alarms[k];
        QCOMPARE(a.event.kind, played.event.kind);
        QCOMPARE(a.event.raised, played.event.raised);
        QCOMPARE(a.event.time, played.event.time);
        QCOMPARE(a.event.reason, played.event.reason);
        QCOMPARE(a.at, played.at);
    }
    QCOMPARE(back.outages.size(), qAbs(outages));
    for (int k = 0; k < back.outages.size(); ++k) {
        const JournalOutage& o = back.outages[k];
        QVERIFY(o.lost.isValid());
        if (outages < 0 && k == back.outages.size() - 1)
            QVERIFY(!o.back.isValid());
        else
            QVERIFY(o.lost < o.back);
    }
}

// A sample is in the file as soon as the writer had it, before the run ends (a kill loses no
// more); only the end mark makes a journal finished; a run's file is deleted only when asked.
void RunJournalTest::eachSampleIsOnDiskAndOnlyTheEndMarkFinishes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("runs"));
    PlayedRun first;
    QString firstPath;
    QString secondPath;
    {
        RunJournal journal(folder);
        QCOMPARE(journal.state(), RunJournal::State::Idle);
        play({samples(0, 1), setpoints(), samples(1, 2)}, first, journal, QStringLiteral("A"));
        QCOMPARE(journal.state(), RunJournal::State::Writing);
        QVERIFY(journal.waitWritten());
        firstPath = journal.path();
        QCOMPARE(readRunJournal(firstPath).sampleCount(), 3);
        QCOMPARE(unfinishedJournals(folder), QStringList{firstPath});

        journal.finish(*first.record);
        QCOMPARE(journal.state(), RunJournal::State::Idle);
        QVERIFY(journal.waitWritten());
        QVERIFY(journalFinished(firstPath));
        QCOMPARE(unfinishedJournals(folder), QStringList());

        // A second run in the same second: a file of its own; the program ends in its middle.
        PlayedRun second;
        play({samples(0, 2)}, second, journal, QStringLiteral("B"));
        QVERIFY(journal.waitWritten());
        secondPath = journal.path();
        QVERIFY(secondPath != firstPath);
    }
    QCOMPARE(unfinishedJournals(folder), QStringList{secondPath});
    QCOMPARE(readRunJournal(secondPath).sampleCount(), 2);
    const RecoveredRun firstBack = readRunJournal(firstPath);
    QVERIFY(firstBack.finished);
    QCOMPARE(firstBack.reportBytes(), reportBytes(*first.record, 5, QStringLiteral("A")));

    // Discarded once its report is written: that run's file goes, no other. Its start was not
    // known: it counts as the moment the journal started.
    {
        RunJournal journal(folder);
        PlayedRun third;
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        journal.start(QDateTime(), QStringLiteral("C"), third.profile, third.step);
        play({samples(0, 2)}, third, journal, QStringLiteral("C"), true);
        journal.finish(*third.record);
        QVERIFY(journal.waitWritten());
        const QString thirdPath = journal.path();
        QVERIFY(QFileInfo::exists(thirdPath));
        const QDateTime started = readRunJournal(thirdPath).startedAt;
        QVERIFY2(started >= before && started <= QDateTime::currentDateTime(),
                 qPrintable(started.toString()));
        journal.discard();
        QVERIFY(journal.waitWritten());
        QVERIFY(!QFileInfo::exists(thirdPath));
    }
    QVERIFY(QFileInfo::exists(firstPath));
    QVERIFY(QFileInfo::exists(secondPath));
    QVERIFY(removeRunJournal(secondPath));
    QCOMPARE(unfinishedJournals(folder), QStringList());
}

// A power cut keeps what the last sync made durable: lines written in the run are synced without
// waiting for its end, and the end syncs the file whole, end mark included.
void RunJournalTest::whatIsWrittenIsSyncedInTheRunAndAtItsEnd()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::atomic<qint64> synced{0};
    std::atomic<int> syncs{0};
    RunJournal journal(dir.path(), [&](qint64 bytes) {
        synced = bytes;
        ++syncs;
    });
    PlayedRun run;
    const auto writtenSize = [&] { return QFileInfo(journal.path()).size(); };

    // Generous: the writer syncs within RunJournal::kSyncIntervalMs of its last line.
    play(kTwentySamples, run, journal, QStringLiteral("Sn63"));
    QVERIFY(journal.waitWritten());
    QVERIFY(writtenSize() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(synced.load(), writtenSize(), 30000);
    play({samples(20, 5)}, run, journal, QStringLiteral("Sn63"), true);
    QVERIFY(journal.waitWritten());
    QTRY_COMPARE_WITH_TIMEOUT(synced.load(), writtenSize(), 30000);

    const int inRun = syncs;
    play({samples(25, 5)}, run, journal, QStringLiteral("Sn63"), true);
    journal.finish(*run.record);
    QVERIFY(journal.waitWritten());
    QVERIFY(journalFinished(journal.path()));
    QVERIFY(syncs > inRun);
    QCOMPARE(synced.load(), writtenSize());
}

void RunJournalTest::aFileCutOffIsReadToItsLastWholeLine_data()
{
    QTest::addColumn<Cut>("cut");
    QTest::addColumn<int>("sample"); // the sample line the cut is in or after
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("cutShort");
    QTest::newRow("inside the last sample") << Cut::InsideLine << 20 << 19 << true;
    QTest::newRow("inside sample 7") << Cut::InsideLine << 7 << 6 << true;
    QTest::newRow("inside the first sample") << Cut::InsideLine << 1 << 0 << true;
    QTest::newRow("after a whole line") << Cut::AfterLine << 12 << 12 << false;
    QTest::newRow("zero bytes after sample 9 (power cut)") << Cut::NulTail << 9 << 9 << true;
    QTest::newRow("a damaged field in sample 4") << Cut::DamagedLine << 4 << 3 << true;
    // Numbers no sensor gives are damage too, not readings for the report.
    QTest::newRow("board nan in sample 6") << Cut::NanBoard << 6 << 5 << true;
    QTest::newRow("time inf in sample 8") << Cut::InfTime << 8 << 7 << true;
    QTest::newRow("bottom 1e300 in sample 10") << Cut::HugeBottom << 10 << 9 << true;
}

void RunJournalTest::aFileCutOffIsReadToItsLastWholeLine()
{
    QFETCH(Cut, cut);
    QFETCH(int, sample);
    QFETCH(int, kept);
    QFETCH(bool, cutShort);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PlayedRun run;
    QString path;
    {
        RunJournal journal(dir.path());
        play(kTwentySamples, run, journal, QStringLiteral("Sn63"));
        QVERIFY(journal.waitWritten());
        path = journal.path();
    }
    QByteArray bytes = fileBytes(path);
    const int at = bytes.indexOf("\ns " + QByteArray::number(sample) + ' ') + 1;
    QVERIFY(at > 0);
    const int end = bytes.indexOf('\n', at) + 1;
    switch (cut) {
    case Cut::InsideLine:
        bytes.truncate(at + 5);
        break;
    case Cut::AfterLine:
        bytes.truncate(end);
        break;
    case Cut::NulTail:
        bytes = bytes.left(end) + QByteArray(4096, '\0');
        break;
    case Cut::DamagedLine:
        bytes[at + 4] = 'x';
        break;
    case Cut::NanBoard:
    case Cut::InfTime:
    case Cut::HugeBottom: {
        // "s n time board bottom ...": one field of the line replaced.
        QList<QByteArray> fields = bytes.mid(at, end - 1 - at).split(' ');
        const int field = cut == Cut::NanBoard ? 3 : cut == Cut::InfTime ? 2 : 4;
        fields[field] = cut == Cut::NanBoard ? "nan" : cut == Cut::InfTime ? "inf" : "1e300";
        bytes = bytes.left(at) + fields.join(' ') + bytes.mid(end - 1);
        break;
    }
    }
    writeFile(path, bytes);

    // What the recording held of the samples kept, with the setpoints taken after the first.
    PlayedRun expected;
    if (kept > 0) {
        expected.record->append(statusAt(0, 1, true));
        expected.record->takeSetpoints(expected.profile, 0);
        for (int k = 1; k < kept; ++k)
            expected.record->append(statusAt(k, 1, true));
    }
    const RecoveredRun back = readRunJournal(path);
    QCOMPARE(back.problem, JournalProblem::None);
    QCOMPARE(back.sampleCount(), kept);
    QCOMPARE(back.cutShort, cutShort);
    QVERIFY(!back.finished);
    if (kept > 0)
        QCOMPARE(back.reportBytes(), reportBytes(*expected.record, 5, QStringLiteral("Sn63")));
    QCOMPARE(back.profileName, QStringLiteral("Sn63"));
    QCOMPARE(unfinishedJournals(dir.path()), QStringList{path});
    QCOMPARE(fileBytes(path), bytes); // read, never repaired
}

void RunJournalTest::aLastLineWithoutItsEndIsNotRead_data()
{
    // What follows twenty samples of "Sn63" at report step 5, the last line then cut.
    QTest::addColumn<QString>("renamed"); // the profile's new name, when it changes
    QTest::addColumn<Events>("events");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("cut"); // bytes taken off the end of the file, its last line end first
    QTest::newRow("a new name cut inside") << "Sn63Pb37" << Events{} << false << 4;
    QTest::newRow("a new name whole but for its line end") << "Sn63Pb37" << Events{} << false << 1;
    QTest::newRow("report step 10 cut to 1")
        << "" << Events{happens(Event::ReportStep, 10)} << false << 2;
    QTest::newRow("a sample whole but for its line end")
        << "" << Events{samples(20, 1)} << false << 1;
    QTest::newRow("the end mark cut") << "" << Events{} << true << 3;
}

// Only a line with its line end was written whole: a cut "name Sn63Pb37" could read "Sn63P", a
// cut "step 10" could read 1. The file is read up to the line before.
void RunJournalTest::aLastLineWithoutItsEndIsNotRead()
{
    QFETCH(QString, renamed);
    QFETCH(Events, events);
    QFETCH(bool, finished);
    QFETCH(int, cut);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PlayedRun run;
    QString path;
    {
        RunJournal journal(dir.path());
        play(kTwentySamples, run, journal, QStringLiteral("Sn63"));
        if (!renamed.isEmpty())
            journal.noteProfile(renamed, run.profile);
        play(events, run, journal, QStringLiteral("Sn63"), true);
        if (finished)
            journal.finish(*run.record);
        QVERIFY(journal.waitWritten());
        path = journal.path();
    }
    QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.endsWith('\n'));
    bytes.chop(cut);
    writeFile(path, bytes);

    const RecoveredRun back = readRunJournal(path);
    QCOMPARE(back.problem, JournalProblem::None);
    QVERIFY(back.cutShort);
    QVERIFY(!back.finished);
    QCOMPARE(back.profileName, QStringLiteral("Sn63"));
    QCOMPARE(back.reportStep, 5);
    QCOMPARE(back.sampleCount(), 20);
    QCOMPARE(unfinishedJournals(dir.path()), QStringList{path});
}

void RunJournalTest::foreignAndNewerFilesAreRefusedAndLeft_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<JournalProblem>("problem");
    QTest::addColumn<QString>("text");
    QTest::newRow("a report under a journal's name")
        << QByteArray("Step=5;Name=AB\r\nTime;\xD2\xED;T\xEF;Job_\xD2\xED;Job_T\xEF;Pwr_Bot;"
                      "Pwr_Top\r\n1;2;3;;;0;0\r\n")
        << JournalProblem::Foreign << "не является журналом процесса Zelvo";
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << JournalProblem::Foreign << "не является журналом процесса Zelvo";
    QTest::newRow("one line of text, no line end")
        << QByteArray("hello") << JournalProblem::Foreign << "не является журналом процесса Zelvo";
    QTest::newRow("version not a number")
        << QByteArray("ZelvoRunJournal one\nstart 0\n") << JournalProblem::Foreign
        << "не является журналом процесса Zelvo";
    QTest::newRow("a newer format")
        << QByteArray("ZelvoRunJournal 3\nstart 1765618865000\nsamples 1 2 3\n")
        << JournalProblem::Newer << "записан более новой версией программы (формат 3)";
    QTest::newRow("empty") << QByteArray() << JournalProblem::Empty << "пуст";
    QTest::newRow("cut inside the first line")
        << QByteArray("ZelvoRunJour") << JournalProblem::Empty << "пуст";
}

// Refused with a reason that names the file; the file stays as it was, still listed.
void RunJournalTest::foreignAndNewerFilesAreRefusedAndLeft()
{
    QFETCH(QByteArray, bytes);
    QFETCH(JournalProblem, problem);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("run_2026-12-13_09-41-05.journal"));
    writeFile(path, bytes);
    QCOMPARE(unfinishedJournals(dir.path()), QStringList{path});

    const RecoveredRun back = readRunJournal(path);
    QCOMPARE(back.problem, problem);
    QCOMPARE(back.sampleCount(), 0);
    QVERIFY(back.reportBytes().isEmpty());
    const QString reason = journalProblemText(back, path);
    QVERIFY2(reason.contains(text) && reason.contains(QDir::toNativeSeparators(path)),
             qPrintable(reason));
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(unfinishedJournals(dir.path()), QStringList{path});
}

// A journal the program wrote before alarms were journaled reads as it did then.
void RunJournalTest::aVersionOneJournalIsStillRead()
{
    QBuffer file;
    file.setData("ZelvoRunJournal 1\n"
                 "start 1765618865000\n"
                 "name Sn63\n"
                 "step 10\n"
                 "profile 1 2 180 15 1 150 10 0 0 60\n"
                 "s 1 0 96 150 6 0 1 0\n"
                 "job 180 150 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                 "s 2 1 97 151 6 0 1 0\n"
                 "end 1765618870000\n");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const RecoveredRun back = readRunJournal(file);
    QCOMPARE(back.problem, JournalProblem::None);
    QCOMPARE(back.version, 1);
    QVERIFY(back.finished);
    QVERIFY(!back.cutShort);
    QCOMPARE(back.sampleCount(), 2);
    QCOMPARE(back.reportStep, 10);
    QCOMPARE(back.profile.stepCount, quint8(1));
    QCOMPARE(back.record->jobBoard[0], 150.0);
    QVERIFY(back.alarms.isEmpty());
}

void RunJournalTest::aFailedDiskStopsTheJournalOnce_data()
{
    QTest::addColumn<Fault>("fault");
    // Samples left readable in the file (-1: no file), and whether it ends inside a line; a full
    // disk still takes what fits in the file's last block: at least that many, ending anywhere.
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("cutShort");
    QTest::newRow("disk full at the start") << Fault::FullAtStart << -1 << true << false;
    QTest::newRow("disk full in the run") << Fault::FullInRun << 5 << false << false;
    QTest::newRow("file size limit inside a line") << Fault::SizeLimitInRun << 5 << true << true;
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << -1 << true << false;
    QTest::newRow("folder cannot be made") << Fault::NoFolder << -1 << true << false;
}

// The journal stops, says so once, the run goes on in memory; what was written stays readable;
// the next run tries again.
void RunJournalTest::aFailedDiskStopsTheJournalOnce()
{
    QFETCH(Fault, fault);
    QFETCH(int, kept);
    QFETCH(bool, exact);
    QFETCH(bool, cutShort);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.filePath(QStringLiteral("runs"));
    std::unique_ptr<FullDisk> disk;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (fault == Fault::FullAtStart || fault == Fault::FullInRun) {
        disk = std::make_unique<FullDisk>(folder);
        if (!disk->isMounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs to fill: ") + disk->errorString()));
    } else if (fault == Fault::ReadOnlyFolder || fault == Fault::NoFolder) {
        readOnly = std::make_unique<ReadOnlyFolder>(folder);
        if (!readOnly->isMounted())
            QSKIP(qPrintable(QStringLiteral("no read-only tmpfs: ") + readOnly->errorString()));
        if (fault == Fault::NoFolder)
            folder += QStringLiteral("/runs");
    }
    if (fault == Fault::FullAtStart)
        QVERIFY(disk->fill());

    PlayedRun run;
    RunJournal journal(folder);
    QSignalSpy failed(&journal, &RunJournal::failed);
    const bool inRun = fault == Fault::FullInRun || fault == Fault::SizeLimitInRun;
    if (inRun) {
        play({samples(0, 1), setpoints(), samples(1, 4)}, run, journal, QStringLiteral("Sn63"));
        QVERIFY(journal.waitWritten());
        QCOMPARE(journal.state(), RunJournal::State::Writing);
        if (fault == Fault::FullInRun) {
            QVERIFY(disk->fill());
            play({samples(5, 300)}, run, journal, QStringLiteral("Sn63"), true);
            QVERIFY(journal.waitWritten());
        } else {
            FileSizeLimit limit(QFileInfo(journal.path()).size() + 6);
            QVERIFY(limit.isValid());
            play({samples(5, 3)}, run, journal, QStringLiteral("Sn63"), true);
            QVERIFY(journal.waitWritten());
        }
    } else {
        play(kTwentySamples, run, journal, QStringLiteral("Sn63"));
    }
    QVERIFY(failed.wait(5000) || failed.size() == 1);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(journal.state(), RunJournal::State::Failed);
    const QString text = failed.first().first().toString();
    QCOMPARE(text, journal.failureText());
    if (disk)
        QCOMPARE(text, QStringLiteral("Недостаточно места на диске: журнал процесса не "
                                      "записывается, процесс хранится только в памяти"));
    else
        QVERIFY2(text.endsWith(QStringLiteral(
                     ": журнал процесса не записывается, процесс хранится только в памяти")),
                 qPrintable(text));

    // The run goes on without the journal, and nothing more is said.
    const int samplesBefore = run.record->reportRowCount;
    play({samples(1000, 10)}, run, journal, QStringLiteral("Sn63"), true);
    QCOMPARE(run.record->reportRowCount, samplesBefore + 10);
    journal.finish(*run.record);
    QVERIFY(journal.waitWritten());
    QTest::qWait(50);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(journal.state(), RunJournal::State::Failed);

    const QString path = journal.path();
    if (kept < 0) {
        QVERIFY(path.isEmpty() || readRunJournal(path).sampleCount() == 0);
    } else {
        const RecoveredRun back = readRunJournal(path);
        QCOMPARE(back.problem, JournalProblem::None);
        if (exact) {
            QCOMPARE(back.sampleCount(), kept);
            QCOMPARE(back.cutShort, cutShort);
        } else {
            QVERIFY(back.sampleCount() >= kept && back.sampleCount() < 305);
        }
        QVERIFY(!back.finished);
        QCOMPARE(unfinishedJournals(folder), QStringList{path});
        journal.discard(); // the report was saved elsewhere: the broken journal goes
        QVERIFY(journal.waitWritten());
        QVERIFY(!QFileInfo::exists(path));
    }

    // The next run journals again once the disk takes it.
    if (fault == Fault::SizeLimitInRun) {
        PlayedRun next;
        play(kTwentySamples, next, journal, QStringLiteral("Sn63"));
        QVERIFY(journal.waitWritten());
        QCOMPARE(journal.state(), RunJournal::State::Writing);
        QCOMPARE(readRunJournal(journal.path()).sampleCount(), 20);
        QCOMPARE(failed.size(), 1);
    }
}

QTEST_GUILESS_MAIN(RunJournalTest)
#include "tst_runjournal.moc"
