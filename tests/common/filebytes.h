#pragma once

// A file's bytes as a test compares them; a file that cannot be read gives a text no file in
// these tests holds, so a comparison with it fails and says why.
#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}
