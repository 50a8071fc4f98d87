#include "operationfeedback.h"

#include <QApplication>
#include <QCursor>
#include <QStatusBar>

void OperationFeedback::begin(const QString& title)
{
    if (m_titles.isEmpty()) {
        m_clock.start();
        m_silenced = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_titles.append(title);
}

void OperationFeedback::end()
{
    if (m_titles.isEmpty())
        return;
    m_titles.removeLast();
    if (!m_titles.isEmpty())
        return;
    QApplication::restoreOverrideCursor();
    // A confirmation shown in the meantime stays; only the progress text goes.
    if (m_bar && !m_shown.isEmpty() && m_bar->currentMessage() == m_shown)
        m_bar->clearMessage();
    m_shown.clear();
}

void OperationFeedback::step(int done, int total)
{
    if (m_titles.isEmpty() || m_silenced || !m_bar || m_clock.elapsed() < kDelayMs)
        return;
    m_shown = QStringLiteral("%1 %2/%3").arg(m_titles.last()).arg(done).arg(total);
    m_bar->showMessage(m_shown);
    // Painted now, whether or not the exchanges let the event loop run in between.
    m_bar->repaint();
}
