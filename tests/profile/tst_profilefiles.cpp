// Opening and saving ".prf" files from the main window, with the dialogs answered as an
// operator would. The station link stays down throughout.
#include "diskfaults.h"
#include "formwidgets.h"
#include "modalanswer.h"
#include "steptablehelpers.h"

#include "app/mainwindow.h"
#include "common/settingskeys.h"
#include "station/profileblock.h"
#include "testmain.h"
#include "windowslots.h"

#include <QLineEdit>
#include <QSettings>
#include <QtTest>

namespace
{

// Bottom "Tн" 245 °C at 1.5 °C/s, top "Фикс" 50 %, fan on, signal "1к", 60 s; then a second step.
const ProfileStep kFirst = makeStep(BottomTemp, 245, 15, FixedPower, 5000, 0, 1, 2, 60);
// Written to the file as "5; 180; 8; 5; 150; 20; 0; 3; 120".
const ProfileStep kSecond = makeStep(BoardTemp, 180, 8, BoardTemp, 150, 20, 0, 3, 120);

// Reads back with the program's codec, so non-ASCII keys and values compare as written.
QStringList groupKeys(const QString& path, const QString& group)
{
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec(Ini::kCodec);
    s.beginGroup(group);
    return s.childKeys();
}

// The key takes the "Group/key" form, as in "Header/CRC".
QVariant iniValue(const QString& path, const QString& key)
{
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec(Ini::kCodec);
    return s.value(key);
}

// Changes one value behind the window's back; QSettings writes it to disk when it is destroyed at
// the end of this helper.
void setIniValue(const QString& path, const QString& key, const QVariant& value)
{
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec(Ini::kCodec);
    s.setValue(key, value);
}

// QVERIFY here returns only from this helper, so a failed open is reported but the test continues.
void writeRaw(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

// Drives the main window by calling its slots by name. Two ModalAnswer objects answer every file
// dialog and message box and record how many appeared, along with the title, text, filters and
// proposed path of the last one.
class MainWindowTest : public StepTableTest
{
    Q_OBJECT

    FormWidgets form() const { return FormWidgets(w); } // the form of this function's window

private slots:
    void cleanupTestCase();
    void init();

    void saveAsWritesHeaderAndSteps();
    void saveOverOtherKeysLeavesTwoGroups();
    void hiddenValuesSaveAsLastTaken();
    void reopenShowsSameRowsWithoutWarning();
    void changedCheckCodeWarns();
    void longNameKeptWholeButSixBytesChecked();
    void cancelledOpenForgetsFile();
    void proposal_data();
    void proposal();
    void cancelledSaveAs();
    void unwritableTargetReported();
    void aFailedSaveKeepsTheOldFile_data();
    void aFailedSaveKeepsTheOldFile();
    void damagedFilesOpen_data();
    void damagedFilesOpen();

private:
    QString folder() const { return noPorts.filePath(QStringLiteral("Documents/Профили")); }
    QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }
    void load(const Steps& steps, const QString& name);
    QStringList shownSteps();
    quint8 expectedCrc(const Steps& steps, const QString& name);
    void saveAs(const QString& path);
    // Every file dialog from now on gets `path` ("" cancels) and counts afresh.
    void chooseFile(const QString& path);
    // Starts the counts afresh: file dialogs are cancelled, message boxes confirmed with OK.
    void clearDialogs();

    // Replaced, after stopping the old one, by chooseFile, and released in cleanupTestCase so no
    // answerer outlives the tests.
    std::shared_ptr<ModalAnswer> files;
    // Replaced by clearDialogs the same way, answering OK each time.
    std::shared_ptr<ModalAnswer> boxes;
};

void MainWindowTest::cleanupTestCase()
{
    files.reset();
    boxes.reset();
}

// The window never finds a station (see NoPortsDir); its documents folder is in the test's HOME.
void MainWindowTest::init()
{
    // The answerers are in place before the base init runs, so any dialog raised during it is
    // answered instead of waiting.
    clearDialogs();
    StepTableTest::init();
    // No station is linked, as every test here expects.
    QCOMPARE(w->linkSupervision().linkUp, 0);
}

void MainWindowTest::load(const Steps& steps, const QString& name)
{
    t.load(steps);
    profileEditor()->profileNameEdit()->setText(name);
}

// What the table shows, step by step, in the file's line format.
QStringList MainWindowTest::shownSteps()
{
    Profile* p = profileEditor()->profile();
    QStringList lines;
    for (int i = 0; i < p->stepCount; ++i) {
        const ProfileStep& s = p->steps[i];
        // Uses single spaces between fields, unlike the file's "; ", so damagedFilesOpen can split
        // a row on ' ': field 6 is the fan, 7 the signal, 8 the duration.
        lines << QString::asprintf("%i %i %i %i %i %i %i %i %i", s.bottomMode, s.bottomSetpoint,
                                   s.bottomRate, s.topMode, s.topSetpoint, s.topRate, s.fan,
                                   s.signalCode, s.duration);
    }
    return lines;
}

quint8 MainWindowTest::expectedCrc(const Steps& steps, const QString& name)
{
    // The expected header CRC is computed with the same checksum the station block uses, over the
    // profile and the name.
    return profileBlockChecksum(profileOf(steps), name);
}

void MainWindowTest::chooseFile(const QString& path)
{
    // The previous answerer is stopped first so that two answerers never race for one dialog.
    if (files)
        files->stop();
    files = answerFileDialogs(path);
}

void MainWindowTest::clearDialogs()
{
    chooseFile(QString());
    if (boxes)
        boxes->stop();
    boxes = answerMessageBoxes(QMessageBox::Ok);
}

void MainWindowTest::saveAs(const QString& path)
{
    chooseFile(path);
    callSlot(*w, "SaveAS_File");
    // Exactly one file dialog and no message box; the counts are then reset so the caller starts
    // its next step afresh.
    QCOMPARE(files->seen, 1);
    QCOMPARE(boxes->seen, 0);
    clearDialogs();
}

void MainWindowTest::saveAsWritesHeaderAndSteps()
{
    // The folder is removed so the check below shows that saving creates it.
    QDir(folder()).removeRecursively();
    load({kFirst, kSecond}, QStringLiteral("ABCDEF"));
    const QString path = inFolder(QStringLiteral("ABCDEF.prf"));
    chooseFile(path);
    callSlot(*w, "Save_File"); // no file yet: asks for one

    QCOMPARE(files->seen, 1);
    QCOMPARE(files->title, QStringLiteral("Сохранить профиль как..."));
    QCOMPARE(files->filters, QStringList{QStringLiteral("(*.prf)")});
    // The proposal equals the chosen path because "ABCDEF" is six characters long and is not cut.
    QCOMPARE(files->proposal, path);
    QVERIFY(QFileInfo(folder()).isDir());
    QCOMPARE(boxes->seen, 0);
    // After a first Save both the file path and the Save As path point to the new file.
    QCOMPARE(profileEditor()->profileFilePath(), path);
    QCOMPARE(profileEditor()->saveAsPath(), path);

    // Group names are ASCII, so no codec is needed for this read.
    QSettings s(path, QSettings::IniFormat);
    QCOMPARE(s.childGroups(), (QStringList{"Header", "Steps"}));
    QCOMPARE(iniValue(path, "Header/Name").toString(), QStringLiteral("ABCDEF"));
    QCOMPARE(iniValue(path, "Header/Count").toInt(), 2);
    QCOMPARE(iniValue(path, "Header/CRC").toInt(), int(expectedCrc({kFirst, kSecond}, "ABCDEF")));
    QCOMPARE(groupKeys(path, "Steps"), (QStringList{"1", "2"}));
    QCOMPARE(iniValue(path, "Steps/1").toString(),
             QStringLiteral("4; 245; 15; 3; 5000; 0; 1; 2; 60"));
    QCOMPARE(iniValue(path, "Steps/2").toString(),
             QStringLiteral("5; 180; 8; 5; 150; 20; 0; 3; 120"));
}

// A setpoint or rate the step's mode does not use is written as the profile held it when last
// loaded or saved, whatever was edited in the cell before its mode hid it; a mode chosen and
// dropped again is no change.
void MainWindowTest::hiddenValuesSaveAsLastTaken()
{
    // Marking the profile clean makes kFirst the baseline for change tracking.
    load({kFirst}, QStringLiteral("HIDE"));
    profileEditor()->markProfileClean();
    QComboBox* bottom = t.combo(kFirstStepRow, StepCol::BottomMode);
    const QString path = inFolder(QStringLiteral("HIDE.prf"));

    t.spin(kFirstStepRow, StepCol::BottomSetpoint)->setValue(300);
    bottom->setCurrentIndex(0);
    saveAs(path);
    // 300 was typed before mode 0 hid it, yet the saved line keeps 245, the value the profile held
    // when it was loaded.
    QCOMPARE(iniValue(path, "Steps/1").toString(),
             QStringLiteral("0; 245; 15; 3; 5000; 0; 1; 2; 60"));

    // Re-selecting "Tн" puts the rate editor back at 1.0; the typed 300 is then taken by this save
    // together with a rate of 10.
    bottom->setCurrentIndex(bottom->findText(QStringLiteral("Tн")));
    t.spin(kFirstStepRow, StepCol::BottomSetpoint)->setValue(300);
    callSlot(*w, "Save_File");
    bottom->setCurrentIndex(0);
    // Hiding the setpoint counts as a change from the saved profile.
    QVERIFY(profileEditor()->profileChanged());
    bottom->setCurrentIndex(bottom->findText(QStringLiteral("Tн")));
    t.spin(kFirstStepRow, StepCol::BottomSetpoint)->setValue(300);
    // Going back to "Tн" with the same 300 makes the profile equal to the save again, so a mode
    // chosen and dropped is no change.
    QVERIFY(!profileEditor()->profileChanged());

    bottom->setCurrentIndex(bottom->findText(QStringLiteral("Фикс")));
    bottom->setCurrentIndex(0);
    callSlot(*w, "Save_File");
    // Passing through "Фикс" reset the setpoint editor, but the line keeps 300 and 10, the values
    // taken by the previous save; 1.0 °C/s is written as 10, just as 1.5 is written as 15.
    QCOMPARE(iniValue(path, "Steps/1").toString(),
             QStringLiteral("0; 300; 10; 3; 5000; 0; 1; 2; 60"));
    t.combo(kFirstStepRow, StepCol::TopMode)->setCurrentIndex(0);
    callSlot(*w, "Save_File");
    // Only the top mode field becomes 0; its setpoint 5000 stays as last taken.
    QCOMPARE(iniValue(path, "Steps/1").toString(),
             QStringLiteral("0; 300; 10; 0; 5000; 0; 1; 2; 60"));
    QCOMPARE(boxes->seen, 0);
}

void MainWindowTest::saveOverOtherKeysLeavesTwoGroups()
{
    QDir().mkpath(folder());
    const QString path = inFolder(QStringLiteral("old.prf"));
    // An old file with extra groups and keys, and step keys 1 and 5, all of which the save must
    // drop.
    writeRaw(path, "[General]\nVersion=1\n[Header]\nName=old\nComment=x\nCount=5\n"
                   "[Steps]\n1=\"1; 1; 1; 1; 1; 1; 1; 1; 1\"\n5=\"0\"\n[Extra]\na=b\n");
    load({kSecond}, QStringLiteral("NEW"));
    // With a file path already set, Save_File writes straight to it without a dialog.
    profileEditor()->setProfileFilePath(path);
    callSlot(*w, "Save_File");

    QCOMPARE(files->seen, 0);
    QCOMPARE(boxes->seen, 0);
    QSettings s(path, QSettings::IniFormat);
    QCOMPARE(s.childGroups(), (QStringList{"Header", "Steps"}));
    QCOMPARE(s.childKeys(), QStringList());
    QCOMPARE(groupKeys(path, "Header"), (QStringList{"CRC", "Count", "Name"}));
    // Only the single new step is left; the old step 5 is gone.
    QCOMPARE(groupKeys(path, "Steps"), QStringList{"1"});
    QCOMPARE(iniValue(path, "Steps/1").toString(),
             QStringLiteral("5; 180; 8; 5; 150; 20; 0; 3; 120"));
}

void MainWindowTest::reopenShowsSameRowsWithoutWarning()
{
    load({kFirst, kSecond}, QStringLiteral("BGA-1"));
    const QStringList rows = shownSteps();
    const QString path = inFolder(QStringLiteral("reopen.prf"));
    saveAs(path);

    // The new profile, the cleared path, the report path and the disabled save buttons give the
    // load visible state to reset.
    callSlot(*w, "NewProf");
    profileEditor()->setProfileFilePath(QString());
    w->findChild<RunRecording*>()->setSavedReportPath(QStringLiteral("report.csv"));
    form().Save_File->setEnabled(false);
    form().SaveAS_File->setEnabled(false);
    chooseFile(path);
    callSlot(*w, "Load_File");

    QCOMPARE(files->seen, 1);
    QCOMPARE(files->title, QStringLiteral("Открыть профиль"));
    // The text recorded for a file dialog is its start directory, here the profiles folder.
    QCOMPARE(files->text, folder());
    QCOMPARE(files->filters, QStringList{QStringLiteral("(*.prf)")});
    QCOMPARE(boxes->seen, 0);
    QCOMPARE(shownSteps(), rows);
    QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("BGA-1"));
    QCOMPARE(profileEditor()->profileFilePath(), path);
    // Loading marks the profile as new, forgets the report path, sets skipNextRamLoad to 0 and
    // enables both save buttons again.
    QVERIFY(w->findChild<StationListPanel*>()->profileIsNew());
    QCOMPARE(w->findChild<RunRecording*>()->savedReportPath(), QString());
    QCOMPARE(profileEditor()->skipNextRamLoad(), 0);
    QVERIFY(form().Save_File->isEnabled());
    QVERIFY(form().SaveAS_File->isEnabled());
}

void MainWindowTest::changedCheckCodeWarns()
{
    load({kFirst, kSecond}, QStringLiteral("BGA-1"));
    const QStringList rows = shownSteps();
    const QString path = inFolder(QStringLiteral("damaged.prf"));
    saveAs(path);
    const int crc = iniValue(path, "Header/CRC").toInt();
    // (crc + 1) % 256 is always a different byte within 0 to 255; for example 255 becomes 0.
    setIniValue(path, "Header/CRC", (crc + 1) % 256);

    callSlot(*w, "NewProf");
    // Enabled first so the check below shows that the warning disables it.
    form().PlayStop->setEnabled(true);
    chooseFile(path);
    callSlot(*w, "Load_File");

    QCOMPARE(boxes->seen, 1);
    QCOMPARE(boxes->title, QStringLiteral("Предупреждение"));
    QCOMPARE(boxes->text, QStringLiteral("Ошибка контрольного кода"));
    QCOMPARE(profileEditor()->skipNextRamLoad(), 1);
    QVERIFY(!form().PlayStop->isEnabled());
    QCOMPARE(shownSteps(), rows); // the profile stays in the editor
}

void MainWindowTest::longNameKeptWholeButSixBytesChecked()
{
    load({kFirst}, QStringLiteral("ABCDEFGH"));
    chooseFile(inFolder(QStringLiteral("long.prf")));
    callSlot(*w, "SaveAS_File");
    // The proposal uses the name cut to six characters, while the file keeps all eight.
    QCOMPARE(files->proposal, inFolder(QStringLiteral("ABCDEF.prf")));
    const QString path = inFolder(QStringLiteral("long.prf"));
    QCOMPARE(iniValue(path, "Header/Name").toString(), QStringLiteral("ABCDEFGH"));
    // The CRC is computed over only the first six characters, "ABCDEF".
    QCOMPARE(iniValue(path, "Header/CRC").toInt(), int(expectedCrc({kFirst}, "ABCDEF")));

    clearDialogs();
    callSlot(*w, "NewProf");
    chooseFile(path);
    callSlot(*w, "Load_File");
    // Because the check on load uses the same six characters, the full eight-character name opens
    // without a warning.
    QCOMPARE(boxes->seen, 0);
    QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("ABCDEFGH"));
}

void MainWindowTest::cancelledOpenForgetsFile()
{
    load({kFirst, kSecond}, QStringLiteral("KEEP"));
    const QStringList rows = shownSteps();
    profileEditor()->setProfileFilePath(inFolder(QStringLiteral("earlier.prf")));
    // The folder is removed so the check below shows that Load_File creates it.
    QDir(folder()).removeRecursively();

    chooseFile(QString());
    callSlot(*w, "Load_File");
    QCOMPARE(files->seen, 1);
    QVERIFY(QFileInfo(folder()).isDir()); // created before the dialog
    // The cancelled open forgets the earlier file but leaves the profile and its name in the
    // editor.
    QCOMPARE(profileEditor()->profileFilePath(), QString());
    QCOMPARE(shownSteps(), rows);
    QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("KEEP"));

    // So the next Save asks for a name.
    clearDialogs();
    chooseFile(QString());
    callSlot(*w, "Save_File");
    QCOMPARE(files->seen, 1);
    QCOMPARE(files->title, QStringLiteral("Сохранить профиль как..."));
}

void MainWindowTest::proposal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saveAsPath");
    QTest::addColumn<QString>("proposal"); // file name in the profiles folder; empty: none
    // Names are cut to six characters for the proposed file name.
    QTest::newRow("AB") << "AB" << QString() << "AB.prf";
    QTest::newRow("cut to six") << "ABCDEFGH" << QString() << "ABCDEF.prf";
    // "Пайка123" gives the six characters "Пайка1", which are six bytes in windows-1251.
    QTest::newRow("cyrillic") << "Пайка123" << QString() << "Пайка1.prf";
    // With an empty name the dialog proposes only the folder.
    QTest::newRow("empty name") << QString() << QString() << QString();
    // An earlier Save As supplies the file name, but the proposal still lies in the profiles
    // folder, not in /elsewhere/dir.
    QTest::newRow("earlier save as") << "AB"
                                     << "/elsewhere/dir/X1.prf"
                                     << "X1.prf";
    // A path separator in the name becomes '_'.
    QTest::newRow("separator in the name") << "a/b" << QString() << "a_b.prf";
    // Each character outside windows-1251 becomes '_', so two characters give "__".
    QTest::newRow("not in windows-1251") << QStringLiteral("漢字") << QString() << "__.prf";
}

void MainWindowTest::proposal()
{
    QFETCH(QString, name);
    QFETCH(QString, saveAsPath);
    QFETCH(QString, proposal);
    load({kFirst}, name);
    profileEditor()->setSaveAsPath(saveAsPath);
    chooseFile(QString());
    callSlot(*w, "SaveAS_File");
    QCOMPARE(files->seen, 1);
    QCOMPARE(files->text, folder());
    // An empty expected proposal means the folder itself was proposed.
    QCOMPARE(files->proposal, proposal.isEmpty() ? folder() : inFolder(proposal));
}

void MainWindowTest::cancelledSaveAs()
{
    load({kFirst}, QStringLiteral("AB"));
    const QString written = inFolder(QStringLiteral("AB.prf"));
    // Removed first so the check below proves the cancelled Save As wrote nothing.
    QFile::remove(written);

    profileEditor()->setProfileFilePath(QStringLiteral("/somewhere/opened.prf"));
    chooseFile(QString());
    callSlot(*w, "SaveAS_File");
    // With no earlier Save As target, cancelling forgets the opened file's path.
    QCOMPARE(profileEditor()->profileFilePath(), QString());
    QVERIFY(!QFile::exists(written));

    // Once a Save As target exists, cancelling keeps both names.
    const QString target = inFolder(QStringLiteral("target.prf"));
    clearDialogs();
    saveAs(target);
    profileEditor()->setProfileFilePath(QStringLiteral("/somewhere/opened.prf"));
    chooseFile(QString());
    callSlot(*w, "SaveAS_File");
    QCOMPARE(profileEditor()->profileFilePath(), QStringLiteral("/somewhere/opened.prf"));
    QCOMPARE(profileEditor()->saveAsPath(), target);
}

// A target below a regular file cannot be created, whoever runs the test.
void MainWindowTest::unwritableTargetReported()
{
    // A regular file named "plain" makes any path below it impossible to create.
    writeRaw(noPorts.filePath(QStringLiteral("plain")), "x");
    const QString bad = noPorts.filePath(QStringLiteral("plain/p.prf"));
    load({kFirst}, QStringLiteral("AB"));

    profileEditor()->setProfileFilePath(QStringLiteral("/somewhere/opened.prf"));
    chooseFile(bad);
    callSlot(*w, "SaveAS_File");
    QCOMPARE(boxes->seen, 1);
    QCOMPARE(boxes->text, QStringLiteral("Невозможно открыть профиль"));
    QCOMPARE(boxes->title, QStringLiteral("Предупреждение"));
    // The failed Save As warns once and keeps the earlier file path.
    QCOMPARE(profileEditor()->profileFilePath(), QStringLiteral("/somewhere/opened.prf"));

    // Save to a file that cannot be written says so instead of passing in silence.
    clearDialogs();
    // With the path set directly, Save_File skips the dialog and must still report the failure.
    profileEditor()->setProfileFilePath(bad);
    callSlot(*w, "Save_File");
    QCOMPARE(files->seen, 0);
    QCOMPARE(boxes->seen, 1);
    QCOMPARE(boxes->text, QStringLiteral("Невозможно открыть профиль"));
}

void MainWindowTest::aFailedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("full disk, over old.prf") << true << true;
    QTest::newRow("full disk, new name") << true << false;
    QTest::newRow("file size limit, over old.prf") << false << true;
    QTest::newRow("file size limit, new name") << false << false;
}

// A save that fails (a full disk, or the file size limit for any user) leaves the old file as
// it was and no empty new one, says so, and the profile keeps no file of its own.
void MainWindowTest::aFailedSaveKeepsTheOldFile()
{
    QFETCH(bool, fullDisk);
    QFETCH(bool, oldFile);
    const QString sub = inFolder(QStringLiteral("full"));
    // When no filesystem can be mounted at sub for filling, the case is skipped rather than
    // failed.
    std::unique_ptr<FullDisk> disk;
    if (fullDisk) {
        disk = std::make_unique<FullDisk>(sub);
        if (!disk->isMounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs to fill: ") + disk->errorString()));
    } else {
        QVERIFY(QDir().mkpath(sub));
    }
    const QString path = QDir(sub).filePath(oldFile ? "old.prf" : "new.prf");
    // The old file's exact bytes, compared byte for byte after the failed save.
    const QByteArray old = "[Header]\nName=old\nCount=1\nCRC=0\n\n[Steps]\n1=\"0; 0; 0; 0; 0; 0; "
                           "0; 0; 15\"\n";
    if (oldFile)
        writeRaw(path, old);
    // The disk is filled only after the old file exists, so the old file fits.
    if (disk)
        QVERIFY(disk->fill());
    load({kFirst, kSecond}, QStringLiteral("NEW"));
    chooseFile(path);
    {
        // The size limit holds only inside this block, so it is lifted before the old file is read
        // back below.
        std::unique_ptr<FileSizeLimit> limit;
        if (!disk)
            limit = std::make_unique<FileSizeLimit>(64);
        callSlot(*w, "SaveAS_File");
    }
    QCOMPARE(files->seen, 1);
    QCOMPARE(boxes->seen, 1);
    QCOMPARE(boxes->title, QStringLiteral("Предупреждение"));
    if (disk)
        QCOMPARE(boxes->text, QStringLiteral("Недостаточно места на диске: файл не сохранен"));
    else
        QVERIFY2(boxes->text.contains(QStringLiteral("не сохранен")), qPrintable(boxes->text));
    // The file exists afterwards only if it existed before: a failed save leaves no empty new
    // file.
    QCOMPARE(QFileInfo::exists(path), oldFile);
    if (oldFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }
    QVERIFY(profileEditor()->profileFilePath().isEmpty());
}

void MainWindowTest::damagedFilesOpen_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    // Count 40 is cut to 15 steps, and CRC 7 does not match, so the warning appears; the name X is
    // kept.
    QTest::newRow("count 40") << QByteArray("[Header]\nName=X\nCount=40\nCRC=7\n"
                                            "[Steps]\n1=\"4; 245; 15; 3; 5000; 0; 1; 2; 60\"\n")
                              << 15 << "X";
    // With no name in the file, the name shown is "0", as for every row below.
    QTest::newRow("short lines") << QByteArray("[Header]\nCount=2\n[Steps]\n1=\"4; 245\"\n"
                                               "2=\"5\"\n")
                                 << 2 << "0";
    QTest::newRow("text in the numbers") << QByteArray("[Header]\nCount=1\n[Steps]\n"
                                                       "1=\"four; 9999; x; 77; ; -5; 8; 9; z\"\n")
                                         << 1 << "0";
    // Even an empty file opens with exactly one checksum warning.
    QTest::newRow("no keys") << QByteArray() << 0 << "0";
    QTest::newRow("huge values") << QByteArray("[Header]\nCount=1\nCRC=99999\n[Steps]\n"
                                               "1=\"65535; 65535; 65535; 65535; 65535; 65535; "
                                               "65535; 65535; 65535\"\n")
                                 << 1 << "0";
    // The length is given because the literal starts with a NUL byte.
    QTest::newRow("not an ini file") << QByteArray("\x00\xff]]][[[=\n=\n", 13) << 0 << "0";
}

// Whatever a file holds, opening it shows what the editors can show and warns.
void MainWindowTest::damagedFilesOpen()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(QString, name);
    const QString path = inFolder(QStringLiteral("bad.prf"));
    QDir().mkpath(folder());
    writeRaw(path, text);

    chooseFile(path);
    callSlot(*w, "Load_File");
    QCOMPARE(int(profileEditor()->profile()->stepCount), count);
    QCOMPARE(profileEditor()->profileNameEdit()->text(), name);
    QCOMPARE(boxes->seen, 1);
    QCOMPARE(boxes->text, QStringLiteral("Ошибка контрольного кода"));
    QCOMPARE(profileEditor()->skipNextRamLoad(), 1);
    // Only the Duration editors of the first count step rows are enabled; the rows after them are
    // not.
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        const bool live = row - kFirstStepRow < count;
        QCOMPARE(form().tableWidget->cellWidget(row, StepCol::Duration)->isEnabled(), live);
    }
    // What the editors show is a valid profile again.
    for (const QString& line : shownSteps()) {
        const QStringList f = line.split(' ');
        // Out-of-range numbers from the file, such as 65535, end up as a duration from 15 to 500,
        // a fan value of at most 1 and a signal of at most 3.
        QVERIFY(f[8].toInt() >= 15 && f[8].toInt() <= 500);
        QVERIFY(f[6].toInt() <= 1 && f[7].toInt() <= 3);
    }
}

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_profilefiles.moc"
