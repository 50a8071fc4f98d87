#pragma once

#include <QString>

class QWidget;

// The file a save dialog returns, or empty when cancelled. `proposal` is the folder or the
// folder and file name it opens with; `filters` are name filters separated by ";;". A name typed
// without an extension gets the first one of the filter chosen ("otchet1" becomes
// "otchet1.csv"), before the dialog asks about replacing a file, so the question names the file
// that will be written.
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposal,
                        const QString& filters);

// The first extension of a name filter, without its dot: "csv" for "Отчет (*.csv)".
QString filterSuffix(const QString& nameFilter);
