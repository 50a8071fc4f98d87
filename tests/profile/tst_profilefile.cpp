// The ".prf" file format without the window: step lines, groups and keys, damaged files.
#include "common/settingskeys.h"
#include "profile/profilefile.h"
#include "profilebuilders.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace
{

// Steps are compared through their formatted line, so a failed QCOMPARE prints all nine numbers.
QString fields(const ProfileStep& s)
{
    return ProfileFile::formatStep(s);
}

// Bottom "Tн" 245 °C at 1.5 °C/s, top "Фикс" 50 %, fan on, signal "1к", 60 s.
const ProfileStep kSampleStep = makeStep(4, 245, 15, 3, 5000, 0, 1, 2, 60);

// QVERIFY inside a helper only returns from the helper, so a failed open reports the failure but
// the calling test carries on.
void writeRaw(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

// Each test gets a fresh temporary directory from init, so files never carry over between tests.
class ProfileFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void stepLineFormat();
    void stepLineParse_data();
    void stepLineParse();
    void writesExactlyTwoGroups();
    void nameKeptWholeInWindows1251();
    void roundTrip();
    void headerDefaults();
    void damagedCounts_data();
    void damagedCounts();
    void unwritableFileReported();

private:
    QString path() const { return dir->filePath(QStringLiteral("p.prf")); }
    // Replaced before every test; the old QTemporaryDir is deleted with it and removes its files.
    std::unique_ptr<QTemporaryDir> dir;
};

void ProfileFileTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void ProfileFileTest::stepLineFormat()
{
    QCOMPARE(ProfileFile::formatStep(kSampleStep),
             QStringLiteral("4; 245; 15; 3; 5000; 0; 1; 2; 60"));
    // 65535, the largest 16-bit value, is written unchanged.
    QCOMPARE(ProfileFile::formatStep(makeStep(0, 65535, 0, 0, 10000, 0, 0, 0, 500)),
             QStringLiteral("0; 65535; 0; 0; 10000; 0; 0; 0; 500"));
}

void ProfileFileTest::stepLineParse_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<ProfileStep>("step");
    QTest::newRow("as written") << QByteArray("4; 245; 15; 3; 5000; 0; 1; 2; 60") << kSampleStep;
    QTest::newRow("no blanks") << QByteArray("4;245;15;3;5000;0;1;2;60") << kSampleStep;
    // Blanks around the separators are ignored when the fields are read.
    QTest::newRow("extra blanks") << QByteArray("  4 ;245 ;  15;3;5000;0;1;2;60 ") << kSampleStep;
    // Fields past the ninth are ignored.
    QTest::newRow("more than nine")
        << QByteArray("4; 245; 15; 3; 5000; 0; 1; 2; 60; 7; 8") << kSampleStep;
    // A lone "0" reads the same as a default step.
    QTest::newRow("missing line") << QByteArray("0") << ProfileStep();
    QTest::newRow("empty") << QByteArray() << ProfileStep();
    QTest::newRow("short") << QByteArray("4; 245; 15") << makeStep(4, 245, 15);
    // Reading stops at the first field that is not a number: "x5" loses that field and every field
    // after it, although those are valid.
    QTest::newRow("text in a field")
        << QByteArray("4; 245; x5; 3; 5000; 0; 1; 2; 60") << makeStep(4, 245);
    // An empty field reads as 0, but reading goes on with the next field.
    QTest::newRow("empty field") << QByteArray("4; ; 15; 3; 5000; 0; 1; 2; 60")
                                 << makeStep(4, 0, 15, 3, 5000, 0, 1, 2, 60);
    // -1 wraps to 65535 in 16 bits.
    QTest::newRow("negative") << QByteArray("-1; 245; 15; 3; 5000; 0; 1; 2; 60")
                              << makeStep(65535, 245, 15, 3, 5000, 0, 1, 2, 60);
    // 70000 wraps to 70000 - 65536 = 4464.
    QTest::newRow("wider than 16 bits") << QByteArray("70000; 1; 2; 3; 4; 5; 6; 7; 8")
                                        << makeStep(70000 - 65536, 1, 2, 3, 4, 5, 6, 7, 8);
    // With commas the line is a single field, of which only the leading 4 is kept.
    QTest::newRow("comma separated") << QByteArray("4, 245, 15") << makeStep(4);
}

void ProfileFileTest::stepLineParse()
{
    QFETCH(QByteArray, line);
    QFETCH(ProfileStep, step);
    QCOMPARE(fields(ProfileFile::parseStep(line)), fields(step));
}

void ProfileFileTest::writesExactlyTwoGroups()
{
    // Whatever the file held before is gone.
    writeRaw(path(), "[General]\nx=1\n[Header]\nOld=2\n[Steps]\n1=1\n7=9; 9\n[Other]\ny=3\n");

    ProfileData profile;
    profile.stepCount = 2;
    profile.steps[0] = kSampleStep;
    profile.steps[1] = makeStep(5, 180, 10, 0, 0, 0, 0, 0, 120);
    // Both writers report success; the header goes first and the steps are written into the same
    // file afterwards.
    QVERIFY(ProfileFile::writeHeader(path(), QStringLiteral("ABCDEF"), 2, 173));
    QVERIFY(ProfileFile::writeSteps(path(), profile));

    QSettings s(path(), QSettings::IniFormat);
    // The reader must use the same codec as the writer, or non-ASCII names would read back wrong.
    s.setIniCodec(Ini::kCodec);
    QCOMPARE(s.childGroups(), (QStringList{"Header", "Steps"}));
    // The old top-level key x is gone, along with the General and Other groups.
    QCOMPARE(s.childKeys(), QStringList());
    s.beginGroup("Header");
    QCOMPARE(s.childKeys(), (QStringList{"CRC", "Count", "Name"}));
    QCOMPARE(s.value("Name").toString(), QStringLiteral("ABCDEF"));
    QCOMPARE(s.value("Count").toInt(), 2);
    QCOMPARE(s.value("CRC").toInt(), 173);
    s.endGroup();
    s.beginGroup("Steps");
    // Only the two new steps remain; the old keys 1 and 7 are gone.
    QCOMPARE(s.childKeys(), (QStringList{"1", "2"}));
    QCOMPARE(s.value("1").toString(), QStringLiteral("4; 245; 15; 3; 5000; 0; 1; 2; 60"));
    QCOMPARE(s.value("2").toString(), QStringLiteral("5; 180; 10; 0; 0; 0; 0; 0; 120"));
}

void ProfileFileTest::nameKeptWholeInWindows1251()
{
    const QString name = QStringLiteral("Пайка BGA-1");
    QVERIFY(ProfileFile::writeHeader(path(), name, 0, 0));
    QFile file(path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The raw file must hold the name's windows-1251 bytes in one piece, not some other encoding
    // of it.
    QVERIFY(bytes.contains(QTextCodec::codecForName("windows-1251")->fromUnicode(name)));
    QCOMPARE(ProfileFile::readHeader(path()).name, name);
}

void ProfileFileTest::roundTrip()
{
    ProfileData written;
    written.stepCount = kMaxSteps;
    for (int i = 0; i < kMaxSteps; ++i)
        written.steps[i] = makeStep(i % 7, 100 + i, i, 5, 80 + i, 20 - i, i % 2, i % 4, 15 + i);
    QVERIFY(ProfileFile::writeHeader(path(), QStringLiteral("X"), kMaxSteps, 255));
    QVERIFY(ProfileFile::writeSteps(path(), written));

    ProfileData read;
    // Preset to 3 so the check below proves that readSteps replaces the count with the file's.
    read.stepCount = 3;
    ProfileFile::readSteps(path(), read);
    QCOMPARE(int(read.stepCount), kMaxSteps);
    for (int i = 0; i < kMaxSteps; ++i)
        QCOMPARE(fields(read.steps[i]), fields(written.steps[i]));
    QCOMPARE(ProfileFile::readHeader(path()).crc, 255);
}

void ProfileFileTest::headerDefaults()
{
    // A file with no Header group: the name defaults to "0" and the CRC to 0, and the count is 0
    // although a step line exists, because the count comes from the header and not from the lines
    // present.
    writeRaw(path(), "[Steps]\n1=4; 245\n");
    const ProfileFile::Header header = ProfileFile::readHeader(path());
    QCOMPARE(header.name, QStringLiteral("0"));
    QCOMPARE(header.crc, 0);
    ProfileData profile;
    profile.stepCount = 5;
    ProfileFile::readSteps(path(), profile);
    QCOMPARE(int(profile.stepCount), 0);

    // A file that does not exist gives the same default name.
    const ProfileFile::Header none = ProfileFile::readHeader(dir->filePath("missing.prf"));
    QCOMPARE(none.name, QStringLiteral("0"));
}

void ProfileFileTest::damagedCounts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lastStep");
    const QString zero = QStringLiteral("0; 0; 0; 0; 0; 0; 0; 0; 0");
    // Count 40 is cut to 15, and the quoted line fills only the first three fields of step 15.
    QTest::newRow("count 40 keeps 15")
        << QByteArray("[Header]\nCount=40\n[Steps]\n15=\"1; 2; 3\"\n") << 15
        << "1; 2; 3; 0; 0; 0; 0; 0; 0";
    // 258 wraps to 2 in eight bits.
    QTest::newRow("count 258 is 2") << QByteArray("[Header]\nCount=258\n") << 2 << zero;
    // -1 wraps to 255 and is then cut to 15.
    QTest::newRow("count -1 keeps 15") << QByteArray("[Header]\nCount=-1\n") << 15 << zero;
    // A count that is not a number gives 0 steps, so lastStep is never checked.
    QTest::newRow("count text") << QByteArray("[Header]\nCount=many\n") << 0 << QString();
    QTest::newRow("lines missing")
        << QByteArray("[Header]\nCount=3\n[Steps]\n1=4; 245\n") << 3 << zero;
    QTest::newRow("line as a list")
        << QByteArray("[Header]\nCount=1\n[Steps]\n1=4, 245, 15\n") << 1 << zero;
    QTest::newRow("not an ini file")
        << QByteArray("\x00\xff\xfe garbage ]]]\n[[[", 18) << 0 << QString();
}

void ProfileFileTest::damagedCounts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(QString, lastStep);
    writeRaw(path(), text);
    ProfileData profile;
    ProfileFile::readSteps(path(), profile);
    QCOMPARE(int(profile.stepCount), count);
    if (count > 0)
        QCOMPARE(fields(profile.steps[count - 1]), lastStep);
}

// A path below a regular file can never be created, whoever runs the test.
void ProfileFileTest::unwritableFileReported()
{
    // A regular file named "file" makes any path below it impossible to create.
    writeRaw(dir->filePath("file"), "x");
    const QString bad = dir->filePath(QStringLiteral("file/p.prf"));
    ProfileData profile;
    profile.stepCount = 1;
    QVERIFY(!ProfileFile::writeHeader(bad, QStringLiteral("A"), 1, 0));
    QVERIFY(!ProfileFile::writeSteps(bad, profile));
}

// No widgets are used, so Qt Test runs these tests without creating an application object.
QTEST_APPLESS_MAIN(ProfileFileTest)
#include "tst_profilefile.moc"
