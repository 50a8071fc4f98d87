/*
 * Explains why a serial device cannot or will not be opened. deviceNode and processCredentials
 * read the device's stat data and the process's effective user and groups, and mayReadWrite judges
 * rights from them. portRefusal separately finds a pseudo-terminal that a process in /proc holds
 * as its controlling terminal, and portProblem puts that before the rights text.
 */
#include "portaccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace
{

// The first of read (4) and write (2) for the owner (shift 6), the group (3) or the others (0).
bool bitsAllowReadWrite(unsigned mode, int shift)
{
    // With mode 0660 and shift 3, (0660 >> 3) & 6 is 6 and access is granted; 0640 gives 4, read
    // without write, and fails.
    return ((mode >> shift) & 6u) == 6u;
}

} // namespace

DeviceNode deviceNode(const QString& path)
{
    DeviceNode node;
#ifndef Q_OS_WIN
    struct stat st = {};
    // An empty path or a failed stat leaves every field at its default, exists false.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return node;
    node.exists = true;
    node.charDevice = S_ISCHR(st.st_mode);
    // Permission bits with set-id and sticky; the file type is masked off.
    node.mode = st.st_mode & 07777;
    node.owner = st.st_uid;
    node.group = st.st_gid;
    node.major = major(st.st_rdev);
    node.minor = minor(st.st_rdev);
#else
    node.exists = QFileInfo::exists(path);
#endif
    return node;
}

Credentials processCredentials()
{
    Credentials who;
#ifndef Q_OS_WIN
    who.uid = ::geteuid();
    who.groups << ::getegid();
    // The first call, with size 0, returns the count and the second fills the vector; an error or
    // a changed count keeps only the effective group.
    const int count = ::getgroups(0, nullptr);
    QVector<gid_t> groups(qMax(count, 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count) {
        for (gid_t gid : groups)
            who.groups << gid;
    }
#endif
    return who;
}

bool mayReadWrite(const DeviceNode& node, const Credentials& who)
{
    // The first class that matches decides: an owner without both bits is refused even when the
    // group or others may.
    if (who.uid == node.owner)
        return bitsAllowReadWrite(node.mode, 6);
    if (who.groups.contains(node.group))
        return bitsAllowReadWrite(node.mode, 3);
    return bitsAllowReadWrite(node.mode, 0);
}

QString accessDeniedText(const QString& path, const DeviceNode& node, const Credentials& who)
{
    if (!node.exists || mayReadWrite(node, who))
        return {};
    QString group;
#ifndef Q_OS_WIN
    if (const struct group* entry = ::getgrgid(node.group))
        group = QString::fromLocal8Bit(entry->gr_name);
#endif
    // A group missing from the group database is named by its number.
    if (group.isEmpty())
        group = QString::number(node.group);
    // Joining the group helps only where the group's bits grant it, and not the owner.
    if (who.uid != node.owner && bitsAllowReadWrite(node.mode, 3))
        return QCoreApplication::translate(
                   "PortAccess",
                   "Нет доступа к %1: добавьте пользователя в группу %2 и войдите в систему "
                   "заново")
            .arg(path, group);
    return QCoreApplication::translate(
               "PortAccess",
               "Нет доступа к %1: права на устройство не дают этому пользователю его открыть")
        .arg(path);
}

bool isPseudoTerminal(const DeviceNode& node)
{
    // Majors 136..143 are the Unix98 pseudo-terminal slaves.
    return node.exists && node.charDevice && node.major >= 136 && node.major <= 143;
}

QVector<TerminalHolder> terminalHolders(unsigned major, unsigned minor, const QString& procDir)
{
    QVector<TerminalHolder> holders;
    const QStringList pids = QDir(procDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : pids) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile file(procDir + QLatin1Char('/') + entry + QStringLiteral("/stat"));
        if (!file.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        const QByteArray stat = file.readAll();
        // "pid (comm) state ppid pgrp session tty_nr ...": comm may hold blanks and brackets.
        const int open = stat.indexOf('(');
        // comm lies between the first '(' and the last ')', so brackets inside the name do not
        // shift the fields.
        const int close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        // The fields after ") " start at state, so index 4 is tty_nr, after state, ppid, pgrp and
        // session.
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 5)
            continue;
        const qulonglong tty = fields.at(4).toULongLong();
        // The kernel's encoding: minor in bits 0-7 and 20-31, major in bits 8-19.
        const unsigned ttyMajor = unsigned((tty >> 8) & 0xfffu);
        // /dev/pts/300 (major 136, minor 300) is 0x10882C: bits 8-19 give 0x088 = 136, and the low
        // byte 0x2C joined with 0x100 from bits 20 up gives 300.
        const unsigned ttyMinor = unsigned((tty & 0xffu) | ((tty >> 12) & 0xfff00u));
        // tty_nr 0 means the process has no controlling terminal.
        if (tty == 0 || ttyMajor != major || ttyMinor != minor)
            continue;
        holders.append({pid, QString::fromLocal8Bit(stat.mid(open + 1, close - open - 1))});
    }
    return holders;
}

QString portRefusal(const QString& device)
{
    const DeviceNode node = deviceNode(device);
    if (!isPseudoTerminal(node))
        return {};
    const QVector<TerminalHolder> holders = terminalHolders(node.major, node.minor);
    // A pseudo-terminal that is no process's controlling terminal gets no refusal.
    if (holders.isEmpty())
        return {};
    // Only the first holder is named, in the order the directory listing gave.
    return QCoreApplication::translate(
               "PortAccess", "%1 — терминал процесса %2 (PID %3), а не станция: порт не открыт")
        .arg(device, holders.first().command)
        .arg(holders.first().pid);
}

QString portProblem(const QString& device)
{
    const QString refusal = portRefusal(device);
    if (!refusal.isEmpty())
        return refusal;
    return accessDeniedText(device, deviceNode(device), processCredentials());
}
