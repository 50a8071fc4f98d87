#pragma once

// Ways a test makes the program's file writes fail for real, on the real file system:
//   FullDisk       a small tmpfs mounted on a folder and filled up (needs the right to mount,
//                  which CI has as root; isMounted() is false elsewhere and the test skips),
//                  its file names too where a test wants a folder that takes no new file;
//   ReadOnlyFolder a read-only tmpfs mounted on a folder: no file can be made in it, not even
//                  by root (the same right to mount);
//   FileSizeLimit  this process's file size limit lowered (any user): a write past it fails
//                  with EFBIG, part of it written, as a full disk fails a write.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

class FullDisk
{
public:
    // Mounts a tmpfs of `kib` KiB on the folder, which is made when missing; with `inodes`, no
    // more than that many files and folders fit, its own folder counted.
    explicit FullDisk(const QString& folder, int kib = 64, int inodes = 0)
        : m_folder(QDir(folder).absolutePath())
    {
        QDir().mkpath(m_folder);
        QByteArray options = "size=" + QByteArray::number(kib) + 'k';
        if (inodes > 0)
            options += ",nr_inodes=" + QByteArray::number(inodes);
        if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0,
                    options.constData()) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~FullDisk()
    {
        // Lazily: a file the program still holds open must not keep the mount.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString errorString() const { return m_error; }

    // Takes every byte left with a file of its own; true when not one more byte fits.
    bool fill()
    {
        QFile filler(QDir(m_folder).filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
        filler.close();
        QFile probe(QDir(m_folder).filePath(QStringLiteral(".probe")));
        const bool full =
            probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && probe.write("p", 1) != 1;
        probe.remove();
        return full;
    }

    // Takes every file name left (the mount's inodes) with empty files: no new file can be made,
    // while the files there can still be written. True when a file could not be made.
    bool takeAllNames()
    {
        for (int n = 0; n < 10000; ++n) {
            QFile name(QDir(m_folder).filePath(QStringLiteral(".name%1").arg(n)));
            if (!name.open(QIODevice::WriteOnly))
                return true;
        }
        return false;
    }

private:
    QString m_folder;
    QString m_error;
    bool m_mounted = false;
};

class ReadOnlyFolder
{
public:
    // Mounts an empty read-only tmpfs on the folder, which is made when missing.
    explicit ReadOnlyFolder(const QString& folder) : m_folder(QDir(folder).absolutePath())
    {
        QDir().mkpath(m_folder);
        if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_RDONLY,
                    "size=16k") == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool isMounted() const { return m_mounted; }
    QString errorString() const { return m_error; }

private:
    QString m_folder;
    QString m_error;
    bool m_mounted = false;
};

class FileSizeLimit
{
public:
    // No file of this process grows past `bytes` while it lives; the signal that would end the
    // process is ignored, so the write fails instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_valid = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit lower = m_old;
        lower.rlim_cur = bytes;
        m_valid = m_valid && ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_valid)
            ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isValid() const { return m_valid; }

    // How the system words the failure.
    static QString reason() { return QString::fromLocal8Bit(std::strerror(EFBIG)); }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_valid = false;
};
