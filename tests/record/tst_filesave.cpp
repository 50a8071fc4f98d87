// Saving files so that a failed write cannot pass for a saved one: the checked write, the file
// replaced only by a complete copy, and INI files written through QSettings.
#include "common/filesave.h"
#include "common/settingskeys.h"
#include "diskfaults.h"
#include "filebytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace
{

const QString kNoSpace = QStringLiteral("Недостаточно места на диске: файл не сохранен");

// Takes `room` bytes, then fails as a full disk does.
class FillingDevice : public QIODevice
{
public:
    explicit FillingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        const qint64 taken = qMin(len, m_room);
        m_room -= taken;
        if (taken < len)
            setErrorString(QStringLiteral("No space left on device"));
        return taken > 0 ? taken : -1;
    }

private:
    qint64 m_room;
};

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// An INI file's worth of keys, well past one block of the disk and the file size limit.
void manyKeys(QSettings& s)
{
    s.beginGroup(QStringLiteral("Written"));
    for (int k = 0; k < 200; ++k)
        s.setValue(QStringLiteral("Key%1").arg(k), QStringLiteral("значение номер %1").arg(k));
    s.endGroup();
}

enum class Fault { FullDisk, FileSizeLimit };
enum class NoNewFile { Immutable, NoFileName };

// An immutable folder for as long as it lives: no file is made in it, renamed into it or removed
// from it, not even by root; the files in it can still be written.
class ImmutableFolder
{
public:
    explicit ImmutableFolder(const QString& folder) : m_folder(folder) { m_set = chattr("+i"); }
    ~ImmutableFolder()
    {
        if (m_set)
            chattr("-i");
    }
    bool isSet() const { return m_set; }

private:
    bool chattr(const char* flag)
    {
        return QProcess::execute(QStringLiteral("chattr"), {QLatin1String(flag), m_folder}) == 0;
    }
    QString m_folder;
    bool m_set = false;
};

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(NoNewFile)

class FileSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void writeAllSaysWhatTheDeviceDidNotTake();
    void aFailedSaveLeavesTheOldFile_data();
    void aFailedSaveLeavesTheOldFile();
    void iniLayoutIsQSettingsOwn();
    void aValueItsCodePageCannotHoldIsRefused_data();
    void aValueItsCodePageCannotHoldIsRefused();
    void anInPlaceSaveStartsOnlyWithRoom_data();
    void anInPlaceSaveStartsOnlyWithRoom();
};

// The bytes a file device has only buffered count for nothing until its flush succeeded.
void FileSaveTest::writeAllSaysWhatTheDeviceDidNotTake()
{
    const QByteArray bytes(100, 'x');

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(FileSave::writeAll(buffer, bytes));
    QCOMPARE(buffer.data(), bytes);

    FillingDevice filling(40);
    FileSave::Error error;
    QVERIFY(!FileSave::writeAll(filling, bytes, &error));
    QVERIFY(error.noSpace);
    QCOMPARE(error.text(), kNoSpace);

    // Every write to /dev/full fails with ENOSPC, but QFile first takes the bytes into its buffer.
    QFile full(QStringLiteral("/dev/full"));
    if (full.open(QIODevice::WriteOnly)) {
        error = {};
        QVERIFY(!FileSave::writeAll(full, bytes, &error));
        QVERIFY(error.noSpace);
        QCOMPARE(error.text(), kNoSpace);
    }

    QTemporaryDir dir;
    QFile limited(dir.filePath(QStringLiteral("limited")));
    QVERIFY(limited.open(QIODevice::WriteOnly));
    error = {};
    {
        FileSizeLimit limit(16);
        QVERIFY(limit.isValid());
        QVERIFY(!FileSave::writeAll(limited, bytes, &error));
    }
    QVERIFY(!error.noSpace);
    QCOMPARE(error.reason, FileSizeLimit::reason());
    QCOMPARE(error.text(), FileSizeLimit::reason() + QStringLiteral(": файл не сохранен"));
}

void FileSaveTest::aFailedSaveLeavesTheOldFile_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("ini");
    QTest::addColumn<bool>("oldFile");
    for (const Fault fault : {Fault::FullDisk, Fault::FileSizeLimit}) {
        const char* faultName = fault == Fault::FullDisk ? "full disk" : "file size limit";
        for (const bool ini : {false, true}) {
            for (const bool oldFile : {true, false}) {
                QTest::addRow("%s, %s, %s", faultName, ini ? "INI" : "bytes",
                              oldFile ? "over an old file" : "new name")
                    << fault << ini << oldFile;
            }
        }
    }
}

void FileSaveTest::aFailedSaveLeavesTheOldFile()
{
    QFETCH(Fault, fault);
    QFETCH(bool, ini);
    QFETCH(bool, oldFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("saved"));
    std::unique_ptr<FullDisk> disk;
    if (fault == Fault::FullDisk) {
        disk = std::make_unique<FullDisk>(folder);
        if (!disk->isMounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs to fill: ") + disk->errorString()));
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("file.ini"));
    const QByteArray old = "[Old]\nkey=1\n";
    if (oldFile)
        writeRaw(path, old);
    if (disk)
        QVERIFY(disk->fill());
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    FileSave::Error error;
    bool saved = true;
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (!disk)
            limit = std::make_unique<FileSizeLimit>(64);
        if (ini)
            saved = FileSave::replaceIni(path, "windows-1251", true, manyKeys, &error);
        else
            saved = FileSave::replaceFile(path, QByteArray(8192, 'n'), &error);
    }
    QVERIFY(!saved);
    QVERIFY(!error.notOpened);
    if (fault == Fault::FullDisk)
        QCOMPARE(error.text(), kNoSpace);
    else
        QVERIFY2(error.text().contains(QStringLiteral("не сохранен")), qPrintable(error.text()));
    QCOMPARE(QFileInfo::exists(path), oldFile);
    if (oldFile)
        QCOMPARE(readAll(path), old);
    // No temporary copy left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
}

// The file replaceIni() writes holds what QSettings writing the file in place would hold, byte
// for byte, so a group made by hand stays as QSettings has always kept it.
void FileSaveTest::iniLayoutIsQSettingsOwn()
{
    QTemporaryDir dir;
    const QByteArray original = "[Devices]\nCOM1=/dev/serial/by-id/usb-A\n\n[COM]\nPort=3\n\n"
                                "[\xc8\xec\xff]\n\xca\xeb\xfe\xf7=\"a, b; c\"\n";
    const QString inPlace = dir.filePath(QStringLiteral("in-place.ini"));
    const QString replaced = dir.filePath(QStringLiteral("replaced.ini"));
    writeRaw(inPlace, original);
    writeRaw(replaced, original);
    auto change = [](QSettings& s) {
        s.setValue(QStringLiteral("COM/Port"), 5);
        s.setValue(QStringLiteral("Window/Geometry"), QStringLiteral("1 2 3 4"));
        s.setValue(QStringLiteral("Window/Diagnostics"), false);
    };
    {
        QSettings s(inPlace, QSettings::IniFormat);
        s.setIniCodec("windows-1251");
        change(s);
    }
    QVERIFY(FileSave::replaceIni(replaced, "windows-1251", true, change));
    QCOMPARE(readAll(replaced), readAll(inPlace));
    QVERIFY(readAll(replaced).contains("[Devices]\nCOM1=/dev/serial/by-id/usb-A\n"));

    // Without the old keys: only what the change wrote.
    QVERIFY(FileSave::replaceIni(replaced, "windows-1251", false, change));
    QCOMPARE(readAll(replaced), QByteArray("[COM]\nPort=5\n\n[Window]\nDiagnostics=false\n"
                                           "Geometry=1 2 3 4\n"));
}

void FileSaveTest::aValueItsCodePageCannotHoldIsRefused_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cyrillic, which windows-1251 holds") << QStringLiteral("/dev/адаптер") << true;
    QTest::newRow("Greek, which it does not") << QStringLiteral("/dev/λ-adapter") << false;
    QTest::newRow("Chinese") << QStringLiteral("/dev/串口") << false;
}

// "Zelvo.ini" is written in its code page: a value it cannot hold would be read back as
// something else ('?' in its place), so the file read back decides, and the old file stays.
void FileSaveTest::aValueItsCodePageCannotHoldIsRefused()
{
    QFETCH(QString, value);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString::fromLatin1(Ini::kFileName));
    const QByteArray old = "[COM]\nPort=1\n";
    writeRaw(path, old);

    FileSave::Error error;
    const auto change = [&value](QSettings& s) {
        s.setValue(QStringLiteral("Devices/COM1"), value);
    };
    QCOMPARE(FileSave::replaceIni(path, Ini::kCodec, true, change, &error), saved);
    if (saved) {
        QSettings back(path, QSettings::IniFormat);
        back.setIniCodec(Ini::kCodec);
        QCOMPARE(back.value(QStringLiteral("Devices/COM1")).toString(), value);
        QCOMPARE(back.value(QStringLiteral("COM/Port")).toInt(), 1);
    } else {
        QVERIFY(!error.noSpace);
        QCOMPARE(error.text(), QStringLiteral("Файл не сохранен"));
        QCOMPARE(readAll(path), old);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QString::fromLatin1(Ini::kFileName)});
}

void FileSaveTest::anInPlaceSaveStartsOnlyWithRoom_data()
{
    QTest::addColumn<NoNewFile>("folder");
    QTest::addColumn<bool>("ini");
    for (const bool ini : {false, true}) {
        const char* what = ini ? "INI" : "bytes";
        QTest::addRow("immutable folder, %s", what) << NoNewFile::Immutable << ini;
        QTest::addRow("no file name left, %s", what) << NoNewFile::NoFileName << ini;
    }
}

// Where the folder takes no new file, no temporary copy can be made: the file is written in
// place, which cannot be undone once it began. On a full disk it must not begin at all, or the
// old file is left empty.
void FileSaveTest::anInPlaceSaveStartsOnlyWithRoom()
{
    QFETCH(NoNewFile, folder);
    QFETCH(bool, ini);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mount = dir.filePath(QStringLiteral("disk"));
    FullDisk disk(mount, 64, folder == NoNewFile::NoFileName ? 16 : 0);
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no tmpfs to fill: ") + disk.errorString()));
    const QString saved = QDir(mount).filePath(QStringLiteral("saved"));
    QVERIFY(QDir().mkpath(saved));
    const QString path = QDir(saved).filePath(QStringLiteral("file.ini"));
    const QByteArray old = "[Old]\nkey=1\n";
    writeRaw(path, old);
    QVERIFY(disk.fill());

    std::unique_ptr<ImmutableFolder> immutable;
    if (folder == NoNewFile::Immutable) {
        immutable = std::make_unique<ImmutableFolder>(saved);
        if (!immutable->isSet())
            QSKIP("chattr +i is not available here");
    } else {
        QVERIFY(disk.takeAllNames());
    }
    QFile probe(QDir(saved).filePath(QStringLiteral("probe")));
    QVERIFY(!probe.open(QIODevice::WriteOnly));
    const QStringList before = QDir(saved).entryList(QDir::Files | QDir::Hidden);

    FileSave::Error error;
    const bool done = ini ? FileSave::replaceIni(path, "windows-1251", true, manyKeys, &error)
                          : FileSave::replaceFile(path, QByteArray(8192, 'n'), &error);
    QVERIFY(!done);
    QCOMPARE(error.text(), kNoSpace);
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(saved).entryList(QDir::Files | QDir::Hidden), before);
}

QTEST_GUILESS_MAIN(FileSaveTest)
#include "tst_filesave.moc"
