#pragma once

#include "common/filesave.h"

#include <QString>
#include <functional>
#include <memory>

class QSettings;

// Which file each setting lives in. "Zelvo.ini" in the working folder holds the port only: group
// "COM" (the chosen port) and group "Devices" (the names pinned by hand). All the program
// remembers for itself (frame, folders, report step, recent reports, language, process window,
// alarms, the device of each working folder's port) lives in the per-user settings, QSettings'
// own file for organisation "Zelvo" and application "Zelvo" (~/.config/Zelvo/Zelvo.conf).
namespace SettingsStore
{

// Whether a group belongs in "Zelvo.ini"; every other group is per user.
bool isPortGroup(const QString& group);

// "Zelvo.ini", by its relative name: it belongs to the working folder of the moment.
QString portFilePath();
// The per-user file, under the configuration folder as the environment names it now (so each
// test gets its own).
QString userFilePath();

// "Zelvo.ini" for reading, in its code page.
std::unique_ptr<QSettings> readPortFile();
// Changes "Zelvo.ini"; called only when the operator chooses a port.
bool changePortFile(const std::function<void(QSettings&)>& change,
                    FileSave::Error* error = nullptr);

// The per-user settings for reading. Before the per-user file first exists, what an older
// "Zelvo.ini" held outside the port's groups is copied into it once; "Zelvo.ini" keeps it.
std::unique_ptr<QSettings> readUser();
// Changes the per-user settings; the other keys stay. False, with the reason, when the file was
// not written.
bool changeUser(const std::function<void(QSettings&)>& change, FileSave::Error* error = nullptr);

} // namespace SettingsStore
