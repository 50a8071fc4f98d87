#include "connectport.h"

#include <QTextDocument>

namespace
{

// The log stays open for days, with the station often off: only the newest lines are kept.
constexpr int kLogMaxLines = 10000;

} // namespace

Connectport::Connectport(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    textBrowser->document()->setMaximumBlockCount(kLogMaxLines);
}
