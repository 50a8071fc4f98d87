#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class QProcess;

// "zelvo --demo": the simulated station on a pseudo-terminal and a working folder of its own,
// whose "Zelvo.ini" names the station's device as COM1 and chooses it, so that the program
// connects to it at start and the operator's own "Zelvo.ini" is never read or written. The
// station ends with this object, and with the program should it be killed.
class DemoStation
{
public:
    DemoStation();
    ~DemoStation();

    // Finds the simulator (see findSimulator), starts it and waits until its device is named.
    bool start(const QString& programDir);
    QString workDir() const { return folder.path(); }
    QString devicePath() const { return device; }
    QString errorString() const { return error; }

    // zelvo-station-sim beside the program, in the build tree's place for it, in PATH or in
    // the installation's bin folder; empty when none is found.
    static QString findSimulator(const QString& programDir);

private:
    QTemporaryDir folder;
    std::unique_ptr<QProcess> sim;
    QString device;
    QString error;
};
