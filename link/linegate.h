#pragma once

#include <QObject>
#include <QPointer>

// Keeps the station's exchanges one at a time now that a transfer's waiting runs the event
// loop: timers and queued calls may fire in the middle of an exchange, and the program must
// not start another exchange, nor end, before the station work in progress is done.
//
// Station work is a slot's whole run of exchanges: it begins with its first exchange and ends
// when control is back in an event loop outside any exchange (the slot has returned, or it
// opened a dialog). The gate learns this from a queued check posted when an exchange ends.
class LineGate : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // An exchange begins. False, and nothing changes, while another one is in progress.
    bool enter();
    // The exchange that enter() let in has ended.
    void leave();

    bool exchanging() const { return m_exchanging; }
    bool working() const { return m_working; }

    // A close of window (a widget, reached through its close() slot) during station work is
    // refused and made again once the work has ended, so the work is never cut in the middle.
    void holdCloseOf(QObject* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkWorkEnded();

    bool m_exchanging = false;
    bool m_working = false;
    bool m_checkPosted = false;
    QPointer<QObject> m_closeDeferred; // the window whose close waits for the work's end
};
