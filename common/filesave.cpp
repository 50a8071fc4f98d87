#include "filesave.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDevice>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSettings>
#include <QStorageInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

namespace FileSave
{

namespace
{

// How Qt words a full disk: its own text (translated when a translator is installed) or the C
// library's.
bool saysNoSpace(const QString& reason)
{
    const char* qtText = "No space left on device";
    QStringList texts = {QString::fromLatin1(qtText),
                         QCoreApplication::translate("QIODevice", qtText),
                         QString::fromLocal8Bit(std::strerror(ENOSPC))};
#ifdef EDQUOT
    texts << QString::fromLocal8Bit(std::strerror(EDQUOT));
#endif
    return texts.contains(reason);
}

bool isNoSpaceCode(int code)
{
#ifdef EDQUOT
    if (code == EDQUOT)
        return true;
#endif
    return code == ENOSPC;
}

bool roomFor(const QString& path, qint64 bytes)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return !storage.isValid() || storage.bytesAvailable() >= bytes;
}

void fail(Error* error, const Error& e)
{
    if (error)
        *error = e;
}

Error noRoom()
{
    Error e;
    e.noSpace = true;
    return e;
}

// A folder that takes no new file at all (immutable, which binds root too) leaves no room for a
// temporary copy beside the file: the file itself is written, and only with room for it.
bool replaceInPlace(const QString& path, const QByteArray& bytes, const QString& why, Error* error)
{
    Error e;
    e.reason = why;
    QFile direct(path);
    if (!QFileInfo(path).isFile() || !direct.open(QIODevice::ReadWrite)) {
        e.notOpened = true;
        fail(error, e);
        return false;
    }
    if (!roomFor(path, bytes.size())) {
        fail(error, noRoom());
        return false;
    }
    if (!direct.resize(0) || !writeAll(direct, bytes, &e)) {
        fail(error, e);
        return false;
    }
    return true;
}

} // namespace

QString Error::text() const
{
    if (noSpace)
        return QCoreApplication::translate("FileSave",
                                           "Недостаточно места на диске: файл не сохранен");
    if (reason.isEmpty())
        return QCoreApplication::translate("FileSave", "Файл не сохранен");
    return QCoreApplication::translate("FileSave", "%1: файл не сохранен").arg(reason);
}

bool writeAll(QIODevice& out, const QByteArray& bytes, Error* error)
{
    auto* file = qobject_cast<QFileDevice*>(&out);
    errno = 0;
    bool ok = out.write(bytes) == bytes.size();
    // A file takes the bytes into its buffer; only the flush shows whether the disk took them.
    if (ok && file)
        ok = file->flush() && (file->isSequential() || file->size() >= file->pos());
    const int code = errno;
    if (ok)
        return true;
    Error e;
    // Qt words a write cut short by a full disk as an unknown error: the system's code says more.
    e.reason = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : out.errorString();
    e.noSpace = isNoSpaceCode(code) || saysNoSpace(out.errorString()) ||
                (file && !file->fileName().isEmpty() && !roomFor(file->fileName(), bytes.size()));
    fail(error, e);
    return false;
}

bool replaceFile(const QString& path, const QByteArray& bytes, Error* error)
{
    const QFileInfo info(path);
    // QSaveFile writes in place where the folder takes no new file; a failed write there cannot
    // be undone, so it starts only with room for the whole file.
    const bool inPlace = info.exists() && !QFileInfo(info.absolutePath()).isWritable();
    if (inPlace && !roomFor(path, bytes.size())) {
        fail(error, noRoom());
        return false;
    }
    Error e;
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return replaceInPlace(path, bytes, file.errorString(), error);
    // Not committed, the temporary file goes with `file` and the old one stays.
    if (!writeAll(file, bytes, &e)) {
        fail(error, e);
        return false;
    }
    if (file.commit())
        return true;
    // The copy could not take the file's place (a name at the length limit has no room for the
    // copy's longer one): as if the file could not be opened, unless the disk is full.
    e.reason = file.errorString();
    e.noSpace = saysNoSpace(e.reason) || !roomFor(path, 1);
    e.notOpened = !e.noSpace;
    fail(error, e);
    return false;
}

bool replaceIni(const QString& path, const char* codec, bool keepOthers,
                const std::function<void(QSettings&)>& change, Error* error)
{
    Error e;
    QTemporaryDir scratchDir;
    if (!scratchDir.isValid()) {
        e.notOpened = true;
        e.reason = scratchDir.errorString();
        fail(error, e);
        return false;
    }
    auto writeScratch = [&](const QString& name, const QByteArray& bytes) {
        QFile file(scratchDir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            return writeAll(file, bytes, &e);
        e.reason = file.errorString();
        return false;
    };
    auto readWhole = [&](const QString& name, QByteArray* bytes) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            e.reason = file.errorString();
            return false;
        }
        *bytes = file.readAll();
        return true;
    };

    const QString scratch = scratchDir.filePath(QStringLiteral("written.ini"));
    QByteArray old;
    if (keepOthers && QFileInfo::exists(path) && !readWhole(path, &old)) {
        e.notOpened = true;
        fail(error, e);
        return false;
    }
    if (!writeScratch(QStringLiteral("written.ini"), old)) {
        fail(error, e);
        return false;
    }

    QMap<QString, QString> expected;
    {
        QSettings settings(scratch, QSettings::IniFormat);
        settings.setIniCodec(codec);
        change(settings);
        for (const QString& key : settings.allKeys())
            expected.insert(key, settings.value(key).toString());
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            e.noSpace = !roomFor(scratch, 1);
            fail(error, e);
            return false;
        }
    }

    // Read back under a new name: QSettings keeps what it wrote in a cache by file name, and
    // after a write that it believes good it would hand the cache back, not the file.
    QByteArray bytes;
    bool same = readWhole(scratch, &bytes) && writeScratch(QStringLiteral("check.ini"), bytes);
    if (same) {
        QSettings check(scratchDir.filePath(QStringLiteral("check.ini")), QSettings::IniFormat);
        check.setIniCodec(codec);
        same = check.status() == QSettings::NoError && check.allKeys().size() == expected.size();
        for (auto k = expected.cbegin(); same && k != expected.cend(); ++k)
            same = check.contains(k.key()) && check.value(k.key()).toString() == k.value();
    }
    if (!same) {
        e.noSpace = e.noSpace || !roomFor(scratch, bytes.size() + 1);
        fail(error, e);
        return false;
    }
    const QFileInfo before(path);
    const QDateTime oldTime = before.exists() ? before.lastModified() : QDateTime();
    const qint64 oldSize = before.size();
    if (!replaceFile(path, bytes, error))
        return false;
    // QSettings tells a changed file by its size and time; a file rewritten at the same size
    // within one tick of the clock would be read as the copy it cached before.
    const QFileInfo after(path);
    QFile touched(path);
    if (oldTime.isValid() && after.size() == oldSize && after.lastModified() == oldTime &&
        touched.open(QIODevice::ReadWrite))
        touched.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
    return true;
}

} // namespace FileSave
