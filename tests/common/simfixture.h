#pragma once

#include "simserver.h"

#include "common/settingskeys.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

struct SimFixtureOptions {
    // Line timing: fast answers at once; false gives the real 9600-baud timing.
    bool fast = true;
    // The station's clock: 0 stands still (move it with model().advance(ms)), N runs it N times
    // faster than real time.
    double speed = 0;
    // Also write "Port" = 1 into group "COM", so the program connects to COM1 at start.
    bool selectPort = false;
};

// A private world for one test: a temporary working directory that is also HOME (with
// HOME/Documents), a simulated station on a pseudo-terminal, and a "Zelvo.ini" there that maps
// COM1 to the station and COM2..COM10 to paths that do not exist, so no real port of the
// machine is ever touched. Restores the working directory and the environment on destruction.
// Create it before the window so the window reads this "Zelvo.ini".
class SimFixture
{
public:
    explicit SimFixture(const SimFixtureOptions& options = {})
        : m_oldDir(QDir::currentPath()), m_oldHome(saveEnv("HOME")),
          m_oldConfig(saveEnv("XDG_CONFIG_HOME"))
    {
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no temporary directory");
            return;
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
        QDir::setCurrent(m_dir.path());
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        // Without a user-dirs.dirs of its own the documents folder is HOME/Documents.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral(".config"))));

        SimServerOptions serverOptions;
        serverOptions.fast = options.fast;
        serverOptions.speed = options.speed;
        if (!m_server->start(serverOptions)) {
            m_error = m_server->errorString();
            return;
        }
        writeIni(options.selectPort);
    }

    // A request the station refused means the program put a wrong frame on the line: the test
    // that made it fails, whatever else it checked.
    ~SimFixture()
    {
        m_server->stop();
        const QString refused = refusalReport();
        if (!refused.isEmpty())
            QTest::qFail(qPrintable(refused), __FILE__, __LINE__);
        QDir::setCurrent(m_oldDir);
        restoreEnv("HOME", m_oldHome);
        restoreEnv("XDG_CONFIG_HOME", m_oldConfig);
    }

    SimFixture(const SimFixture&) = delete;
    SimFixture& operator=(const SimFixture&) = delete;

    bool isValid() const { return m_error.isEmpty(); }

    // The requests the station refused, as the failure the destructor reports; empty if none.
    QString refusalReport()
    {
        const int malformed = m_server->model().malformedRequests();
        if (malformed == 0)
            return {};
        return QStringLiteral("the station refused %1 malformed request(s): %2")
            .arg(malformed)
            .arg(m_server->model().messages().join(QLatin1String("; ")));
    }
    QString errorString() const { return m_error; }

    SimServer& server() { return *m_server; }
    StationModel& model() { return m_server->model(); }
    QString devicePath() const { return m_server->devicePath(); }

    QString dir() const { return m_dir.path(); }
    QString iniPath() const { return m_dir.filePath(QString::fromLatin1(Ini::kFileName)); }
    QString documentsPath() const { return m_dir.filePath(QStringLiteral("Documents")); }
    // A path in the temporary directory that no device will ever have.
    QString missingPortPath(int n) const
    {
        return m_dir.filePath(QStringLiteral("no-port-%1").arg(n));
    }

    // (Re)writes the port map, and "Port" = 1 in group "COM" when asked; other keys stay.
    void writeIni(bool selectPort)
    {
        QSettings settings(iniPath(), QSettings::IniFormat);
        settings.setIniCodec(Ini::kCodec);
        settings.beginGroup(QString::fromLatin1(Ini::kDevicesGroup));
        settings.setValue(QStringLiteral("COM1"), devicePath());
        for (int n = 2; n <= 10; ++n)
            settings.setValue(QStringLiteral("COM%1").arg(n), missingPortPath(n));
        settings.endGroup();
        if (selectPort) {
            settings.beginGroup(QString::fromLatin1(Ini::kComGroup));
            settings.setValue(QString::fromLatin1(Ini::kPortKey), 1);
            settings.endGroup();
        }
        settings.sync();
    }

private:
    using SavedEnv = std::unique_ptr<QByteArray>; // null: the variable was not set

    static SavedEnv saveEnv(const char* name)
    {
        return qEnvironmentVariableIsSet(name) ? std::make_unique<QByteArray>(qgetenv(name))
                                               : nullptr;
    }
    static void restoreEnv(const char* name, const SavedEnv& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    QString m_oldDir;
    SavedEnv m_oldHome;
    SavedEnv m_oldConfig;
    QTemporaryDir m_dir;
    std::unique_ptr<SimServer> m_server = std::make_unique<SimServer>();
    QString m_error;
};
