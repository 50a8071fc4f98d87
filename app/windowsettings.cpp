/*
 * Reads and writes the window's remembered settings in one group of a QSettings store, checking
 * each value as it is read so that a missing or malformed entry leaves the struct's default.
 * Reading parses the frame from four numbers, accepts only absolute folders, caps and
 * de-duplicates the recent reports and accepts only known languages. Writing removes the key of a
 * default value, except the two switches, which are always written. Both calls open and close the
 * group themselves.
 */
#include "windowsettings.h"

#include "app/language.h"
#include "common/settingskeys.h"

#include <QDir>
#include <QSettings>

namespace
{

// Smaller or larger frames than these come from a damaged file, not from the operator.
constexpr int kMinSide = 200;
constexpr int kMaxSide = 20000;
// Bounds the frame's x and y either way from the origin.
constexpr int kMaxOffset = 100000;

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

bool readBool(const QSettings& settings, const char* name, bool fallback)
{
    const QVariant value = settings.value(key(name));
    // Compared as text, so a stored bool and a hand-typed "True" both read; anything else, such as
    // "yes", gives the fallback.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

QRect readRect(const QSettings& settings)
{
    const QVariant value = settings.value(key(Ini::kGeometryKey));
    // "10 20 800 600" gives x 10, y 20, width 800, height 600; extra spaces are skipped, while
    // three or five parts give a null rect.
    const QStringList parts = value.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return QRect();
    int v[4];
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        v[k] = parts[k].toInt(&ok);
        if (!ok)
            return QRect();
    }
    const QRect rect(v[0], v[1], v[2], v[3]);
    // A width of 150 or an x of 200000 rejects the whole frame, and the null rect means the
    // default geometry.
    if (rect.width() < kMinSide || rect.height() < kMinSide || rect.width() > kMaxSide ||
        rect.height() > kMaxSide || qAbs(rect.x()) > kMaxOffset || qAbs(rect.y()) > kMaxOffset)
        return QRect();
    return rect;
}

QString readFolder(const QSettings& settings, const char* name)
{
    const QString path = settings.value(key(name)).toString();
    // An empty or relative path gives an empty string, which means the default folder.
    return !path.isEmpty() && QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

void setOrRemove(QSettings& settings, const char* name, bool isDefault, const QVariant& value)
{
    if (isDefault)
        settings.remove(key(name));
    else
        settings.setValue(key(name), value);
}

} // namespace

WindowSettings WindowSettings::read(QSettings& settings)
{
    WindowSettings s;
    settings.beginGroup(key(Ini::kWindowGroup));
    s.geometry = readRect(settings);
    s.maximized = readBool(settings, Ini::kMaximizedKey, false);
    bool isNumber = false;
    const int step = settings.value(key(Ini::kReportStepKey)).toInt(&isNumber);
    // Any other number, such as 2, leaves the default of 5.
    if (isNumber && (step == 1 || step == 5 || step == 10))
        s.reportStep = step;
    s.profilesFolder = readFolder(settings, Ini::kProfilesFolderKey);
    s.reportsFolder = readFolder(settings, Ini::kReportsFolderKey);
    s.diagnostics = readBool(settings, Ini::kDiagnosticsKey, true);
    for (const QString& path : settings.value(key(Ini::kRecentReportsKey)).toStringList()) {
        const QString clean = QDir::cleanPath(path);
        // Duplicates are judged after cleaning, so "/a/b/" and "/a/b" keep one entry; past the cap
        // the first, newest entries are kept.
        if (!path.isEmpty() && QDir::isAbsolutePath(path) && !s.recentReports.contains(clean) &&
            s.recentReports.size() < kMaxRecentReports)
            s.recentReports << clean;
    }
    const QString language = settings.value(key(Ini::kLanguageKey)).toString().trimmed();
    if (Language::isKnown(language))
        s.language = language;
    settings.endGroup();
    return s;
}

void WindowSettings::write(QSettings& settings) const
{
    // The default-constructed struct supplies the values that count as default, so changing a
    // default in the header changes which keys are removed.
    const WindowSettings defaults;
    settings.beginGroup(key(Ini::kWindowGroup));
    // A plain "x y width height" reads back the same on every Qt version and by hand.
    setOrRemove(settings, Ini::kGeometryKey, geometry.isNull(),
                QStringLiteral("%1 %2 %3 %4")
                    .arg(geometry.x())
                    .arg(geometry.y())
                    .arg(geometry.width())
                    .arg(geometry.height()));
    // Written even when false, unlike the keys passed to setOrRemove.
    settings.setValue(key(Ini::kMaximizedKey), maximized);
    setOrRemove(settings, Ini::kReportStepKey, reportStep == defaults.reportStep, reportStep);
    setOrRemove(settings, Ini::kProfilesFolderKey, profilesFolder.isEmpty(), profilesFolder);
    setOrRemove(settings, Ini::kReportsFolderKey, reportsFolder.isEmpty(), reportsFolder);
    settings.setValue(key(Ini::kDiagnosticsKey), diagnostics);
    setOrRemove(settings, Ini::kRecentReportsKey, recentReports.isEmpty(), recentReports);
    setOrRemove(settings, Ini::kLanguageKey, language == defaults.language, language);
    settings.endGroup();
}
