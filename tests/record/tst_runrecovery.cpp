// The runs a crash left unfinished, offered by the window at start: a report on the operator's
// word, opened as "Открыть отчет" opens it, or the journal kept for later; a journal that cannot
// be read is told and left alone.
#include "app/mainwindow.h"
#include "modalanswer.h"
#include "profilebuilders.h"
#include "record/chartpanel.h"
#include "record/journalreader.h"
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

// A run of 30 samples cut off before its end, as a kill leaves it; returns the journal's path.
QString leaveUnfinishedRun(const QDateTime& start)
{
    const ProfileData profile = profileOf({simpleStep(BottomTemp, 180, BoardTemp, 150, 60),
                                           simpleStep(BottomTemp, 200, BoardTemp, 217, 60)});
    RecordBuffers record;
    RunJournal journal(RunKeeper::defaultJournalFolder());
    journal.start(start, QStringLiteral("Sn63"), profile, 1);
    for (int k = 0; k < 30; ++k) {
        StatusReply s;
        s.timeWord = quint16(2 * k);
        s.boardTemp = quint16(40 + k);
        s.bottomTemp = quint16(60 + 2 * k);
        s.statusBits = quint8(0x40 | (k < 20 ? 1 : 2));
        const int index = record.append(s);
        if (k == 0 || k == 20)
            record.takeSetpoints(profile, k == 0 ? 0 : 1);
        journal.recordSample(record, index);
    }
    journal.waitWritten();
    return journal.path();
}

} // namespace

class RunRecoveryTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void cleanup() { stop(); }

    void anUnfinishedRunIsOfferedAsAReport_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes: kept and opened") << true;
        QTest::newRow("no: left for later") << false;
    }
    void anUnfinishedRunIsOfferedAsAReport()
    {
        QFETCH(bool, yes);
        QVERIFY2(start(false), qPrintable(errorString()));
        const QString journal = leaveUnfinishedRun(QDateTime(QDate(2026, 12, 13), QTime(9, 41)));
        QVERIFY(!journal.isEmpty());
        const QByteArray expected = readRunJournal(journal).reportBytes();
        const QString report = QDir(RunRecording::reportsFolder())
                                   .filePath(QStringLiteral("Sn63_2026-12-13_09-41.csv"));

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
