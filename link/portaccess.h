#pragma once

#include <QString>
#include <QVector>

// Why the program cannot, or will not, open a device: no rights to it, or a pseudo-terminal
// that is some process's controlling terminal. POSIX only; elsewhere nothing is refused.

// A device's file as stat(2) gives it.
struct DeviceNode {
    bool exists = false;
    bool charDevice = false;
    unsigned mode = 0; // permission bits
    unsigned owner = 0;
    unsigned group = 0;
    unsigned major = 0; // of the device itself (st_rdev)
    unsigned minor = 0;
};

// Whose rights count: a user and every group it is in (its own included).
struct Credentials {
    unsigned uid = 0;
    QVector<unsigned> groups;
};

DeviceNode deviceNode(const QString& path);
Credentials processCredentials();

// Read and write by the permission bits, for the owner, the group or the others, whichever
// applies to the user first (as the kernel decides; ACLs aside).
bool mayReadWrite(const DeviceNode& node, const Credentials& who);

// The operator's text when who may not read and write an existing device, else empty. When
// the device's group may, it names that group, read from the device.
QString accessDeniedText(const QString& path, const DeviceNode& node, const Credentials& who);

// A process, by its number and command name.
struct TerminalHolder {
    qint64 pid = 0;
    QString command;
};

// A Unix98 pseudo-terminal's far side (/dev/pts/N), the kind a terminal window works on.
bool isPseudoTerminal(const DeviceNode& node);

// The processes whose controlling terminal is the device (major, minor), from the stat file of
// each process in procDir.
QVector<TerminalHolder> terminalHolders(unsigned major, unsigned minor,
                                        const QString& procDir = QStringLiteral("/proc"));

// Why the program does not open the device at all, else empty: a pseudo-terminal that is a
// process's controlling terminal. Opening sets its line up and polling writes frames into it.
QString portRefusal(const QString& device);

// What the operator is told of a device that did not open (portRefusal, else no rights),
// empty when neither explains it.
QString portProblem(const QString& device);
