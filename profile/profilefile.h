#pragma once

#include "common/filesave.h"
#include "profile/profilemodel.h"

#include <QByteArray>
#include <QString>

// ".prf" profile files: INI text in windows-1251 with a "Header" group (Name, Count, CRC) and a
// "Steps" group holding one line of nine numbers per step under the keys "1".."n".
namespace ProfileFile
{

struct Header {
    QString name; // "0" when the key is missing
    int crc = 0;
};

// The whole file: the header group (Count is profile.stepCount) and steps 1..stepCount, nothing
// else. The old file is replaced only by a complete new one; false, with the reason, when it
// was not.
bool write(const QString& path, const QString& name, const ProfileData& profile, int crc,
           FileSave::Error* error = nullptr);

// Removes every key the file holds, then writes the header group. False when the file could not
// be written.
bool writeHeader(const QString& path, const QString& name, int count, int crc);

// Writes steps 1..stepCount into the "Steps" group; other keys stay. False when the file could
// not be written.
bool writeSteps(const QString& path, const ProfileData& profile);

Header readHeader(const QString& path);

// Fills steps and stepCount from "Count" (low 8 bits, as the file format has always been read)
// and the step lines. A count above 15 keeps the first 15 steps.
void readSteps(const QString& path, ProfileData& profile);

// "4; 245; 15; 3; 5000; 0; 1; 2; 60": the nine fields in order, C locale.
QString formatStep(const ProfileStep& step);

// Reads the nine numbers of a step line. A field that is missing or not a number, and every
// field after it, reads 0.
ProfileStep parseStep(const QByteArray& line);

} // namespace ProfileFile
