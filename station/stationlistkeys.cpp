/*
 * Event filter on the table of stored profiles that picks the target row itself and reports it
 * through rowChosen, so the table's own key handling never moves the current cell. rowFrom walks
 * toward a limit and counts only the rows the listed callback accepts. pageRows derives a page
 * length from the viewport height. eventFilter maps each navigation key to a rowFrom call and
 * swallows the key.
 */
#include "stationlistkeys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

StationListKeys::StationListKeys(QTableWidget* list, std::function<bool(int)> listed)
    : QObject(list), m_list(list), m_listed(std::move(listed))
{
    // It is parented to the table and filters its events, so it lives as long as the table does.
    list->installEventFilter(this);
}

// Moves up to `step` listed rows (negative: upwards) from `row`, never past `limit`; the
// starting row when none lies that way.
int StationListKeys::rowFrom(int row, int step, int limit) const
{
    const int direction = step < 0 ? -1 : 1;
    int found = row;
    // From row 3 with step 2, where rows 5 and 8 are listed: 5 counts, 8 counts, and 8 is
    // returned. With only 5 listed that way, 5 is returned; with none, row is returned.
    int left = qAbs(step);
    for (int r = row + direction; left > 0 && (direction < 0 ? r >= limit : r <= limit);
         r += direction) {
        if (m_listed(r)) {
            found = r;
            --left;
        }
    }
    return found;
}

int StationListKeys::pageRows() const
{
    const int rowHeight = qMax(1, m_list->verticalHeader()->defaultSectionSize());
    // Rows that fit in the viewport, less one and at least one: a 300 px viewport with 25 px rows
    // gives 11.
    return qMax(1, m_list->viewport()->height() / rowHeight - 1);
}

bool StationListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int current = m_list->currentRow();
    const int last = m_list->rowCount() - 1;
    int target = -1;
    switch (key->key()) {
    case Qt::Key_Up:
        target = rowFrom(current, -1, 0);
        break;
    case Qt::Key_Down:
        target = rowFrom(current, 1, last);
        break;
    case Qt::Key_PageUp:
        target = rowFrom(current, -pageRows(), 0);
        break;
    case Qt::Key_PageDown:
        target = rowFrom(current, pageRows(), last);
        break;
    case Qt::Key_Home:
        // Starting just outside the table lets the first (Home) or last (End) listed row itself
        // become the target.
        target = rowFrom(-1, 1, last);
        break;
    case Qt::Key_End:
        target = rowFrom(last + 1, -1, 0);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_listed(current))
            emit rowChosen(current);
        // Choosing again is swallowed even when the current row holds no profile, which then emits
        // nothing.
        return true;
    default:
        // Tab and Left/Right stay in the row; typed text would search the list.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return true;
        return QObject::eventFilter(watched, event);
    }
    // Emits only for a different listed row; when none lies that way rowFrom returns current, and
    // the key is still swallowed.
    if (target >= 0 && target != current && m_listed(target))
        emit rowChosen(target);
    return true;
}
