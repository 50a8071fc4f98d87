/*
 * Reads and writes profile files as INI text with a header group (name, step count, check code)
 * and a steps group that holds one formatted line per step under the keys "1".."n". The writers go
 * through FileSave::replaceIni, and each fills the settings it is handed through putHeader and/or
 * putSteps. The readers open the file directly with the same codec. Each step passes through
 * formatStep on the way out and parseStep on the way in, so these two must stay in agreement on
 * field order and count.
 */
#include "profilefile.h"

#include "common/scanfields.h"
#include "common/settingskeys.h"

#include <QSettings>

namespace ProfileFile
{

namespace
{

// The number of numbers on one step line, one for each ProfileStep field; parseStep reads exactly
// this many fields from the scan.
constexpr int kStepFields = 9;

// Readers set the same codec that the writers pass to replaceIni, so a non-Latin profile name
// reads back as it was written.
void openIni(QSettings& settings)
{
    settings.setIniCodec(Ini::kCodec);
}

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

void putHeader(QSettings& settings, const QString& name, int count, int crc)
{
    // Clearing first means a header write starts from an empty key set, so write() leaves only
    // header and steps. In write(), putSteps must come after this call, or the clear would wipe
    // the steps.
    settings.clear();
    settings.beginGroup(key(Prf::kHeaderGroup));
    settings.setValue(key(Prf::kNameKey), name);
    settings.setValue(key(Prf::kCountKey), count);
    settings.setValue(key(Prf::kCrcKey), crc);
    settings.endGroup();
}

void putSteps(QSettings& settings, const ProfileData& profile)
{
    settings.beginGroup(key(Prf::kStepsGroup));
    // Only the first 15 steps are written, so the scratch entry steps[15] is never stored. Count
    // in the header still holds the unclamped stepCount, for example 20 with keys "1".."15";
    // readSteps clamps it back to 15.
    const int n = qMin<int>(profile.stepCount, kMaxSteps);
    // Keys are 1-based: key "k" holds steps[k-1].
    for (int k = 1; k <= n; ++k)
        settings.setValue(QString::number(k), formatStep(profile.steps[k - 1]));
    settings.endGroup();
}

} // namespace

bool write(const QString& path, const QString& name, const ProfileData& profile, int crc,
           FileSave::Error* error)
{
    return FileSave::replaceIni(
        path, Ini::kCodec, false,
        [&](QSettings& settings) {
            putHeader(settings, name, profile.stepCount, crc);
            putSteps(settings, profile);
        },
        error);
}

bool writeHeader(const QString& path, const QString& name, int count, int crc)
{
    return FileSave::replaceIni(path, Ini::kCodec, false, [&](QSettings& settings) {
        putHeader(settings, name, count, crc);
    });
}

bool writeSteps(const QString& path, const ProfileData& profile)
{
    return FileSave::replaceIni(path, Ini::kCodec, true,
                                [&](QSettings& settings) { putSteps(settings, profile); });
}

Header readHeader(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    openIni(settings);
    settings.beginGroup(key(Prf::kHeaderGroup));
    Header header;
    // With no Header group in the file, both fields come back from their defaults.
    header.name = settings.value(key(Prf::kNameKey), 0).toString();
    header.crc = settings.value(key(Prf::kCrcKey), 0).toInt();
    return header;
}

void readSteps(const QString& path, ProfileData& profile)
{
    profile.stepCount = 0;
    QSettings settings(path, QSettings::IniFormat);
    openIni(settings);
    const int count = quint8(
        settings.value(key(Prf::kHeaderGroup) + QLatin1Char('/') + key(Prf::kCountKey), 0).toInt());
    const int n = qMin(count, kMaxSteps);
    settings.beginGroup(key(Prf::kStepsGroup));
    for (int k = 1; k <= n; ++k) {
        // A missing step key reads "0", and parseStep turns it into an all-zero step.
        const QString line = settings.value(QString::number(k), QStringLiteral("0")).toString();
        profile.steps[k - 1] = parseStep(line.toLatin1());
    }
    // stepCount is set only after every counted line has been parsed.
    profile.stepCount = quint8(n);
}

QString formatStep(const ProfileStep& s)
{
    // The nine fields are passed in ProfileStep order; each quint16 is promoted to int through the
    // variadic call.
    return QString::asprintf(Prf::kStepFormat, s.bottomMode, s.bottomSetpoint, s.bottomRate,
                             s.topMode, s.topSetpoint, s.topRate, s.fan, s.signalCode, s.duration);
}

ProfileStep parseStep(const QByteArray& line)
{
    ScanOut out; // fields the scan does not reach stay 0
    scanFields(line, Prf::kStepScan, &out);
    quint16 v[kStepFields];
    for (int i = 0; i < kStepFields; ++i)
        v[i] = quint16(out.fields[i].s);
    ProfileStep step;
    step.bottomMode = v[0];
    step.bottomSetpoint = v[1];
    step.bottomRate = v[2];
    step.topMode = v[3];
    step.topSetpoint = v[4];
    step.topRate = v[5];
    step.fan = v[6];
    step.signalCode = v[7];
    step.duration = v[8];
    return step;
}

} // namespace ProfileFile
