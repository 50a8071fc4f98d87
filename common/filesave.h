#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;
class QSettings;

// Files that a failed write cannot pass off as saved. Qt 5.15's QSaveFile::commit() renames its
// temporary file over the target even when the last flush failed (a full disk leaves an empty
// report), and QSettings writes through it: so every write here is flushed and its size checked
// before the rename, and an INI file is read back before it replaces the old one.
namespace FileSave
{

struct Error {
    bool notOpened = false; // the file or its temporary copy could not be made
    bool noSpace = false;   // the file system had no room for it
    QString reason;         // the system's words, when it gave any

    // For the operator: "Недостаточно места на диске: файл не сохранен", or the system's reason.
    QString text() const;
};

// Writes all bytes to the device and, for a file, flushes them and checks its size. False, with
// the reason, when the device did not take them all.
bool writeAll(QIODevice& out, const QByteArray& bytes, Error* error = nullptr);

// Replaces the file with the bytes through a complete temporary copy beside it; on any failure
// the old file stays as it was. Where the folder takes no new file (no temporary copy can be
// made) an existing file is written in place, and only when the disk has room for it.
bool replaceFile(const QString& path, const QByteArray& bytes, Error* error = nullptr);

// An INI file (QSettings, the given code page) changed by `change`: on a scratch copy of the file
// (of nothing with keepOthers false), read back and compared key by key, then put in place by
// replaceFile(). The file's layout is QSettings' own, as if it had been written in place.
bool replaceIni(const QString& path, const char* codec, bool keepOthers,
                const std::function<void(QSettings&)>& change, Error* error = nullptr);

} // namespace FileSave
