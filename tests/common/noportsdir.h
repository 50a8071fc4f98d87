#pragma once

#include "common/settingskeys.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

// For window tests without a station: while it lives, a temporary directory is the working
// directory and HOME (with a "Documents" folder, and XDG_CONFIG_HOME inside it), and its
// "Zelvo.ini" maps every port name to a path that does not exist. So the window's start-up probe
// touches no real port of the machine and its profiles and reports stay in the directory.
// Restores the working directory and the environment on destruction.
class NoPortsDir
{
public:
    NoPortsDir() : m_oldDir(QDir::currentPath())
    {
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("Documents")))
            return;
        QDir::setCurrent(m_dir.path());
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral(".config"))));
        QSettings settings(QString::fromLatin1(Ini::kFileName), QSettings::IniFormat);
        settings.beginGroup(QString::fromLatin1(Ini::kDevicesGroup));
        for (int n = 1; n <= 10; ++n)
            settings.setValue(QStringLiteral("COM%1").arg(n),
                              m_dir.filePath(QStringLiteral("no-port-%1").arg(n)));
        m_valid = true;
    }
    ~NoPortsDir()
    {
        QDir::setCurrent(m_oldDir);
        qputenv("HOME", m_oldHome);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    NoPortsDir(const NoPortsDir&) = delete;
    NoPortsDir& operator=(const NoPortsDir&) = delete;

    bool isValid() const { return m_valid; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QString m_oldDir;
    QByteArray m_oldHome = qgetenv("HOME");
    QByteArray m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir m_dir;
    bool m_valid = false;
};
