#include "settingsstore.h"

#include "common/settingskeys.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace
{

// QSettings' default for a file of its own: no code page, anything outside ASCII escaped.
constexpr const char* kUserCodec = nullptr;

// What an older "Zelvo.ini" held for the window, the port's groups left out.
QStringList ownKeysOf(QSettings& old)
{
    QStringList keys;
    for (const QString& key : old.allKeys()) {
        if (!SettingsStore::isPortGroup(key.section(QLatin1Char('/'), 0, 0)))
            keys << key;
    }
    return keys;
}

// The first start after settings moved out of "Zelvo.ini": they come along once, so a value
// later set back to its default (and so removed) is not read from the old file again.
void takeOldSettings()
{
    if (QFileInfo::exists(SettingsStore::userFilePath()) ||
        !QFileInfo::exists(SettingsStore::portFilePath()))
        return;
    const std::unique_ptr<QSettings> old = SettingsStore::readPortFile();
    const QStringList keys = ownKeysOf(*old);
    if (keys.isEmpty())
        return;
    SettingsStore::changeUser([&](QSettings& user) {
        for (const QString& key : keys)
            user.setValue(key, old->value(key));
    });
}

} // namespace

namespace SettingsStore
{

bool isPortGroup(const QString& group)
{
    return group == QLatin1String(Ini::kComGroup) || group == QLatin1String(Ini::kDevicesGroup);
}

QString portFilePath()
{
    return QString::fromLatin1(Ini::kFileName);
}

QString userFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Zelvo/Zelvo.conf"));
}

std::unique_ptr<QSettings> readPortFile()
{
    auto settings = std::make_unique<QSettings>(portFilePath(), QSettings::IniFormat);
    settings->setIniCodec(Ini::kCodec);
    return settings;
}

bool changePortFile(const std::function<void(QSettings&)>& change, FileSave::Error* error)
{
    return FileSave::replaceIni(portFilePath(), Ini::kCodec, true, change, error);
}

std::unique_ptr<QSettings> readUser()
{
    takeOldSettings();
    // Where the per-user file could not be written, the old settings are still read from
    // "Zelvo.ini" for this start.
    if (!QFileInfo::exists(userFilePath()) && QFileInfo::exists(portFilePath())) {
        std::unique_ptr<QSettings> old = readPortFile();
        if (!ownKeysOf(*old).isEmpty())
            return old;
    }
    return std::make_unique<QSettings>(userFilePath(), QSettings::IniFormat);
}

bool changeUser(const std::function<void(QSettings&)>& change, FileSave::Error* error)
{
    const QString path = userFilePath();
    // A folder that cannot be made fails the write below with the system's reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return FileSave::replaceIni(path, kUserCodec, true, change, error);
}

} // namespace SettingsStore
