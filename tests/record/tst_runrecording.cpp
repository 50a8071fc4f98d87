#include "record/runrecording.h"

#include <QTemporaryDir>
#include <QtTest>

namespace
{

StatusReply runningAt(int seconds, int board)
{
    StatusReply s;
    s.timeWord = quint16(seconds * 2);
    s.boardTemp = quint16(board);
    s.bottomTemp = quint16(board + 20);
    s.statusBits = 0x41; // step 1, its timer counting
    return s;
}

// Twelve live samples, one a second from 0 s at 101.. degrees, then an opened report of two
// rows (0 s and 5 s at 50 and 60 degrees).
void liveRunUnderAReport(RunRecording& r)
{
    r.restartRecording();
    for (int t = 0; t < 12; ++t)
        r.append(runningAt(t, 101 + t));
    std::vector<ReportRow> rows(kReportRows);
    rows[1].time = 0;
    rows[1].boardTemp = 50;
    rows[2].time = 5;
    rows[2].boardTemp = 60;
    r.showOpened(std::move(rows), 2);
}

enum class Write { Append, Restart, ClearTemperatures, Clear, IdleReset };

} // namespace

Q_DECLARE_METATYPE(Write)

class RunRecordingTest : public QObject
{
    Q_OBJECT

private slots:
    // Whatever writes the live run's times first takes the opened report's values in their
    // place (the report's rows, zeros past them); an idle poll writes none and leaves it apart.
    void aWriteTakesTheOpenedReportIn_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<bool>("stillOpened");
        QTest::addColumn<double>("time2");
        QTest::addColumn<double>("board2");
        QTest::addColumn<double>("board12");
        QTest::newRow("sample") << Write::Append << false << 5.0 << 60.0 << 0.0;
        QTest::newRow("restart") << Write::Restart << false << 5.0 << 60.0 << 0.0;
        QTest::newRow("cleared temperatures")
            << Write::ClearTemperatures << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("cleared run") << Write::Clear << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("idle poll") << Write::IdleReset << true << 1.0 << 102.0 << 112.0;
    }

    void aWriteTakesTheOpenedReportIn()
    {
        QFETCH(Write, write);
        auto r = std::make_unique<RunRecording>();
        liveRunUnderAReport(*r);
        QCOMPARE(r->live().boardTemp[12], 112.0); // beneath the report until written to
        switch (write) {
        case Write::Append:
            r->append(runningAt(30, 200));
            break;
        case Write::Restart:
            r->restartRecording();
            break;
        case Write::ClearTemperatures:
            r->clearTemperatures();
            break;
        case Write::Clear:
            r->clear();
            break;
        case Write::IdleReset:
            r->live().idleReset();
            break;
        }
        QTEST(r->hasOpened(), "stillOpened");
        QTEST(r->live().timeSec[2], "time2");
        QTEST(r->live().boardTemp[2], "board2");
        QTEST(r->live().boardTemp[12], "board12");
    }

    // A report written counts the live run as saved, whether an opened report stood in for it
    // or not; the next sample makes it unsaved again.
    void aSavedRunIsNotUnsaved()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto r = std::make_unique<RunRecording>();
        QVERIFY(!r->unsaved()); // nothing recorded
        liveRunUnderAReport(*r);
        QVERIFY(r->unsaved());
        QVERIFY(r->writeReport(dir.filePath(QStringLiteral("a.csv")), 5, QStringLiteral("AB")));
        QVERIFY(!r->unsaved());
        r->append(runningAt(12, 120));
        QVERIFY(r->unsaved());
    }
};

QTEST_APPLESS_MAIN(RunRecordingTest)
#include "tst_runrecording.moc"
