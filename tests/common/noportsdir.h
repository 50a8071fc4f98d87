#pragma once

#include "common/settingskeys.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

// For window tests without a station: a temporary working directory whose "Zelvo.ini" maps
// every port name to a path that does not exist, so the window's start-up probe touches no
// real port of the machine. Restores the working directory on destruction.
class NoPortsDir
{
public:
    NoPortsDir() : m_oldDir(QDir::currentPath())
    {
        if (!m_dir.isValid())
            return;
        QDir::setCurrent(m_dir.path());
        QSettings settings(QString::fromLatin1(Ini::kFileName), QSettings::IniFormat);
        settings.beginGroup(QString::fromLatin1(Ini::kDevicesGroup));
        for (int n = 1; n <= 10; ++n)
            settings.setValue(QStringLiteral("COM%1").arg(n),
                              m_dir.filePath(QStringLiteral("no-port-%1").arg(n)));
    }
    ~NoPortsDir() { QDir::setCurrent(m_oldDir); }

    NoPortsDir(const NoPortsDir&) = delete;
    NoPortsDir& operator=(const NoPortsDir&) = delete;

    bool isValid() const { return m_dir.isValid(); }

private:
    QString m_oldDir;
    QTemporaryDir m_dir;
};
