/*
 * Keeps a remembered folder only while it is still a directory, and turns a chosen path into its
 * folder, empty when that folder equals the default.
 */
#include "dialogfolder.h"

#include <QDir>
#include <QFileInfo>

namespace DialogFolder
{

QString folderOr(const QString& remembered, const QString& fallback)
{
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : fallback;
}

QString folderToRemember(const QString& path, const QString& fallback)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    return QFileInfo(folder) == QFileInfo(fallback) ? QString() : folder;
}

} // namespace DialogFolder
