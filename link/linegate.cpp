#include "linegate.h"

#include <QEvent>
#include <QMetaObject>

bool LineGate::enter()
{
    if (m_exchanging)
        return false;
    m_exchanging = true;
    m_working = true;
    return true;
}

void LineGate::leave()
{
    m_exchanging = false;
    if (m_checkPosted)
        return;
    m_checkPosted = true;
    QMetaObject::invokeMethod(this, &LineGate::checkWorkEnded, Qt::QueuedConnection);
}

void LineGate::holdCloseOf(QObject* window)
{
    window->installEventFilter(this);
}

bool LineGate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close || !m_working)
        return false;
    event->ignore();
    m_closeDeferred = watched;
    return true;
}

// Runs from an event loop. Inside a later exchange's waiting the work is still going on; that
// exchange's leave() checks again.
void LineGate::checkWorkEnded()
{
    m_checkPosted = false;
    if (m_exchanging || !m_working)
        return;
    m_working = false;
    if (QObject* window = m_closeDeferred) {
        m_closeDeferred = nullptr;
        QMetaObject::invokeMethod(window, "close");
    }
}
