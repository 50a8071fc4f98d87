#pragma once

#include <QString>

// The folder a file dialog opens in, remembered between runs only when the operator chose one
// other than the dialog's default.
namespace DialogFolder
{

// The remembered folder while it exists, else the default.
QString folderOr(const QString& remembered, const QString& fallback);
// What to remember after the operator chose `path` in a dialog that opened in `fallback` by
// default: its folder, or empty when that is the default folder.
QString folderToRemember(const QString& path, const QString& fallback);

} // namespace DialogFolder
