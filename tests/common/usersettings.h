#pragma once

#include "common/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

// The per-user settings the window reads and writes, under the XDG_CONFIG_HOME of this test's
// fixture: a value a test gives before the window is made, and what the window left.
inline void setUserValue(const QString& key, const QVariant& value)
{
    QDir().mkpath(QFileInfo(SettingsStore::userFilePath()).absolutePath());
    QSettings settings(SettingsStore::userFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

inline QVariant userValue(const QString& key)
{
    return QSettings(SettingsStore::userFilePath(), QSettings::IniFormat).value(key);
}
