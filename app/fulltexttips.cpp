/*
 * Shows the full text of a watched label, line edit or item-view cell as a tooltip, but only when
 * its width cuts that text. Each watch call installs this object as an event filter. eventFilter
 * chooses a branch by the watched object's type: a label, then a line edit, else a viewport whose
 * parent is an item view. isCut compares the text's advance in the widget's font with the room it
 * is given. Returning false leaves Qt to show the widget's own tooltip, or none.
 */
#include "fulltexttips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

namespace
{

// Room a cell keeps on each side of its text (the style's item margin).
constexpr int kCellMargin = 3;

} // namespace

void FullTextTips::watch(QAbstractItemView* view)
{
    // Cells are painted on the viewport, so the viewport's tooltip events are the ones filtered;
    // eventFilter reaches the view through the viewport's parent.
    view->viewport()->installEventFilter(this);
}

void FullTextTips::watch(QLabel* label)
{
    label->installEventFilter(this);
}

void FullTextTips::watch(QLineEdit* edit)
{
    edit->installEventFilter(this);
}

bool FullTextTips::isCut(const QWidget* widget, const QString& text, int width)
{
    return widget->fontMetrics().horizontalAdvance(text) > width;
}

bool FullTextTips::eventFilter(QObject* watched, QEvent* event)
{
    // Only tooltip events are handled; every other event passes on untouched.
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label with a tooltip of its own keeps it, and rich text is left out because its raw
        // string, markup included, is what would be measured.
        if (!label->toolTip().isEmpty() || label->textFormat() == Qt::RichText)
            return false;
        const QString text = label->text();
        if (!isCut(label, text, label->contentsRect().width()))
            return false;
        QToolTip::showText(help->globalPos(), text, label);
        return true;
    }

    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        const QString text = edit->text();
        // The edit's room is its contents width less the margin on each side: a 100 px contents
        // rect leaves 94 px.
        if (!edit->toolTip().isEmpty() ||
            !isCut(edit, text, edit->contentsRect().width() - 2 * kCellMargin))
            return false;
        QToolTip::showText(help->globalPos(), text, edit);
        return true;
    }

    auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
    if (!view)
        return false;
    const QModelIndex index = view->indexAt(help->pos());
    // Items that carry a tooltip of their own keep it.
    if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
        return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.trimmed().isEmpty() ||
        !isCut(view, text, view->visualRect(index).width() - 2 * kCellMargin)) {
        // The event is taken after hiding, so a tip from an earlier cell does not stay over a cell
        // that fits or is blank.
        QToolTip::hideText();
        return true;
    }
    // With the cell's rectangle passed, Qt hides the tip once the pointer leaves that cell.
    QToolTip::showText(help->globalPos(), text, widget, view->visualRect(index));
    return true;
}
