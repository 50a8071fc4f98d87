// The station's byte form of a profile: header, eight bytes per step, and its check code.
#include "link/frame.h"
#include "profilebuilders.h"
#include "station/profileblock.h"

#include <QTextCodec>
#include <QtTest>

namespace
{

// Builds a step that differs only in its heater settings: fan and signal stay 0 and the duration
// stays 15, so rows that vary the heaters change only bytes 0 to 4.
ProfileStep heaters(int bottomMode, int bottomSetpoint, int bottomRate, int topMode,
                    int topSetpoint, int topRate)
{
    return makeStep(bottomMode, bottomSetpoint, bottomRate, topMode, topSetpoint, topRate, 0, 0,
                    15);
}

// Fifteen distinct steps, the first `steps` of them in the profile.
ProfileData sampleProfile(int steps)
{
    ProfileData p;
    p.stepCount = quint8(steps);
    // All kMaxSteps entries are filled whatever the count, so entries past stepCount hold real
    // data and a block that took them in would differ; step i gets setpoints 100+i and 80+i and
    // rates 5+i and 20−i, which gives step 15 a top rate of 6.
    for (int i = 0; i < kMaxSteps; ++i)
        p.steps[i] = heaters(BottomTemp, 100 + i, 5 + i, BoardTemp, 80 + i, 20 - i);
    return p;
}

// Gives the one-byte windows-1251 form of text, the encoding the name bytes are compared in.
QByteArray cp1251(const QString& text)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(text);
}

// Copies an encoded step into a QByteArray so it can be compared with slices of a block.
QByteArray bytes(const StepBytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

} // namespace

// QtTest runs each row that a _data slot adds through the slot of the same name, one row at a
// time.
class ProfileBlockTest : public QObject
{
    Q_OBJECT

private slots:
    void blockSize_data();
    void blockSize();
    void nameInHeader_data();
    void nameInHeader();
    void padNameUsesBlanks_data();
    void padNameUsesBlanks();
    void nameFromStationBytes();
    void heaterPairs_data();
    void heaterPairs();
    void fixedPowerDecodes_data();
    void fixedPowerDecodes();
    void fanSignalAndDuration();
    void unknownModesKeepStepLength_data();
    void unknownModesKeepStepLength();
    void decodeLeavesUnusedFields();
    void decodeSetsStepCount();
    void checkCodeCoversSixNameBytes();
    void knownBlockAndCheckCode();
};

// The block is a seven-byte header (count and six name bytes) plus eight bytes per step: 0 steps
// give 7, 1 gives 15 and 15 give 7 + 120 = 127; a count of 200 is cut to fifteen steps, so it
// gives 127 again.
void ProfileBlockTest::blockSize_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0 << 7;
    QTest::newRow("one step") << 1 << 15;
    QTest::newRow("fifteen steps") << 15 << 127;
    QTest::newRow("count beyond the model") << 200 << 127;
}

void ProfileBlockTest::blockSize()
{
    QFETCH(int, steps);
    QFETCH(int, size);
    const QByteArray block = profileBlock(sampleProfile(steps), QStringLiteral("AB"));
    QCOMPARE(block.size(), size);
    // The first byte holds the count after the cut, so 200 comes out as kMaxSteps.
    QCOMPARE(int(quint8(block[0])), qMin(steps, kMaxSteps));
    // With fifteen steps the last eight bytes must be step 15 itself, so the steps go in order
    // with nothing after them.
    if (steps == 15)
        QCOMPARE(block.right(8), bytes(encodeStep(sampleProfile(15).steps[14])));
}

// Six name bytes after the count, zero-filled, whatever the name holds.
void ProfileBlockTest::nameInHeader_data()
{
    // The six are counted after encoding: the emoji is two UTF-16 units but becomes a single '?',
    // so E still fits; characters that windows-1251 lacks become '?', and "Пайка12" loses only its
    // '2' because each letter takes one byte.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("short") << "AB" << QByteArray("AB\0\0\0\0", 6);
    QTest::newRow("empty") << QString() << QByteArray(6, '\0');
    QTest::newRow("exactly six") << "ABCDEF" << QByteArray("ABCDEF");
    QTest::newRow("eight characters") << "ABCDEFGH" << QByteArray("ABCDEF");
    QTest::newRow("cyrillic") << QStringLiteral("Пайка12") << cp1251(QStringLiteral("Пайка1"));
    QTest::newRow("not in windows-1251") << QStringLiteral("A漢B") << QByteArray("A?B\0\0\0", 6);
    QTest::newRow("outside the basic plane")
        << QStringLiteral("A\U0001F600BCDEFG") << QByteArray("A?BCDE");
}

void ProfileBlockTest::nameInHeader()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, header);
    // The helper and the assembled block must agree: bytes 1 to 6 are the name, and the first step
    // starts at byte 7 whatever the name was.
    QCOMPARE(nameBytes6(name), header);
    const QByteArray block = profileBlock(sampleProfile(2), name);
    QCOMPARE(block.size(), 7 + 2 * 8);
    QCOMPARE(block.mid(1, 6), header);
    QCOMPARE(block.mid(7, 8), bytes(encodeStep(sampleProfile(2).steps[0])));
}

void ProfileBlockTest::padNameUsesBlanks_data()
{
    // Unlike nameBytes6, padName takes bytes that are already encoded and fills with spaces rather
    // than zeros; longer input is cut to six.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("padded");
    QTest::newRow("short") << QByteArray("AB") << QByteArray("AB    ");
    QTest::newRow("empty") << QByteArray() << QByteArray("      ");
    QTest::newRow("six") << QByteArray("ABCDEF") << QByteArray("ABCDEF");
    QTest::newRow("longer is cut") << QByteArray("ABCDEFGH") << QByteArray("ABCDEF");
}

void ProfileBlockTest::padNameUsesBlanks()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, padded);
    QCOMPARE(padName(name), padded);
}

void ProfileBlockTest::nameFromStationBytes()
{
    // Three encoded letters, a zero, then "XY": six bytes in all, and the name ends at the zero,
    // so "XY" never shows.
    const QByteArray raw = cp1251(QStringLiteral("Пай")) + QByteArray("\0XY", 3);
    QCOMPARE(nameFromBytes(reinterpret_cast<const quint8*>(raw.constData()), 6),
             QStringLiteral("Пай"));
    // No zero falls within the first six bytes, so the length given ends the name and G is left
    // out.
    const quint8 full[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 0};
    QCOMPARE(nameFromBytes(full, 6), QStringLiteral("ABCDEF"));
}

void ProfileBlockTest::heaterPairs_data()
{
    QTest::addColumn<ProfileStep>("step");
    QTest::addColumn<QByteArray>("head"); // bytes 0..4: modes, top pair, bottom pair

    // Byte 0 carries the top mode in its high nibble and the bottom mode in its low one (0x50 is
    // BoardTemp on top, Off below); each pair is a little-endian word with the setpoint in its low
    // ten bits and the rate above them: 15 << 10 | 300 = 0x3D2C, sent as 2c 3d.
    QTest::newRow("top Tп 300 at 1.5")
        << heaters(Off, 0, 0, BoardTemp, 300, 15) << QByteArray("\x50\x2c\x3d\x00\x00", 5);
    QTest::newRow("bottom Tп 300 at 1.5")
        << heaters(BoardTemp, 300, 15, Off, 0, 0) << QByteArray("\x05\x00\x00\x2c\x3d", 5);
    // 20 << 10 | 500 = 0x51F4, sent as f4 51; 0x24 puts Standby on top and BottomTemp below.
    QTest::newRow("bottom Tн 500 at 2.0")
        << heaters(BottomTemp, 500, 20, Standby, 0, 0) << QByteArray("\x24\x00\x00\xf4\x51", 5);
    // Fixed power sends one level byte, setpoint / 625 − 1 by integer division: 10000 gives 15,
    // 625 and 1000 both give 0, and 0 is sent as 0xFF; the second byte of the pair stays 0.
    QTest::newRow("power 10000 both") << heaters(FixedPower, 10000, 0, FixedPower, 10000, 0)
                                      << QByteArray("\x33\x0f\x00\x0f\x00", 5);
    QTest::newRow("power 625") << heaters(FixedPower, 625, 0, Off, 0, 0)
                               << QByteArray("\x03\x00\x00\x00\x00", 5);
    QTest::newRow("power 1000 truncates")
        << heaters(FixedPower, 1000, 0, Off, 0, 0) << QByteArray("\x03\x00\x00\x00\x00", 5);
    QTest::newRow("power 0") << heaters(Off, 0, 0, FixedPower, 0, 0)
                             << QByteArray("\x30\xff\x00\x00\x00", 5);
    // Off, Standby and Hold leave both bytes of their pair at zero even when the step holds a
    // setpoint and rate.
    QTest::newRow("off, standby and hold send no values")
        << heaters(Hold, 300, 15, Standby, 300, 15) << QByteArray("\x26\x00\x00\x00\x00", 5);
}

void ProfileBlockTest::heaterPairs()
{
    QFETCH(ProfileStep, step);
    QFETCH(QByteArray, head);
    // Only the first five bytes are compared, as hex text, so a mismatch prints readable bytes.
    QCOMPARE(bytes(encodeStep(step)).left(5).toHex(' '), head.toHex(' '));
}

// What comes back from the station: power levels 0..15 and 0xFF, temperatures with their rate.
void ProfileBlockTest::fixedPowerDecodes_data()
{
    QTest::addColumn<ProfileStep>("sent");
    QTest::addColumn<ProfileStep>("back");
    QTest::newRow("10000") << heaters(FixedPower, 10000, 0, FixedPower, 10000, 0)
                           << heaters(FixedPower, 10000, 0, FixedPower, 10000, 0);
    QTest::newRow("625") << heaters(FixedPower, 625, 0, FixedPower, 625, 0)
                         << heaters(FixedPower, 625, 0, FixedPower, 625, 0);
    QTest::newRow("1000 comes back as 625") << heaters(FixedPower, 1000, 0, FixedPower, 1000, 0)
                                            << heaters(FixedPower, 625, 0, FixedPower, 625, 0);
    QTest::newRow("0 comes back as 0") << heaters(FixedPower, 0, 0, FixedPower, 0, 0)
                                       << heaters(FixedPower, 0, 0, FixedPower, 0, 0);
    QTest::newRow("Tп 300 at 1.5") << heaters(BoardTemp, 300, 15, BoardTemp, 300, 15)
                                   << heaters(BoardTemp, 300, 15, BoardTemp, 300, 15);
    // 1023 and 63 are the largest values that ten and six bits hold, so the pair's full range
    // survives the round trip.
    QTest::newRow("Tн 1023 at 6.3")
        << heaters(BottomTemp, 1023, 63, Off, 0, 0) << heaters(BottomTemp, 1023, 63, Off, 0, 0);
}

void ProfileBlockTest::fixedPowerDecodes()
{
    QFETCH(ProfileStep, sent);
    QFETCH(ProfileStep, back);
    // decodeStep numbers steps from 1, so step 1 lands in steps[0].
    ProfileData p;
    const StepBytes b = encodeStep(sent);
    decodeStep(p, 1, b.data());
    const ProfileStep& s = p.steps[0];
    QCOMPARE(int(s.bottomMode), int(back.bottomMode));
    QCOMPARE(int(s.bottomSetpoint), int(back.bottomSetpoint));
    QCOMPARE(int(s.topMode), int(back.topMode));
    QCOMPARE(int(s.topSetpoint), int(back.topSetpoint));
    // The power level carries no rate, so rates of fixed-power heaters go unchecked.
    if (back.bottomMode != FixedPower)
        QCOMPARE(int(s.bottomRate), int(back.bottomRate));
    if (back.topMode == BoardTemp)
        QCOMPARE(int(s.topRate), int(back.topRate));
}

void ProfileBlockTest::fanSignalAndDuration()
{
    ProfileStep s = heaters(Off, 0, 0, Off, 0, 0);
    s.fan = 1;
    s.signalCode = 3;
    s.duration = 500;
    const StepBytes b = encodeStep(s);
    // Duration 500 = 0x01F4 goes little-endian into bytes 5 and 6; byte 7 carries signal 3 and fan
    // 1 as 0x31.
    QCOMPARE(int(b[5]), 0xF4);
    QCOMPARE(int(b[6]), 0x01);
    QCOMPARE(int(b[7]), 0x31);

    ProfileData p;
    decodeStep(p, 1, b.data());
    QCOMPARE(int(p.steps[0].fan), 1);
    QCOMPARE(int(p.steps[0].signalCode), 3);
    QCOMPARE(int(p.steps[0].duration), 500);
}

// Codes the editor never produces still take their two bytes, so every step is eight long.
void ProfileBlockTest::unknownModesKeepStepLength_data()
{
    QTest::addColumn<int>("bottomMode");
    QTest::addColumn<int>("topMode");
    QTest::newRow("1 and 1") << 1 << 1;
    QTest::newRow("7 and 4 on top") << 7 << 4;
    QTest::newRow("15 and 6 on top") << 15 << 6;
    // Mode codes wider than four bits keep only their low nibble: 0x123 and 0x45 give 3 and 5.
    QTest::newRow("wider than a nibble") << 0x123 << 0x45;
}

void ProfileBlockTest::unknownModesKeepStepLength()
{
    QFETCH(int, bottomMode);
    QFETCH(int, topMode);
    ProfileData p = sampleProfile(3);
    // Only the middle step gets the odd modes, so the step after it shows whether the length
    // shifted.
    p.steps[1] = heaters(bottomMode, 300, 15, topMode, 300, 15);
    p.steps[1].duration = 0x1234;
    const QByteArray block = profileBlock(p, QStringLiteral("X"));
    QCOMPARE(block.size(), 7 + 3 * 8);
    const QByteArray step = block.mid(7 + 8, 8);
    // For the wider row, (0x45 & 0x0F) << 4 | (0x123 & 0x0F) = 0x53.
    QCOMPARE(int(quint8(step[0])), ((topMode & 0x0F) << 4) | (bottomMode & 0x0F));
    // 0x1234 is sent low byte first.
    QCOMPARE(int(quint8(step[5])), 0x34);
    QCOMPARE(int(quint8(step[6])), 0x12);
    // The third step starts at byte 23 and matches its own encoding, so the odd step took exactly
    // eight bytes.
    QCOMPARE(block.mid(7 + 16, 8), bytes(encodeStep(p.steps[2])));
}

// Decoding an idle heater keeps the values the step held; the fields stay 16-bit.
void ProfileBlockTest::decodeLeavesUnusedFields()
{
    ProfileData p;
    p.steps[0] = heaters(BottomTemp, 222, 11, BoardTemp, 111, 9);
    // 0x26 is Hold below and Standby on top; neither reads a pair, so 0xAA to 0xDD must not reach
    // the setpoints or rates.
    const quint8 b[8] = {0x26, 0xAA, 0xBB, 0xCC, 0xDD, 15, 0, 0};
    decodeStep(p, 1, b);
    QCOMPARE(int(p.steps[0].bottomMode), int(Hold));
    QCOMPARE(int(p.steps[0].bottomSetpoint), 222);
    QCOMPARE(int(p.steps[0].bottomRate), 11);
    QCOMPARE(int(p.steps[0].topMode), int(Standby));
    QCOMPARE(int(p.steps[0].topSetpoint), 111);
    QCOMPARE(int(p.steps[0].topRate), 9);
}

void ProfileBlockTest::decodeSetsStepCount()
{
    const StepBytes b = encodeStep(heaters(FixedPower, 5000, 0, Off, 0, 0));
    ProfileData p;
    // The count follows the step number decoded: after steps 1 to 5 it is 5, and step 3 alone on a
    // fresh profile gives 3.
    for (int k = 1; k <= 5; ++k)
        decodeStep(p, k, b.data());
    QCOMPARE(int(p.stepCount), 5);

    ProfileData only;
    decodeStep(only, 3, b.data());
    QCOMPARE(int(only.stepCount), 3);
    QCOMPARE(int(only.steps[2].bottomSetpoint), 5000);

    // Step numbers the model cannot hold are not written anywhere.
    ProfileData guard = sampleProfile(2);
    const ProfileData before = guard;
    // Step numbers 0 and 16 fall outside the fifteen entries.
    decodeStep(guard, 0, b.data());
    decodeStep(guard, 16, b.data());
    QCOMPARE(int(guard.stepCount), 2);
    // Comparing the raw bytes of the whole struct catches a write to any field or entry, not only
    // to the count.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&guard), sizeof guard),
             QByteArray(reinterpret_cast<const char*>(&before), sizeof before));
}

void ProfileBlockTest::checkCodeCoversSixNameBytes()
{
    const ProfileData p = sampleProfile(4);
    const QByteArray block = profileBlock(p, QStringLiteral("ABCDEF"));
    // The check code is crc8 over the whole block as profileBlock builds it; the block is at most
    // 127 bytes, so its size fits the quint8 length.
    QCOMPARE(profileBlockChecksum(p, QStringLiteral("ABCDEF")),
             crc8(reinterpret_cast<const quint8*>(block.constData()), quint8(block.size())));
    // Only the six name bytes in the block count: characters past six leave the code alone, while
    // a change within them moves it.
    QCOMPARE(profileBlockChecksum(p, QStringLiteral("ABCDEFGH")),
             profileBlockChecksum(p, QStringLiteral("ABCDEF")));
    QVERIFY(profileBlockChecksum(p, QStringLiteral("ABCDEX")) !=
            profileBlockChecksum(p, QStringLiteral("ABCDEF")));
    ProfileData changed = p;
    // A change inside the counted steps moves the code.
    changed.steps[3].duration += 1;
    QVERIFY(profileBlockChecksum(changed, QStringLiteral("ABCDEF")) !=
            profileBlockChecksum(p, QStringLiteral("ABCDEF")));
    // Entries beyond the step count are not part of the profile.
    changed = p;
    changed.steps[4].duration += 1;
    QCOMPARE(profileBlockChecksum(changed, QStringLiteral("ABCDEF")),
             profileBlockChecksum(p, QStringLiteral("ABCDEF")));
}

// Every byte worked out by hand from the block layout, the check code too.
void ProfileBlockTest::knownBlockAndCheckCode()
{
    // Header 02, "ABC" as 41 42 43, then zeros; step 1: 0x04 puts BottomTemp below, its pair 15 <<
    // 10 | 300 gives 2c 3d, and 60 s is 3c 00; step 2: 0x53 is BoardTemp on top over FixedPower,
    // 15 << 10 | 230 = 0x3CE6 gives e6 3c, 10000 gives level 0f, then 500 s as f4 01 and 0x31 for
    // signal and fan.
    const ProfileData p =
        profileOf({makeStep(BottomTemp, 300, 15, Off, 0, 0, 0, 0, 60),
                   makeStep(FixedPower, 10000, 0, BoardTemp, 230, 15, 1, 3, 500)});
    QCOMPARE(profileBlock(p, QStringLiteral("ABC")).toHex(' '),
             QByteArray("02 41 42 43 00 00 00"
                        " 04 00 00 2c 3d 3c 00 00"
                        " 53 e6 3c 0f 00 f4 01 31"));
    // The load test in the window expects this same byte after the header in its first frame.
    QCOMPARE(int(profileBlockChecksum(p, QStringLiteral("ABC"))), 0x32);
}

// Builds main without an application object, because nothing here needs widgets or an event loop.
QTEST_APPLESS_MAIN(ProfileBlockTest)
#include "tst_profileblock.moc"
