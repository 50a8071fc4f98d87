#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QSettings;

// What the window remembers between runs in group "Window" of the per-user settings. Every value is
// checked on reading; a missing, damaged or foreign value gives the start-up default, so a
// hand-edited file can never leave the window unusable.
struct WindowSettings {
    QRect geometry; // the window's normal (not maximised) frame; null: default
    bool maximized = false;
    int reportStep = 5;        // 1, 5 or 10
    QString profilesFolder;    // empty: the default "Профили" folder
    QString reportsFolder;     // empty: the default "Отчеты" folder
    bool diagnostics = true;   // the connection dialog's "отладка" switch
    QStringList recentReports; // "Файл"'s last reports, newest first, at most kMaxRecentReports
    QString language = QStringLiteral("ru"); // "Параметры" → "Язык": "ru" or "en"

    static constexpr int kMaxRecentReports = 10;

    // Reads the group; the settings object's other groups are left alone.
    static WindowSettings read(QSettings& settings);
    // Writes the group: a default value removes its key, so the file keeps only choices.
    void write(QSettings& settings) const;
};
