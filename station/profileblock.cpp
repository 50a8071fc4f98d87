/*
 * Converts profiles between the editor's model and the station's byte form, and derives the check
 * code sent with a profile. encodeStep and decodeStep pack and unpack one step's eight bytes,
 * laying out each heater's two parameter bytes by its mode. profileBlock joins a count byte, six
 * name bytes and the encoded steps, and profileBlockChecksum runs crc8 over that block. Names pass
 * through windows-1251, so each character is one byte, and comparableName gives the blank-padded
 * form names are compared in.
 */
#include "profileblock.h"

#include "link/frame.h"

#include <QTextCodec>

namespace
{

QTextCodec* cp1251()
{
    // The codec is looked up once, on first use, and shared by every name conversion.
    static QTextCodec* codec = QTextCodec::codecForName("windows-1251");
    return codec;
}

// Parameter pair (p0, p1) of one heater, chosen by its mode code.
void encodeHeater(quint16 mode, quint16 setpoint, quint16 rate, quint8* out)
{
    switch (mode) {
    case FixedPower:
        // Station power level v / 625 - 1: 10000 -> 15, 625 -> 0, 0 -> 0xFF.
        out[0] = quint8((qint32(setpoint) * 16 - 10000) / 10000);
        out[1] = 0;
        break;
    case BottomTemp:
    case BoardTemp:
        // Temperature setpoints take 10 bits: the low eight go here, and the top two go into bits
        // 0-1 of the next byte with the rate above them, so setpoint 300 (0x12C) at rate 5 gives
        // 0x2C, 0x15.
        out[0] = quint8(setpoint & 0xFF);
        out[1] = quint8(((setpoint >> 8) & 0x03) | (rate << 2));
        break;
    default:
        out[0] = 0;
        out[1] = 0;
        break;
    }
}

} // namespace

StepBytes encodeStep(const ProfileStep& step)
{
    StepBytes b{};
    b[0] = quint8(((step.topMode & 0x0F) << 4) | (step.bottomMode & 0x0F));
    encodeHeater(step.topMode, step.topSetpoint, step.topRate, &b[1]);
    encodeHeater(step.bottomMode, step.bottomSetpoint, step.bottomRate, &b[3]);
    // Duration is stored little-endian, low byte first.
    b[5] = quint8(step.duration & 0xFF);
    b[6] = quint8(step.duration >> 8);
    b[7] = quint8(((step.signalCode & 0x0F) << 4) | (step.fan & 0x0F));
    return b;
}

void decodeStep(ProfileData& profile, int k, const quint8* b)
{
    if (k < 1 || k > kMaxSteps)
        return;
    ProfileStep& s = profile.steps[k - 1];
    // Fields the decoded mode does not use keep the values the entry already had.
    s.bottomMode = b[0] & 0x0F;
    if (s.bottomMode == FixedPower) {
        // This reverses the power encoding: byte 15 gives 16 * 625 = 10000, and 0xFF wraps to 0.
        s.bottomSetpoint = quint16(((b[3] + 1) % 256) * 625);
    } else if (s.bottomMode == BottomTemp || s.bottomMode == BoardTemp) {
        s.bottomSetpoint = quint16(b[3] + 256 * (b[4] & 3));
        s.bottomRate = b[4] >> 2;
    }
    s.topMode = b[0] >> 4;
    if (s.topMode == FixedPower) {
        s.topSetpoint = quint16(((b[1] + 1) % 256) * 625);
    } else if (s.topMode == BoardTemp) {
        s.topSetpoint = quint16(b[1] + 256 * (b[2] & 3));
        s.topRate = b[2] >> 2;
    }
    s.duration = quint16(b[5] + 256 * b[6]);
    s.fan = b[7] & 0x0F;
    s.signalCode = b[7] >> 4;
    // Decoding steps in order leaves stepCount at the last one read.
    profile.stepCount = quint8(k);
}

QByteArray nameBytes6(const QString& name)
{
    // Cut the bytes, not the text: a character outside the basic plane is two UTF-16 units
    // but one '?' byte.
    QByteArray bytes = cp1251()->fromUnicode(name).left(kNameBytes);
    bytes.append(QByteArray(kNameBytes - bytes.size(), '\0'));
    return bytes;
}

QString nameFromBytes(const quint8* bytes, int max)
{
    int n = 0;
    // Reading stops at the first zero or after max bytes, so a six-byte name with no terminator is
    // read whole.
    while (n < max && bytes[n] != 0)
        ++n;
    return cp1251()->toUnicode(reinterpret_cast<const char*>(bytes), n);
}

QByteArray padName(const QByteArray& name)
{
    QByteArray padded = name.left(kNameBytes);
    padded.append(QByteArray(kNameBytes - padded.size(), ' '));
    return padded;
}

QByteArray comparableName(const QString& name)
{
    QByteArray bytes = nameBytes6(name);
    // For example, "AB" becomes "AB" and four zeros, is cut back to "AB", and is then padded to
    // "AB" and four blanks.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return padName(bytes);
}

QByteArray profileBlock(const ProfileData& profile, const QString& name)
{
    const int n = qMin<int>(profile.stepCount, kMaxSteps);
    QByteArray block;
    block.reserve(kBlockHeaderSize + kStepBlockSize * n);
    // For example, three steps give a block of 7 + 3 * 8 = 31 bytes whose first byte is 3.
    block.append(char(n));
    block.append(nameBytes6(name));
    for (int i = 0; i < n; ++i) {
        const StepBytes b = encodeStep(profile.steps[i]);
        block.append(reinterpret_cast<const char*>(b.data()), kStepBlockSize);
    }
    return block;
}

quint8 profileBlockChecksum(const ProfileData& profile, const QString& name)
{
    const QByteArray block = profileBlock(profile, name);
    // The largest block, 7 + 8 * 15 = 127 bytes, fits the quint8 length.
    return crc8(reinterpret_cast<const quint8*>(block.constData()), quint8(block.size()));
}
