/*
 * Asks for a name to save under, with the extension of the chosen filter added when the operator
 * types none and following the filter when it is switched; gives an empty string on cancel.
 */
#include "savedialog.h"

#include <QFileDialog>
#include <QRegularExpression>

QString filterSuffix(const QString& nameFilter)
{
    // Takes the first "*.ext" of the filter, stopping at a space, '*', ';' or ')': "Reports (*.csv
    // *.txt)" gives "csv", and a filter such as "All (*)" gives nothing, so no suffix is added.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s*;)]+)"));
    return pattern.match(nameFilter).captured(1);
}

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposal,
                        const QString& filters)
{
    QFileDialog dialog(parent, caption, proposal, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(filterSuffix(dialog.selectedNameFilter()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(filterSuffix(filter)); });
    // Both a cancelled dialog and an empty selection give an empty string, because value(0)
    // returns a default QString when the list is empty.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
