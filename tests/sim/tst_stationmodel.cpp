/*
 * Drives StationModel directly through handleRequest, with no line involved, and checks the bytes
 * of each reply. It also checks how garbled or ill-sized frames are refused and reported, the
 * profile memory and list flag behind variable 3, and the fault plans that bend or drop replies.
 * The encoding tests tie stationFrame, stationCrc and the step encoders to fixed byte tables. The
 * profile tests build blocks with the program's own encodeStep, profileBlockChecksum and name
 * helpers, so model and client must agree byte for byte. writeProfile sends a profile as header
 * then steps, and the store, delete and check-code tests build on it.
 */
#include "profilebuilders.h"
#include "simprofiles.h"
#include "simrequests.h"
#include "stationmodel.h"
#include "stationprotocol.h"

#include "station/profileblock.h"

#include <QTextCodec>
#include <QtTest>

// The station's replies to each command, its profile memory and its faults.
class StationModelTest : public QObject
{
    Q_OBJECT

private slots:
    void replyLengthAndCode_data();
    void replyLengthAndCode();
    void garbledRequestGetsNoReply_data();
    void garbledRequestGetsNoReply();
    void ownEncodingMatchesTheTables_data();
    void ownEncodingMatchesTheTables();
    void ownDecodingMatchesTheTables();
    void headerCheckCodeIsCheckedAgainstTheBlocks_data();
    void headerCheckCodeIsCheckedAgainstTheBlocks();
    void lostRequestIsNotCarriedOut_data();
    void lostRequestIsNotCarriedOut();
    void listEntriesCarryCountNameAndSlot();
    void selectedProfileReadsBackBlockByBlock();
    void storeAsNewFlagsTheListUntilCleared();
    void storeOverExistingSlotKeepsItsPlace();
    void deleteFlagsTheList();
    void newSlotIsZeroWhenMemoryIsFull();
    void writtenBlocksStayOutOfTheList();
    void pinnedVariablesAndStatusFields();
    void faultShapes_data();
    void faultShapes();
    void faultDurations_data();
    void faultDurations();
    void requestLogKeepsEveryFrame();
};

void StationModelTest::replyLengthAndCode_data()
{
    // Every command gets a sound reply of its fixed length, even with arguments out of range such
    // as step 200, slot 99 or list entry 0. The unknown code 0x55 still gets a 3-byte reply.
    QTest::addColumn<QByteArray>("req");
    QTest::addColumn<int>("length");
    QTest::newRow("status") << request(0x00) << 15;
    QTest::newRow("stop") << request(0x01, bytes({0})) << 3;
    QTest::newRow("start") << request(0x01, bytes({1})) << 3;
    QTest::newRow("read var 3") << request(0x10, word(3)) << 5;
    QTest::newRow("read var 13") << request(0x10, word(13)) << 5;
    QTest::newRow("write var") << request(0x18, word(3) + word(0)) << 3;
    QTest::newRow("read header") << request(0x20, bytes({0})) << 11;
    QTest::newRow("read step") << request(0x20, bytes({1})) << 11;
    QTest::newRow("read step 200") << request(0x20, bytes({200})) << 11;
    QTest::newRow("select") << request(0x21, bytes({2})) << 11;
    QTest::newRow("select unknown") << request(0x21, bytes({99})) << 11;
    QTest::newRow("list entry") << request(0x23, bytes({1})) << 11;
    QTest::newRow("list entry 0") << request(0x23, bytes({0})) << 11;
    QTest::newRow("write block") << request(0x28, QByteArray(9, '\x01')) << 3;
    QTest::newRow("store") << request(0x29, bytes({9})) << 3;
    QTest::newRow("new slot") << request(0x2A) << 4;
    QTest::newRow("delete") << request(0x2B, bytes({1})) << 3;
    QTest::newRow("unknown code") << request(0x55, bytes({1, 2})) << 3;
}

void StationModelTest::replyLengthAndCode()
{
    QFETCH(QByteArray, req);
    QFETCH(int, length);
    StationModel m;
    const QByteArray reply = m.handleRequest(req);
    QCOMPARE(reply.size(), length);
    // replyLength must agree with what handleRequest actually sends.
    QCOMPARE(StationModel::replyLength(quint8(req[0])), length);
    QVERIFY(replyValid(reply));
    QCOMPARE(reply[0], req[0]);
    // The len byte is the size minus code, len and CRC, so a 15-byte reply carries 12.
    QCOMPARE(int(reply[1]), length - 3);

    // Another station's framing: its own code, spare bytes where they fit, the payload the same.
    ReplyDialect dialect;
    dialect.ownCode = true;
    dialect.spareBytes = 2;
    StationModel other;
    other.setDialect(dialect);
    const QByteArray odd = other.handleRequest(req);
    // Spare bytes are added only up to 15 bytes in all: a 15-byte status reply gets none, while an
    // 11- or 3-byte reply gets both.
    const int spare = qMin(2, 15 - length);
    QVERIFY(replyValid(odd));
    // With ownCode the reply code is the request code with its top bit flipped, so 0x20 becomes
    // 0xA0.
    QCOMPARE(quint8(odd[0]), quint8(quint8(req[0]) ^ 0x80));
    QCOMPARE(odd.size(), length + spare);
    QCOMPARE(odd.mid(2, length - 3), reply.mid(2, length - 3));
    // The spare bytes follow the unchanged payload and come just before the CRC.
    QCOMPARE(odd.mid(length - 1, spare), QByteArray(spare, char(ReplyDialect::kSpareByte)));
}

void StationModelTest::garbledRequestGetsNoReply_data()
{
    QTest::addColumn<QByteArray>("req");
    QTest::addColumn<QString>("why");
    // Each row is one reason for refusal, named in the message the model reports.
    QByteArray badCrc = request(0x00);
    badCrc[2] = char(badCrc[2] ^ 1);
    QTest::newRow("bad CRC") << badCrc << QStringLiteral("wrong CRC");
    // These are three bytes of a frame whose len promises one payload byte, so the size 3 does not
    // match len + 3 = 4.
    QTest::newRow("cut short") << request(0x20, bytes({1})).left(3)
                               << QStringLiteral("size does not match len");
    // len 10 is refused even with enough bytes to match it, because the model takes at most 9
    // payload bytes.
    QTest::newRow("len 10") << bytes({0x28, 10}) + QByteArray(11, '\0')
                            << QStringLiteral("len above 9");
    QTest::newRow("two bytes") << bytes({0x00, 0x00}) << QStringLiteral("shorter than a frame");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("shorter than a frame");
    // Sound frames whose len is not the command's request length.
    QTest::newRow("read var without number")
        << bytes({0x10, 0x00, 0xEF}) << QStringLiteral("len wrong for the command");
    QTest::newRow("status with a byte")
        << bytes({0x00, 0x01, 0x00, 0xBF}) << QStringLiteral("len wrong for the command");
    QTest::newRow("write block of 8")
        << request(0x28, QByteArray(8, '\x01')) << QStringLiteral("len wrong for the command");
    QTest::newRow("write var of 2")
        << request(0x18, word(3)) << QStringLiteral("len wrong for the command");
    QTest::newRow("new slot with a byte")
        << request(0x2A, bytes({1})) << QStringLiteral("len wrong for the command");
}

void StationModelTest::garbledRequestGetsNoReply()
{
    QFETCH(QByteArray, req);
    QFETCH(QString, why);
    StationModel m;
    QStringList reported;
    // The sink is called for each message and must see exactly the lines kept in messages().
    m.setMessageSink([&](const QString& line) { reported << line; });
    QVERIFY(m.handleRequest(req).isEmpty());
    // A refused frame is still logged as sent and counted once.
    QCOMPARE(m.requestLog(), QVector<QByteArray>{req});
    QCOMPARE(m.malformedRequests(), 1);
    QCOMPARE(m.messages().size(), 1);
    QCOMPARE(reported, m.messages());
    QVERIFY2(m.messages().first().startsWith(QStringLiteral("malformed request (%1)").arg(why)),
             qPrintable(m.messages().first()));
    // clearCounts() resets the malformed count to 0.
    m.clearCounts();
    QCOMPARE(m.malformedRequests(), 0);
}

void StationModelTest::ownEncodingMatchesTheTables_data()
{
    QTest::addColumn<QByteArray>("got");
    QTest::addColumn<QByteArray>("expected");
    auto frame = [](quint8 cmd, const QByteArray& payload) { return stationFrame(cmd, payload); };
    // The standard check input "123456789" fixes which CRC is in use. Every frame below is laid
    // out as code, len, payload, CRC.
    QTest::newRow("CRC check value")
        << QByteArray(1, char(stationCrc(QByteArray("123456789")))) << bytes({0xF7});
    QTest::newRow("status request") << frame(0x00, {}) << bytes({0x00, 0x00, 0x81});
    QTest::newRow("0x20 with 0") << frame(0x20, bytes({0})) << bytes({0x20, 0x01, 0x00, 0xC6});
    QTest::newRow("0x20 with 1") << frame(0x20, bytes({1})) << bytes({0x20, 0x01, 0x01, 0xF7});
    QTest::newRow("0x10 with 13") << frame(0x10, word(13)) << bytes({0x10, 0x02, 0x0D, 0x00, 0x23});
    QTest::newRow("0x10 with 3") << frame(0x10, word(3)) << bytes({0x10, 0x02, 0x03, 0x00, 0x4E});
    QTest::newRow("start") << frame(0x01, bytes({1})) << bytes({0x01, 0x01, 0x01, 0xC8});
    QTest::newRow("stop") << frame(0x01, bytes({0})) << bytes({0x01, 0x01, 0x00, 0xF9});
    QTest::newRow("0x2A") << frame(0x2A, {}) << bytes({0x2A, 0x00, 0xB3});

    auto block = [](const StationStep& s) {
        const StationBlock b = encodeStationStep(s);
        // The step block is compared as 8 raw bytes.
        return QByteArray(reinterpret_cast<const char*>(b.data()), 8);
    };
    StationStep top;
    top.topMode = StationMode::BoardTemp;
    top.topSetpoint = 300;
    top.topRate = 15;
    top.duration = 500;
    top.fan = 1;
    top.signalCode = 3;
    QTest::newRow("board 300 at 1.5 on top, 500 s, fan, signal 3")
        << block(top) << bytes({0x50, 44, 61, 0, 0, 0xF4, 0x01, 0x31});
    StationStep bottom;
    bottom.bottomMode = StationMode::BoardTemp;
    bottom.bottomSetpoint = 300;
    bottom.bottomRate = 15;
    QTest::newRow("board 300 at 1.5 on the bottom")
        << block(bottom) << bytes({0x05, 0, 0, 44, 61, 0, 0, 0});
    for (int v : {10000, 625, 1000, 0, 5000}) {
        StationStep power;
        power.bottomMode = StationMode::FixedPower;
        power.bottomSetpoint = quint16(v);
        power.topMode = StationMode::FixedPower;
        power.topSetpoint = quint16(v);
        // A fixed power level byte b stands for (b + 1) × 625, so 10000 gives 15 and 5000 gives 7.
        // A power of 0 gives 0xFF, while 625 and 1000 both give 0.
        const int level = v == 0 ? 0xFF : v == 5000 ? 7 : v == 10000 ? 15 : 0;
        QTest::newRow(qPrintable(QStringLiteral("power %1").arg(v)))
            << block(power) << bytes({0x33, level, 0, level, 0, 0, 0, 0});
    }
}

void StationModelTest::ownEncodingMatchesTheTables()
{
    QFETCH(QByteArray, got);
    QFETCH(QByteArray, expected);
    // Hex with spaces makes a mismatch readable byte by byte.
    QCOMPARE(got.toHex(' '), expected.toHex(' '));
}

void StationModelTest::ownDecodingMatchesTheTables()
{
    auto decode = [](std::initializer_list<int> b) {
        StationBlock block{};
        // Bytes left out of a short list stay 0.
        std::copy(b.begin(), b.end(), block.begin());
        return decodeStationStep(block);
    };
    const StationStep a = decode({0x54, 44, 61, 0x2C, 0x3D, 0xF4, 0x01, 0x31});
    QCOMPARE(a.topMode, quint16(5));
    QCOMPARE(a.topSetpoint, quint16(300));
    QCOMPARE(a.topRate, quint16(15));
    QCOMPARE(a.bottomMode, quint16(4));
    QCOMPARE(a.bottomSetpoint, quint16(300));
    QCOMPARE(a.bottomRate, quint16(15));
    QCOMPARE(a.duration, quint16(500));
    QCOMPARE(a.fan, quint16(1));
    QCOMPARE(a.signalCode, quint16(3));
    // Power levels: byte + 1 in 625ths; 0xFF (what no power encodes to) is 0.
    QCOMPARE(decode({0x33, 15, 0, 0, 0}).topSetpoint, quint16(10000));
    // The bottom level is read from byte 3, which is 0 here, so it gives (0 + 1) × 625 = 625.
    QCOMPARE(decode({0x33, 15, 0, 0, 0}).bottomSetpoint, quint16(625));
    QCOMPARE(decode({0x33, 0xFF, 0, 0xFF, 0}).bottomSetpoint, quint16(0));
    // The top heater has no temperature mode 4; modes without parameters leave them 0.
    QCOMPARE(decode({0x46, 44, 61, 44, 61}).topSetpoint, quint16(0));
    QCOMPARE(decode({0x46, 44, 61, 44, 61}).bottomSetpoint, quint16(0));
}

void StationModelTest::listEntriesCarryCountNameAndSlot()
{
    StationModel m;
    const QVector<StationProfile> stored = m.storedProfiles();
    // At least three profiles are needed for the name and slot checks below.
    QVERIFY(stored.size() >= 3);
    QCOMPARE(readVar(m, 3), stored.size()); // list state 0 at power-up

    QTextCodec* cp1251 = QTextCodec::codecForName("windows-1251");
    bool sawShortName = false;
    bool sawFullName = false;
    for (int p = 1; p <= stored.size(); ++p) {
        // Entries are numbered by list position from 1. Each payload holds the step count, six
        // name bytes in windows-1251 padded with zeros, and the slot.
        const QByteArray e = payloadOf(m.handleRequest(request(0x23, bytes({p}))));
        QCOMPARE(e.size(), 8);
        QCOMPARE(int(quint8(e[0])), profileDataOf(stored[p - 1]).stepCount);
        QCOMPARE(int(quint8(e[7])), int(stored[p - 1].slot));
        const QByteArray name = cp1251->fromUnicode(stored[p - 1].name());
        QVERIFY(name.size() <= 6);
        QCOMPARE(e.mid(1, 6), name + QByteArray(6 - name.size(), '\0'));
        sawShortName |= name.size() < 6;
        sawFullName |= name.size() == 6;
    }
    // The built-in profiles must include both a short name and a full six-byte name, so the
    // padding is exercised.
    QVERIFY(sawShortName && sawFullName);
    // Position and slot differ somewhere, so a client mixing them up is caught.
    QVERIFY(std::any_of(stored.begin(), stored.end(),
                        [&](const StationProfile& s) { return s.slot != stored.indexOf(s) + 1; }));

    // Position 0 and the position one past the end both give an all-zero entry that is still 8
    // bytes long.
    for (int p : {0, int(stored.size()) + 1})
        QCOMPARE(payloadOf(m.handleRequest(request(0x23, bytes({p})))), QByteArray(8, '\0'));
}

void StationModelTest::selectedProfileReadsBackBlockByBlock()
{
    StationModel m;
    const StationProfile wanted = m.storedProfiles().at(1);
    // Selection is by slot, not by list position, and it decides which profile 0x20 reads back.
    m.handleRequest(request(0x21, bytes({wanted.slot})));

    // Block 0 is the header: step count, six name bytes, then the check code.
    const QByteArray header = payloadOf(m.handleRequest(request(0x20, bytes({0}))));
    const ProfileData data = profileDataOf(wanted);
    QCOMPARE(int(quint8(header[0])), int(data.stepCount));
    QCOMPARE(nameFromBytes(reinterpret_cast<const quint8*>(header.constData()) + 1, 6),
             wanted.name());
    QCOMPARE(quint8(header[7]), profileBlockChecksum(data, wanted.name()));

    ProfileData read;
    // Blocks 1 to stepCount hold the steps in the program's own encoding. Decoding them rebuilds
    // the data, so the checksum over it matches.
    for (int k = 1; k <= data.stepCount; ++k) {
        const QByteArray b = payloadOf(m.handleRequest(request(0x20, bytes({k}))));
        const StepBytes expected = encodeStep(data.steps[k - 1]);
        QCOMPARE(b, QByteArray(reinterpret_cast<const char*>(expected.data()), 8));
        decodeStep(read, k, reinterpret_cast<const quint8*>(b.constData()));
    }
    QCOMPARE(read.stepCount, data.stepCount);
    QCOMPARE(profileBlockChecksum(read, wanted.name()), profileBlockChecksum(data, wanted.name()));
}

namespace
{

// Writes a profile into the working memory the way the program does: header, then steps.
void writeProfile(StationModel& m, const QString& name, const ProfileData& data)
{
    // Each block goes as a 0x28 frame with 9 payload bytes. The header is block 0, step count, six
    // name bytes and checksum; each step is its number from 1 followed by 8 step bytes.
    const QByteArray nb = nameBytes6(name);
    m.handleRequest(
        request(0x28, bytes({0, data.stepCount}) + nb + bytes({profileBlockChecksum(data, name)})));
    for (int k = 1; k <= data.stepCount; ++k) {
        const StepBytes b = encodeStep(data.steps[k - 1]);
        m.handleRequest(
            request(0x28, bytes({k}) + QByteArray(reinterpret_cast<const char*>(b.data()), 8)));
    }
}

// Bottom 300 °C at 1.5 °C/s for 500 s; then top at full power, fan on, signal "2к", 0 s.
ProfileData twoSteps()
{
    return profileOf({makeStep(BottomTemp, 300, 15, Off, 0, 0, 0, 0, 500),
                      makeStep(Off, 0, 0, FixedPower, 10000, 0, 1, 3, 0)});
}

} // namespace

void StationModelTest::storeAsNewFlagsTheListUntilCleared()
{
    StationModel m;
    const int before = m.storedProfiles().size();
    // The profile goes only into working memory; the store below puts it in the list.
    writeProfile(m, QStringLiteral("Новый"), twoSteps());

    // 0x2A offers a free slot: nonzero, and used by no stored profile.
    const QByteArray slotReply = payloadOf(m.handleRequest(request(0x2A)));
    const int slot = quint8(slotReply[0]);
    QVERIFY(slot != 0);
    for (const StationProfile& s : m.storedProfiles())
        QVERIFY(s.slot != slot);

    m.handleRequest(request(0x29, bytes({slot})));
    // Variable 3 holds the count in its low byte and the changed flag at bit 8. With 3 profiles
    // before, that is 4 | 256 = 260.
    QCOMPARE(readVar(m, 3), (before + 1) | 1 << 8);
    QCOMPARE(readVar(m, 3), (before + 1) | 1 << 8); // stays flagged until the program clears it

    // The new profile is appended at list position before + 1.
    const QByteArray e = payloadOf(m.handleRequest(request(0x23, bytes({before + 1}))));
    QCOMPARE(int(e[0]), 2);
    QCOMPARE(e.mid(1, 6), nameBytes6(QStringLiteral("Новый")));
    QCOMPARE(int(quint8(e[7])), slot);

    // Writing 0 to variable 3 clears only the flag; the count remains.
    writeVar(m, 3, 0);
    QCOMPARE(readVar(m, 3), before + 1);
    QCOMPARE(m.listState(), 0);
    // The stored copy keeps the written data, 300 being the first step's bottom setpoint in
    // twoSteps().
    QCOMPARE(profileDataOf(m.storedProfiles().last()).steps[0].bottomSetpoint, quint16(300));
}

void StationModelTest::storeOverExistingSlotKeepsItsPlace()
{
    StationModel m;
    QVector<StationProfile> before = m.storedProfiles();
    writeProfile(m, QStringLiteral("AB"), twoSteps());
    // Storing into an existing slot replaces that profile where it stands and sets list state 1.
    m.handleRequest(request(0x29, bytes({before[1].slot})));

    const QVector<StationProfile> after = m.storedProfiles();
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after[1].slot, before[1].slot);
    QCOMPARE(after[1].name(), QStringLiteral("AB"));
    QCOMPARE(after[0], before[0]);
    QCOMPARE(m.listState(), 1);
}

void StationModelTest::deleteFlagsTheList()
{
    StationModel m;
    QVector<StationProfile> before = m.storedProfiles();
    // Deleting the first profile shifts the list, so position 1 now holds what was second.
    m.handleRequest(request(0x2B, bytes({before[0].slot})));
    QCOMPARE(readVar(m, 3), (before.size() - 1) | 1 << 8);
    const QByteArray e = payloadOf(m.handleRequest(request(0x23, bytes({1}))));
    QCOMPARE(int(quint8(e[7])), int(before[1].slot));
    writeVar(m, 3, 0);
    QCOMPARE(m.listState(), 0);
}

void StationModelTest::newSlotIsZeroWhenMemoryIsFull()
{
    StationModel m;
    QVector<StationProfile> full;
    // All 255 nonzero slots are in use, so 0x2A answers 0. Once slot 77 is deleted, it is the slot
    // offered.
    for (int s = 1; s <= 255; ++s) {
        StationProfile p;
        p.slot = quint8(s);
        full.append(p);
    }
    m.setStoredProfiles(full);
    QCOMPARE(int(payloadOf(m.handleRequest(request(0x2A)))[0]), 0);
    m.handleRequest(request(0x2B, bytes({77})));
    QCOMPARE(int(quint8(payloadOf(m.handleRequest(request(0x2A)))[0])), 77);
}

void StationModelTest::headerCheckCodeIsCheckedAgainstTheBlocks_data()
{
    QTest::addColumn<int>("codeDelta"); // added to the right check code in the header
    QTest::addColumn<int>("stepsWritten");
    QTest::addColumn<quint8>("then"); // a command after the writes (0: none)
    QTest::addColumn<int>("mismatches");
    QTest::newRow("right code, all steps") << 0 << 2 << quint8(0) << 0;
    QTest::newRow("right code, then store") << 0 << 2 << quint8(0x29) << 0;
    // The wrong code must be reported once, even though a store follows the steps.
    QTest::newRow("wrong code, all steps") << 1 << 2 << quint8(0) << 1;
    QTest::newRow("wrong code, checked once") << 1 << 2 << quint8(0x29) << 1;
    // With a step missing, the check waits. A later store, start or read then runs it and finds
    // the mismatch.
    QTest::newRow("step missing, no check yet") << 0 << 1 << quint8(0) << 0;
    QTest::newRow("step missing, then store") << 0 << 1 << quint8(0x29) << 1;
    QTest::newRow("step missing, then start") << 0 << 1 << quint8(0x01) << 1;
    QTest::newRow("step missing, then read") << 0 << 1 << quint8(0x20) << 1;
}

void StationModelTest::headerCheckCodeIsCheckedAgainstTheBlocks()
{
    QFETCH(int, codeDelta);
    QFETCH(int, stepsWritten);
    QFETCH(quint8, then);
    QFETCH(int, mismatches);
    StationModel m;
    // Two steps the station already holds differ from the ones written (the first profile).
    const ProfileData data = twoSteps();
    const StationProfile sp = stationProfileOf(0, QStringLiteral("CHK"), data);
    QByteArray header(reinterpret_cast<const char*>(sp.header.data()), 8);
    // codeDelta shifts the header's check code, and the addition wraps within a byte.
    header[7] = char(quint8(header[7]) + codeDelta);
    m.handleRequest(request(0x28, bytes({0}) + header));
    for (int k = 1; k <= stepsWritten; ++k) {
        const StationBlock& b = sp.steps[size_t(k - 1)];
        m.handleRequest(
            request(0x28, bytes({k}) + QByteArray(reinterpret_cast<const char*>(b.data()), 8)));
    }
    if (then != 0)
        m.handleRequest(request(then, bytes({then == 0x29 ? 9 : then == 0x01 ? 1 : 0})));
    QCOMPARE(m.checkCodeMismatches(), mismatches);
    // Each mismatch leaves exactly one message, and no mismatch leaves none.
    QCOMPARE(m.messages().size(), mismatches);
    // Stored as received, whatever the code.
    QCOMPARE(quint8(m.workingProfile().header[7]), quint8(header[7]));
    // A mismatch is not a malformed request.
    QCOMPARE(m.malformedRequests(), 0);
}

void StationModelTest::lostRequestIsNotCarriedOut_data()
{
    QTest::addColumn<int>("replies");
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("pattern"); // x: lost store, .: carried out
    QTest::newRow("next request") << 1 << 0 << "x....";
    QTest::newRow("two requests") << 2 << 0 << "xx...";
    QTest::newRow("every second") << 0 << 2 << ".x.x.";
}

void StationModelTest::lostRequestIsNotCarriedOut()
{
    QFETCH(int, replies);
    QFETCH(int, every);
    QFETCH(QString, pattern);
    StationModel m;
    if (replies != 0)
        m.setFault(Fault::Lost, replies);
    if (every != 0)
        m.setFaultEvery(Fault::Lost, every);
    QString got;
    for (int i = 0; i < pattern.size(); ++i) {
        const int before = m.storedProfiles().size();
        // Stores into slots 100 and up, one new slot per request, so a store that is carried out
        // adds exactly one profile.
        const QByteArray reply = m.handleRequest(request(0x29, bytes({100 + i})));
        const bool stored = m.storedProfiles().size() == before + 1;
        QCOMPARE(reply.isEmpty(), !stored);
        got += stored ? QLatin1Char('.') : QLatin1Char('x');
    }
    QCOMPARE(got, pattern);
    QCOMPARE(m.requestLog().size(), pattern.size()); // the program did send them

    // A lost start leaves the station idle.
    m.clearFaults();
    // Only the first start is lost; the second one runs.
    m.setFault(Fault::Lost);
    QVERIFY(m.handleRequest(request(0x01, bytes({1}))).isEmpty());
    QVERIFY(!m.isRunning());
    QVERIFY(!m.handleRequest(request(0x01, bytes({1}))).isEmpty());
    QVERIFY(m.isRunning());
    // faultFromName maps the console's fault words to the enum.
    QCOMPARE(faultFromName(QStringLiteral("lost")), Fault::Lost);
    QCOMPARE(faultFromName(QStringLiteral("length")), Fault::Length);
    QCOMPARE(faultFromName(QStringLiteral("late")), Fault::Late);
}

void StationModelTest::writtenBlocksStayOutOfTheList()
{
    StationModel m;
    const QVector<StationProfile> before = m.storedProfiles();
    writeProfile(m, QStringLiteral("RAM"), twoSteps());
    // Writing blocks touches only the working profile, so the list and its flag stay as they were.
    QCOMPARE(m.storedProfiles(), before);
    QCOMPARE(m.listState(), 0);
    QCOMPARE(m.workingProfile().name(), QStringLiteral("RAM"));
    QCOMPARE(profileDataOf(m.workingProfile()).steps[1].topSetpoint, quint16(10000));
}

void StationModelTest::pinnedVariablesAndStatusFields()
{
    StationModel m;
    // setVariable pins a value: reads return it, and writes leave it unchanged until
    // releaseVariable().
    m.setVariable(13, 45);
    m.setVariable(3, 60 | 1 << 8);
    QCOMPARE(readVar(m, 13), 45);
    QCOMPARE(readVar(m, 3), 60 | 1 << 8);
    writeVar(m, 3, 0); // a pinned value does not move
    QCOMPARE(readVar(m, 3), 60 | 1 << 8);
    m.releaseVariable(3);
    m.releaseVariable(13);
    // Once released, variable 13 reads 0 again, and an unpinned variable such as 100 keeps what is
    // written.
    QCOMPARE(readVar(m, 13), 0);
    writeVar(m, 100, 1234);
    QCOMPARE(readVar(m, 100), 1234);

    // The override replaces only the fields it sets; the others keep the model's own values.
    StatusOverride o;
    o.boardTemp = 250;
    o.bottomPower = 17;
    o.statusBits = 0x43;
    o.timeWord = 240;
    m.setStatusOverride(o);
    const QByteArray r = m.handleRequest(request(0x00));
    QVERIFY(replyValid(r));
    const StatusReply s = decodeStatus(reinterpret_cast<const quint8*>(r.constData()));
    QCOMPARE(int(s.boardTemp), 250);
    QCOMPARE(int(s.bottomPowerRaw), 17);
    QCOMPARE(int(s.statusBits), 0x43);
    // runSeconds is half the time word, so 240 reads as 120 s.
    QCOMPARE(s.runSeconds(), 120);
    QCOMPARE(int(s.bottomTemp), 25); // not pinned: the model's own value
    m.clearStatusOverride();
    QCOMPARE(int(readStatus(m).statusBits), 0);
}

void StationModelTest::faultShapes_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QByteArray>("req");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("valid");
    // Each fault is tried on the 15-byte status reply and on the 3-byte stop reply, whose payload
    // is empty.
    const QByteArray status = request(0x00);
    const QByteArray stop = request(0x01, bytes({0}));
    QTest::newRow("silence") << int(Fault::Silence) << status << 0 << false;
    QTest::newRow("crc") << int(Fault::BadCrc) << status << 15 << false;
    QTest::newRow("crc, empty payload") << int(Fault::BadCrc) << stop << 3 << false;
    QTest::newRow("short") << int(Fault::Short) << status << 3 << false;
    // short gives 3 bytes from 15 but 2 from 3.
    QTest::newRow("short, empty payload") << int(Fault::Short) << stop << 2 << false;
    QTest::newRow("oversize") << int(Fault::Oversize) << status << 16 << false;
    // oversize gives 16 bytes whatever the sound size.
    QTest::newRow("oversize, empty payload") << int(Fault::Oversize) << stop << 16 << false;
    QTest::newRow("extra") << int(Fault::Extra) << status << 17 << true;
    QTest::newRow("length") << int(Fault::Length) << status << 14 << true;
    // length gives 14 from 15 but 4 from 3, and both still pass replyValid.
    QTest::newRow("length, empty payload") << int(Fault::Length) << stop << 4 << true;
    QTest::newRow("late") << int(Fault::Late) << status << 15 << true;
}

void StationModelTest::faultShapes()
{
    QFETCH(int, fault);
    QFETCH(QByteArray, req);
    QFETCH(int, size);
    QFETCH(bool, valid);
    StationModel m;
    // A sound reply is taken first for comparison; the fault is then set for the next reply only.
    const QByteArray good = m.handleRequest(req);
    m.setFault(Fault(fault));
    const QByteArray bad = m.handleRequest(req);
    QCOMPARE(bad.size(), size);
    if (size >= 3)
        QCOMPARE(replyValid(bad), valid);
    switch (Fault(fault)) {
    case Fault::Short:
        QCOMPARE(bad, good.left(size));
        break;
    case Fault::Oversize:
        // Only the length is wrong: the CRC residue over len + 3 bytes is zero.
        QCOMPARE(int(bad[1]), 13);
        QCOMPARE(crc8(reinterpret_cast<const quint8*>(bad.constData()), 16), quint8(0));
        break;
    case Fault::Extra:
        // extra keeps the sound reply as a prefix and adds bytes after it.
        QCOMPARE(bad.left(good.size()), good);
        break;
    case Fault::Length:
        // Sound but for its length: the payload as far as it goes, the CRC over the new length.
        QCOMPARE(int(bad[1]), bad.size() - 3);
        QCOMPARE(bad.mid(2, qMin(bad.size(), good.size()) - 3),
                 good.mid(2, qMin(bad.size(), good.size()) - 3));
        break;
    case Fault::Late:
        // The reply is sound; its stray bytes come ahead of the next reply, once.
        QCOMPARE(bad, good);
        QCOMPARE(m.handleRequest(req), strayBytes() + good);
        break;
    default:
        break;
    }
    // Each fault here lasts for one reply, so the reply after must match the sound one.
    QCOMPARE(m.handleRequest(req), good); // the next reply is sound again
}

void StationModelTest::faultDurations_data()
{
    // replies is how many faulted replies to give, with kUntilCleared meaning no end. every faults
    // each nth reply, and after is the number of sound replies before the first fault.
    QTest::addColumn<int>("replies");
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("pattern"); // x: faulted reply, .: sound reply
    QTest::addColumn<int>("after");
    QTest::newRow("next reply") << 1 << 0 << "x....." << 0;
    // after = 2 delays the single fault to the third reply.
    QTest::newRow("third reply") << 1 << 0 << "..x..." << 2;
    QTest::newRow("two after one") << 2 << 0 << ".xx..." << 1;
    QTest::newRow("three replies") << 3 << 0 << "xxx..." << 0;
    QTest::newRow("until cleared") << int(FaultPlan::kUntilCleared) << 0 << "xxxxxx" << 0;
    // every 3 faults replies 3 and 6.
    QTest::newRow("every third") << 0 << 3 << "..x..x" << 0;
    // The one-off faults reply 1, and the every-second plan faults replies 2, 4 and 6.
    QTest::newRow("next reply and every second") << 1 << 2 << "xx.x.x" << 0;
}

void StationModelTest::faultDurations()
{
    QFETCH(int, replies);
    QFETCH(int, every);
    QFETCH(QString, pattern);
    QFETCH(int, after);
    StationModel m;
    if (replies != 0)
        m.setFault(Fault::Silence, replies, after);
    if (every != 0)
        m.setFaultEvery(Fault::Silence, every);
    QString got;
    for (int i = 0; i < pattern.size(); ++i)
        got += m.handleRequest(request(0x00)).isEmpty() ? QLatin1Char('x') : QLatin1Char('.');
    QCOMPARE(got, pattern);
    // clearFaults() ends even the until-cleared plan.
    m.clearFaults();
    QVERIFY(!m.handleRequest(request(0x00)).isEmpty());
}

void StationModelTest::requestLogKeepsEveryFrame()
{
    StationModel m;
    m.setFault(Fault::Silence);
    // The third frame carries CRC 0x00 instead of the 0xC8 a start frame has. It is logged all the
    // same, and silence keeps no frame out of the log.
    const QVector<QByteArray> sent = {request(0x00), request(0x20, bytes({0})),
                                      bytes({0x01, 0x01, 0x01, 0x00})};
    for (const QByteArray& r : sent)
        m.handleRequest(r);
    QCOMPARE(m.requestLog(), sent);
    // clearRequestLog() empties the log, which otherwise keeps every frame since the model was
    // made.
    m.clearRequestLog();
    QVERIFY(m.requestLog().isEmpty());
}

QTEST_GUILESS_MAIN(StationModelTest)
#include "tst_stationmodel.moc"
