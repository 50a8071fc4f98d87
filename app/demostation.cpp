#include "demostation.h"

#include "common/settingskeys.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{

constexpr char kSimulatorName[] = "zelvo-station-sim";
constexpr int kDeviceWaitMs = 10000;

// The simulator gets SIGTERM when the program ends in any way, a crash too, so that no station
// is left serving a pseudo-terminal nobody reads. SIGTERM lets it take back its "Zelvo.ini" key.
class ChildProcess : public QProcess
{
public:
    ChildProcess() : parentPid(::getpid()) {}

protected:
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The program may have gone before the line above took effect.
        if (::getppid() != parentPid)
            ::raise(SIGTERM);
    }

private:
    const pid_t parentPid;
};

} // namespace

DemoStation::DemoStation()
    : folder(QDir(QDir::tempPath()).filePath(QStringLiteral("zelvo-demo-XXXXXX")))
{
}

DemoStation::~DemoStation()
{
    if (!sim || sim->state() == QProcess::NotRunning)
        return;
    sim->terminate();
    if (!sim->waitForFinished(5000)) {
        sim->kill();
        sim->waitForFinished();
    }
}

QString DemoStation::findSimulator(const QString& programDir)
{
    const QString name = QString::fromLatin1(kSimulatorName);
    for (const QString& dir : {programDir, programDir + QStringLiteral("/tools/station-sim")}) {
        const QFileInfo file(QDir(dir).filePath(name));
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    const QString inPath = QStandardPaths::findExecutable(name);
    if (!inPath.isEmpty())
        return inPath;
    return QStandardPaths::findExecutable(name, {QStringLiteral(ZELVO_INSTALL_BINDIR)});
}

bool DemoStation::start(const QString& programDir)
{
    if (!folder.isValid()) {
        error = QStringLiteral("no temporary folder: %1").arg(folder.errorString());
        return false;
    }
    const QString program = findSimulator(programDir);
    if (program.isEmpty()) {
        error = QStringLiteral("%1 is not installed").arg(QLatin1String(kSimulatorName));
        return false;
    }
    sim = std::make_unique<ChildProcess>();
    // Its messages (faults, the device) reach the terminal the program was started from.
    sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim->start(program, {QStringLiteral("--ini"),
                         QDir(folder.path()).filePath(QString::fromLatin1(Ini::kFileName)),
                         QStringLiteral("--select-port")});
    if (!sim->waitForStarted()) {
        error = QStringLiteral("%1: %2").arg(program, sim->errorString());
        return false;
    }
    // Its first line on standard output is the device, printed once "Zelvo.ini" is written.
    QElapsedTimer clock;
    clock.start();
    while (!sim->canReadLine() && sim->state() == QProcess::Running &&
           clock.elapsed() < kDeviceWaitMs)
        sim->waitForReadyRead(100);
    device = QString::fromLocal8Bit(sim->readLine()).trimmed();
    if (device.isEmpty()) {
        error = QStringLiteral("%1 named no device").arg(program);
        return false;
    }
    return true;
}
