// The suite's own safety: a modal box or dialog that no test answers fails its test function,
// naming what it showed, and is closed, so the test program goes on with the next function
// instead of hanging until QtTest's watchdog ends it. Checked on a test program made for it
// (unanswered_modals.cpp), run as a separate process.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

class TestSafetyTest : public QObject
{
    Q_OBJECT

private slots:
    void anUnansweredModalFailsItsTestAndTheNextOneRuns()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Without the watchdog QtTest's own ends the program, so this test ends either way.
        env.insert(QStringLiteral("QTEST_FUNCTION_TIMEOUT"), QStringLiteral("120000"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral(ZELVO_UNANSWERED_MODALS), QStringList());
        QVERIFY(child.waitForFinished(-1));
        const QString out = QString::fromUtf8(child.readAll());

        QVERIFY2(
            out.contains(QStringLiteral(
                "FAIL!  : UnansweredModals::unansweredBox() a modal QMessageBox that no test "
                "answered was closed after 5 s: \"Предупреждение\" Этот вопрос никто не ждал")),
            qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("FAIL!  : UnansweredModals::unansweredFileDialog() a "
                                             "modal QFileDialog that no test answered")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("PASS   : UnansweredModals::nextFunctionRuns()")),
                 qPrintable(out));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 2); // the two failures
    }
};

QTEST_GUILESS_MAIN(TestSafetyTest)
#include "tst_testsafety.moc"
