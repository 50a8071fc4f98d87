// ".prf" files: any bytes written to a file and loaded as a profile give at most 15 steps, and
// what the program writes of them reads back the same.
#include "fuzzsupport.h"
#include "profile/profilefile.h"
#include "profile/profilemodel.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

bool sameStep(const ProfileStep& a, const ProfileStep& b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

// A new name for every input: the settings layer caches files by path and may not notice a
// rewrite of the same size within one clock tick.
QString nextPath(const QTemporaryDir& dir)
{
    static quint64 counter = 0;
    return dir.filePath(QStringLiteral("p%1.prf").arg(++counter));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input as a single step line, too.
    (void)ProfileFile::parseStep(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));

    // Memory-backed when the system has it: every save syncs the file to disk.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/zelvo-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/zelvo-fuzz-XXXXXX"));
    require(dir.isValid());

    const QString path = nextPath(dir);
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly));
        require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }

    const ProfileFile::Header header = ProfileFile::readHeader(path);
    ProfileData profile;
    ProfileFile::readSteps(path, profile);
    QFile::remove(path);
    require(profile.stepCount <= kMaxSteps);

    for (int k = 0; k < profile.stepCount; ++k) {
        const ProfileStep& s = profile.steps[k];
        require(sameStep(ProfileFile::parseStep(ProfileFile::formatStep(s).toLatin1()), s));
        (void)bottomIndexForCode(s.bottomMode);
        (void)topIndexForCode(s.topMode);
    }

    // Saved again by the program, the steps come back unchanged.
    const QString again = nextPath(dir);
    require(ProfileFile::writeHeader(again, header.name, profile.stepCount, header.crc));
    require(ProfileFile::writeSteps(again, profile));
    ProfileData reread;
    ProfileFile::readSteps(again, reread);
    QFile::remove(again);
    require(reread.stepCount == profile.stepCount);
    for (int k = 0; k < profile.stepCount; ++k)
        require(sameStep(reread.steps[k], profile.steps[k]));
    return 0;
}
