/*
 * Tests SimFixture, which gives a test a private temporary directory as working directory and
 * HOME, with a Documents folder and a Zelvo.ini, and restores both when destroyed. The ini maps
 * COM1 to a simulated station line and COM2..COM10 to paths with no file behind them. The station
 * is reached through PosixLine with request frames from simrequests.h. Its model logs and counts
 * requests and turns refused ones into a report the fixture fails the test with. The other cases
 * check answerNextMessageBox and answerNextFileDialog, which must be armed before the blocking
 * dialog call; their shared answer records title, text, whether it answered and any error.
 */
#include "modalanswer.h"
#include "posixline.h"
#include "simfixture.h"
#include "testmain.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

class SimFixtureTest : public QObject
{
    Q_OBJECT

private slots:
    void worldIsPrivateAndRestored_data();
    void worldIsPrivateAndRestored();
    void stationAnswersOnComOne();
    void refusedRequestFailsTheTest();
    void messageBoxIsAnswered_data();
    void messageBoxIsAnswered();
    void messageBoxWithoutTheButtonIsClosed();
    void fileDialogIsAnswered();
    void fileDialogIsCancelled();
    void saveDialogTakesAnExistingFile();
    void saveDialogWithTheNameFieldFocused();
    void openDialogRefusesAMissingFile();
    void helperGivesUpWhenNothingAppears();
};

void SimFixtureTest::worldIsPrivateAndRestored_data()
{
    QTest::addColumn<bool>("selectPort");
    QTest::newRow("port map only") << false;
    QTest::newRow("port chosen") << true;
}

void SimFixtureTest::worldIsPrivateAndRestored()
{
    QFETCH(bool, selectPort);
    const QString oldDir = QDir::currentPath();
    const QByteArray oldHome = qgetenv("HOME");
    QString dir;
    {
        // The fixture lives in an inner block so that its destructor runs before the closing
        // checks. Those checks compare the working directory and HOME with the values saved above
        // and expect the directory to be gone.
        SimFixtureOptions options;
        options.selectPort = selectPort;
        SimFixture fx(options);
        QVERIFY2(fx.isValid(), qPrintable(fx.errorString()));
        dir = fx.dir();
        // The working directory is compared with the canonical form of the fixture directory,
        // since the current path comes back with symbolic links resolved.
        QCOMPARE(QDir::currentPath(), QDir(dir).canonicalPath());
        QCOMPARE(QDir::homePath(), dir);
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                 fx.documentsPath());
        QVERIFY(QFileInfo(fx.documentsPath()).isDir());

        // Read the file the way the program does: relative to the working directory.
        QSettings ini(QStringLiteral("Zelvo.ini"), QSettings::IniFormat);
        // The ini is read as windows-1251 text.
        ini.setIniCodec("windows-1251");
        QCOMPARE(ini.value(QStringLiteral("Devices/COM1")).toString(), fx.devicePath());
        QVERIFY(QFile::exists(fx.devicePath()));
        // COM2 to COM10 are mapped too, but to paths with no file behind them, so only COM1
        // reaches a station.
        for (int n = 2; n <= 10; ++n) {
            const QString path = ini.value(QStringLiteral("Devices/COM%1").arg(n)).toString();
            QVERIFY(!path.isEmpty());
            QVERIFY(!QFile::exists(path));
        }
        // COM/Port is written only when the options ask for a chosen port, and it then names port
        // 1.
        QCOMPARE(ini.contains(QStringLiteral("COM/Port")), selectPort);
        if (selectPort)
            QCOMPARE(ini.value(QStringLiteral("COM/Port")).toInt(), 1);
    }
    QCOMPARE(QDir::currentPath(), oldDir);
    QCOMPARE(qgetenv("HOME"), oldHome);
    QVERIFY(!QFileInfo::exists(dir));
}

void SimFixtureTest::stationAnswersOnComOne()
{
    SimFixture fx;
    QVERIFY2(fx.isValid(), qPrintable(fx.errorString()));
    PosixLine line(fx.devicePath());
    QVERIFY(line.isOpen());
    // A status request gets a 15-byte reply. transact returns empty if the write fails, and the
    // 5000 ms quiet limit gives the simulated station time to answer.
    const QByteArray reply = line.transact(request(Cmd::ReadStatus), 15, 5000);
    QCOMPARE(reply.size(), 15);
    QVERIFY(replyValid(reply));
    // The model logs each request it handled, so a single entry shows that no other traffic
    // reached it.
    QCOMPARE(fx.model().requestLog().size(), 1);
}

// A frame the station refuses (a variable read without its number) makes the report with
// which the fixture fails the test that sent it.
void SimFixtureTest::refusedRequestFailsTheTest()
{
    auto fx = std::make_unique<SimFixture>();
    QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
    PosixLine line(fx->devicePath());
    // No reply comes for the refused frame, so the read ends empty after 300 ms of quiet.
    QVERIFY(line.transact(QByteArray::fromHex("1000ef"), 5, 300).isEmpty());
    // The count is polled with QTRY_COMPARE, since the read can return before the model has
    // counted the refusal.
    QTRY_COMPARE(fx->model().malformedRequests(), 1);
    QCOMPARE(fx->refusalReport(),
             QStringLiteral("the station refused 1 malformed request(s): malformed request (len "
                            "wrong for the command): 10 00 ef"));
    // Clearing the counts empties the report, so the fixture has nothing left to fail this test
    // with.
    fx->model().clearCounts(); // this test meant to send it
    QVERIFY(fx->refusalReport().isEmpty());
}

void SimFixtureTest::messageBoxIsAnswered_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("Yes") << int(QMessageBox::Yes);
    QTest::newRow("No") << int(QMessageBox::No);
}

void SimFixtureTest::messageBoxIsAnswered()
{
    QFETCH(int, button);
    // Armed before the static call blocks. The helper presses the requested button in the next box
    // that opens and fills the shared answer.
    const auto answer = answerNextMessageBox(QMessageBox::StandardButton(button));
    const int got = QMessageBox::question(nullptr, QStringLiteral("Предупреждение"),
                                          QStringLiteral("Перезаписать?"),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    QCOMPARE(got, button);
    QVERIFY(answer->answered);
    QCOMPARE(answer->title, QStringLiteral("Предупреждение"));
    QCOMPARE(answer->text, QStringLiteral("Перезаписать?"));
}

void SimFixtureTest::messageBoxWithoutTheButtonIsClosed()
{
    // The box offers only Ok, so Yes cannot be pressed: the helper closes the box instead, leaves
    // answered false and records why in error.
    const auto answer = answerNextMessageBox(QMessageBox::Yes);
    QMessageBox::warning(nullptr, QStringLiteral("Предупреждение"),
                         QStringLiteral("Нет профиля для удаления"), QMessageBox::Ok);
    QVERIFY(!answer->answered);
    QVERIFY(!answer->error.isEmpty());
}

void SimFixtureTest::fileDialogIsAnswered()
{
    SimFixture fx;
    // The file must exist, because an open dialog refuses a missing file. The Cyrillic folder name
    // sends a non-ASCII path through the helper.
    const QString path = fx.documentsPath() + QStringLiteral("/Профили/a.prf");
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    const auto answer = answerNextFileDialog(path);
    const QString got = QFileDialog::getOpenFileName(
        nullptr, QStringLiteral("Открыть"), fx.documentsPath(), QStringLiteral("Профили (*.prf)"));
    QCOMPARE(got, path);
    QVERIFY(answer->answered);
    QCOMPARE(answer->title, QStringLiteral("Открыть"));
    // For a file dialog, the answer's text holds the starting directory passed to the call.
    QCOMPARE(answer->text, fx.documentsPath());
}

void SimFixtureTest::fileDialogIsCancelled()
{
    SimFixture fx;
    // An empty path cancels the dialog: the call returns an empty string, and the helper still
    // counts as having answered.
    const auto answer = answerNextFileDialog(QString());
    const QString got = QFileDialog::getSaveFileName(nullptr, QString(), fx.documentsPath());
    QVERIFY(got.isEmpty());
    QVERIFY(answer->answered);
}

void SimFixtureTest::saveDialogTakesAnExistingFile()
{
    SimFixture fx;
    const QString path = fx.documentsPath() + QStringLiteral("/old.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const auto answer = answerNextFileDialog(path);
    // Naming a file that already exists in a save dialog still returns that path.
    QCOMPARE(QFileDialog::getSaveFileName(nullptr, QString(), fx.dir()), path);
    QVERIFY(answer->answered);
}

void SimFixtureTest::saveDialogWithTheNameFieldFocused()
{
    // As a user who clicked into the name field first: the helper must still put the name there.
    SimFixture fx;
    const QString path = fx.documentsPath() + QStringLiteral("/new.csv");
    // A dialog object of its own lets the test look up the name field by its object name
    // fileNameEdit before exec starts.
    QFileDialog dialog(nullptr, QString(), fx.dir());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    bool focused = false;
    // Queued to run once exec's event loop starts. It focuses the name field and types a different
    // name, which the helper's answer must replace.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        name->setFocus();
        name->setText(QStringLiteral("typed.csv"));
        focused = name->hasFocus();
    });
    const auto answer = answerNextFileDialog(path);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(focused);
    // The dialog accepted the helper's path, not the typed name.
    QCOMPARE(dialog.selectedFiles(), QStringList{path});
    QVERIFY(answer->answered);
}

void SimFixtureTest::openDialogRefusesAMissingFile()
{
    SimFixture fx;
    // An open dialog refuses a file that does not exist. The call returns empty, the helper
    // reports that it did not answer, and its error names the file.
    const auto answer = answerNextFileDialog(fx.dir() + QStringLiteral("/missing.prf"));
    QVERIFY(QFileDialog::getOpenFileName(nullptr, QString(), fx.dir()).isEmpty());
    QVERIFY(!answer->answered);
    QVERIFY(answer->error.contains(QStringLiteral("missing.prf")));
}

void SimFixtureTest::helperGivesUpWhenNothingAppears()
{
    // With no box opening, the helper gives up after its 50 wait. wait() returns true once it has
    // finished, leaving answered false and an error set.
    const auto answer = answerNextMessageBox(QMessageBox::Ok, 50);
    QVERIFY(answer->wait());
    QVERIFY(!answer->answered);
    QVERIFY(!answer->error.isEmpty());
}

ZELVO_TEST_MAIN(SimFixtureTest)
#include "tst_simfixture.moc"
