// Not a test of its own: the test program tst_testsafety runs it and reads what it printed. Two
// test functions leave a modal box and a file dialog that nothing answers; the third passes.
#include "testmain.h"

#include <QFileDialog>
#include <QMessageBox>

class UnansweredModals : public QObject
{
    Q_OBJECT

private slots:
    void unansweredBox()
    {
        QMessageBox::warning(nullptr, QStringLiteral("Предупреждение"),
                             QStringLiteral("Этот вопрос никто не ждал"), QMessageBox::Ok);
    }

    void unansweredFileDialog()
    {
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("Открыть отчет"));
    }

    void nextFunctionRuns() { QVERIFY(true); }
};

ZELVO_TEST_MAIN(UnansweredModals)
#include "unanswered_modals.moc"
