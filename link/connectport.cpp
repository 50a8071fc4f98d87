#include "connectport.h"

#include <QTextDocument>

Connectport::Connectport(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // The log is only ever appended to: an undo history of it would grow without end.
    textBrowser->document()->setUndoRedoEnabled(false);
}
