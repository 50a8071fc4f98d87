/*
 * Remembers, in the per-user settings, which device identity was chosen for a port in each working
 * folder, newest folder first and at most twenty folders. comRememberedDevice looks up the current
 * folder and port. When nothing is stored for that pair, it falls back to the old device key in
 * the port file. comRememberDevice rewrites the whole array through SettingsStore::changeUser.
 */
#include "link/remembereddevice.h"

#include "common/settingskeys.h"
#include "common/settingsstore.h"

#include <QDir>
#include <QSettings>
#include <QVector>

namespace
{

// The folders chosen in most recently are kept: each demonstration works in a temporary folder
// of its own, which would otherwise stay in the file for good.
constexpr int kMaxFolders = 20;

struct Remembered {
    QString folder;
    int port = 0;
    QString device;
};

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// The same folder under another spelling (a symbolic link, "..") is still the same.
QString workFolder()
{
    const QString canonical = QDir::current().canonicalPath();
    // A folder that cannot be resolved keeps its path as given, so the lookup still has a key.
    return canonical.isEmpty() ? QDir::currentPath() : canonical;
}

QVector<Remembered> readAll(QSettings& settings)
{
    QVector<Remembered> all;
    // Entries without a folder are skipped here, so the next write drops them from the file.
    const int size = settings.beginReadArray(key(Ini::kRememberedPortsGroup));
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        Remembered entry;
        entry.folder = settings.value(key(Ini::kFolderKey)).toString();
        entry.port = settings.value(key(Ini::kPortKey)).toInt();
        entry.device = settings.value(key(Ini::kDeviceKey)).toString();
        if (!entry.folder.isEmpty())
            all << entry;
    }
    settings.endArray();
    return all;
}

} // namespace

QString comRememberedDevice(int n)
{
    const std::unique_ptr<QSettings> user = SettingsStore::readUser();
    const QString folder = workFolder();
    for (const Remembered& entry : readAll(*user)) {
        // An entry for this folder but another port does not count; the old key is read instead.
        if (entry.folder == folder && entry.port == n)
            return entry.device;
    }
    const std::unique_ptr<QSettings> ini = SettingsStore::readPortFile();
    return ini->value(key(Ini::kComGroup) + QLatin1Char('/') + key(Ini::kOldPortDeviceKey))
        .toString();
}

bool comRememberDevice(int n, const QString& identity, FileSave::Error* error)
{
    auto change = [n, &identity](QSettings& settings) {
        QVector<Remembered> all = readAll(settings);
        const QString folder = workFolder();
        // Any entry for this folder goes first, so each folder has one entry and the new choice
        // leads the list.
        for (int i = all.size() - 1; i >= 0; --i) {
            if (all.at(i).folder == folder)
                all.remove(i);
        }
        all.prepend({folder, n, identity});
        // Trims the list from its end, so with 21 folders the one chosen longest ago goes.
        all.resize(qMin(all.size(), kMaxFolders));
        // The group is cleared first so no index from a longer, older array stays behind.
        settings.remove(key(Ini::kRememberedPortsGroup));
        settings.beginWriteArray(key(Ini::kRememberedPortsGroup), all.size());
        for (int i = 0; i < all.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue(key(Ini::kFolderKey), all.at(i).folder);
            settings.setValue(key(Ini::kPortKey), all.at(i).port);
            settings.setValue(key(Ini::kDeviceKey), all.at(i).device);
        }
        settings.endArray();
    };
    return SettingsStore::changeUser(change, error);
}
