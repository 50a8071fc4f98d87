// The runs a crash left unfinished, offered by the window at start: a report on the operator's
// word, opened as "Открыть отчет" opens it, or the journal kept for later; a journal that cannot
// be read is told and left alone; a finished journal whose report was kept goes unasked.
#include "app/mainwindow.h"
#include "modalanswer.h"
#include "profilebuilders.h"
#include "record/chartpanel.h"
#include "record/journalreader.h"
#include "record/reportfile.h"
#include "record/runjournal.h"
#include "record/runkeeper.h"
#include "record/runrecording.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

namespace
{

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A run of 30 samples as the program journals it: cut off before its end, as a kill leaves it,
// or finished. Returns the journal's path; `record` takes the recording.
QString leaveRun(const QDateTime& start, bool finished = false, RecordBuffers* record = nullptr)
{
    const ProfileData profile = profileOf({simpleStep(BottomTemp, 180, BoardTemp, 150, 60),
                                           simpleStep(BottomTemp, 200, BoardTemp, 217, 60)});
    RecordBuffers own;
    RecordBuffers& r = record ? *record : own;
    RunJournal journal(RunKeeper::defaultJournalFolder());
    journal.start(start, QStringLiteral("Sn63"), profile, 1);
    for (int k = 0; k < 30; ++k) {
        StatusReply s;
        s.timeWord = quint16(2 * k);
        s.boardTemp = quint16(40 + k);
        s.bottomTemp = quint16(60 + 2 * k);
        s.statusBits = quint8(0x40 | (k < 20 ? 1 : 2));
        const int index = r.append(s);
        if (k == 0 || k == 20)
            r.takeSetpoints(profile, k == 0 ? 0 : 1);
        journal.recordSample(r, index);
    }
    if (finished)
        journal.finish(r);
    journal.waitWritten();
    return journal.path();
}

const QDateTime kStart(QDate(2026, 12, 13), QTime(9, 41));

// Answers every message box: Yes where it asks, OK where it tells; `texts` gets each box's text.
struct BoxesAnswered {
    std::shared_ptr<QStringList> texts = std::make_shared<QStringList>();
    std::shared_ptr<ModalAnswer> watch;

    BoxesAnswered()
    {
        auto seen = texts;
        watch = modal_detail::answerNext<QMessageBox>(
            [seen](QMessageBox* box, ModalAnswer& r) {
                *seen << box->text();
                modal_detail::answerMessageBox(
                    box, box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok, r);
            },
            0, true);
    }
    ~BoxesAnswered() { watch->stop(); }
};

} // namespace

class RunRecoveryTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void cleanup() { stop(); }

    void anUnfinishedRunIsOfferedAsAReport_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("nameTaken"); // a report of that name is there already
        QTest::newRow("yes: kept and opened") << true << false;
        QTest::newRow("no: left for later") << false << false;
        QTest::newRow("yes, its name taken: kept beside the other") << true << true;
    }
    void anUnfinishedRunIsOfferedAsAReport()
    {
        QFETCH(bool, yes);
        QFETCH(bool, nameTaken);
        QVERIFY2(start(false), qPrintable(errorString()));
        const QString journal = leaveRun(kStart);
        QVERIFY(!journal.isEmpty());
        const QByteArray expected = readRunJournal(journal).reportBytes();
        const QDir reports(RunRecording::reportsFolder());
        const QString taken = reports.filePath(QStringLiteral("Sn63_2026-12-13_09-41.csv"));
        const QByteArray other = "Step=1;Name=Sn63\r\nanother run of the same start\r\n";
        if (nameTaken)
            writeFile(taken, other);
        const QString report =
            nameTaken ? reports.filePath(QStringLiteral("Sn63_2026-12-13_09-41_2.csv")) : taken;

        auto answer = answerNextMessageBox(yes ? QMessageBox::Yes : QMessageBox::No);
        w->offerUnfinishedRuns();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(answer->text, QStringLiteral("Найден незавершенный процесс «Sn63» от 13.12.2026 "
                                              "09:41 (30 точек). Сохранить его как отчет?"));
        QCOMPARE(QFile::exists(journal), !yes);
        QCOMPARE(QFile::exists(report), yes);
        auto* recording = w->findChild<RunRecording*>();
        if (yes) {
            QCOMPARE(readAll(report), expected);
            QCOMPARE(recording->openedReportPath(), report);
            QCOMPARE(recording->openedCount(), 30);
            QCOMPARE(w->findChild<ChartPanel*>()->recentReports().value(0), report);
        } else {
            QVERIFY(!recording->hasOpened());
        }
        if (nameTaken)
            QCOMPARE(readAll(taken), other);
    }

    // The report cannot be written (its folder's name taken by a file): said, and the journal
    // stays to be offered again.
    void aReportNotSavedKeepsItsJournal()
    {
        QVERIFY2(start(false), qPrintable(errorString()));
        const QString journal = leaveRun(kStart);
        QVERIFY(!journal.isEmpty());
        const QByteArray before = readAll(journal);
        const QString reports = RunRecording::reportsFolder();
        QVERIFY(QDir(reports).removeRecursively());
        writeFile(reports, "not a folder");

        {
            BoxesAnswered boxes;
            w->offerUnfinishedRuns();
            QCOMPARE(boxes.texts->size(), 2);
            QVERIFY2(boxes.texts->at(1).startsWith(QStringLiteral("Отчет процесса не сохранен: ")),
                     qPrintable(boxes.texts->at(1)));
        }
        QCOMPARE(readAll(journal), before);
        QCOMPARE(unfinishedJournals(RunKeeper::defaultJournalFolder()), QStringList{journal});
        QVERIFY(!recordingOf(*w)->hasOpened());
    }

    // A finished journal is left when the program ends between the run's report and the
    // journal's removal: with its report there, under its own name or a numbered one, it goes
    // at the next start unasked; without it, it stays, as does a file that is not its report.
    void aFinishedJournalGoesWhenItsReportIsKept_data()
    {
        QTest::addColumn<QString>("reportName"); // empty: none
        QTest::addColumn<bool>("sameRun");       // the file holds this run's report
        QTest::addColumn<bool>("goes");
        QTest::newRow("its report kept") << "Sn63_2026-12-13_09-41.csv" << true << true;
        QTest::newRow("kept under a numbered name")
            << "Sn63_2026-12-13_09-41_2.csv" << true << true;
        QTest::newRow("no report") << "" << false << false;
        QTest::newRow("another run under its name")
            << "Sn63_2026-12-13_09-41.csv" << false << false;
    }
    void aFinishedJournalGoesWhenItsReportIsKept()
    {
        QFETCH(QString, reportName);
        QFETCH(bool, sameRun);
        QFETCH(bool, goes);
        QVERIFY2(start(false), qPrintable(errorString()));
        RecordBuffers record;
        const QString journal = leaveRun(kStart, true, &record);
        QVERIFY(journalFinished(journal));
        // As the keeper writes it: from the recording, not from the journal.
        QByteArray report = reportBytes(record, 1, QStringLiteral("Sn63"));
        if (!sameRun)
            report.replace("Step=1;", "Step=5;");
        const QDir reports(RunRecording::reportsFolder());
        if (!reportName.isEmpty())
            writeFile(reports.filePath(reportName), report);
        // The other reports of the folder stay as they are.
        const QByteArray elsewhere = "Step=1;Name=Sn63\r\n";
        writeFile(reports.filePath(QStringLiteral("Sn63_2026-12-12_08-00.csv")), elsewhere);

        {
            BoxesAnswered boxes;
            w->offerUnfinishedRuns();
            QCOMPARE(*boxes.texts, QStringList());
        }
        QCOMPARE(QFile::exists(journal), !goes);
        QVERIFY(unfinishedJournals(RunKeeper::defaultJournalFolder()).isEmpty());
        if (!reportName.isEmpty())
            QCOMPARE(readAll(reports.filePath(reportName)), report);
        QCOMPARE(readAll(reports.filePath(QStringLiteral("Sn63_2026-12-12_08-00.csv"))), elsewhere);
        QVERIFY(!recordingOf(*w)->hasOpened());
    }

    void aJournalThatCannotBeReadIsToldAndLeft()
    {
        QVERIFY2(start(false), qPrintable(errorString()));
        const QString folder = RunKeeper::defaultJournalFolder();
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("other.journal"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ZelvoRunJournal 99\nstart 1765618860000\n");
        file.close();

        auto answer = answerNextMessageBox(QMessageBox::Ok);
        w->offerUnfinishedRuns();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(answer->text, journalProblemText(readRunJournal(path), path));
        QVERIFY(QFile::exists(path));
        QVERIFY(QDir(RunRecording::reportsFolder()).entryList(QDir::Files).isEmpty());
    }
};

ZELVO_TEST_MAIN(RunRecoveryTest)
#include "tst_runrecovery.moc"
