#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

class QStatusBar;

// What the window shows while a station operation makes its exchanges one after another on
// the interface thread: a busy cursor at once and, once the work has taken kDelayMs, a
// progress text such as "Чтение списка профилей 12/50" in the status bar. Operations nest
// (a store inside "save as"); the innermost one names the progress.
class OperationFeedback
{
public:
    static constexpr int kDelayMs = 500;

    void setStatusBar(QStatusBar* bar) { m_bar = bar; }

    void begin(const QString& title);
    void end();
    // done of total units of the innermost operation; shows the text once the delay passed.
    void step(int done, int total);

    // No more progress text until the operation ends: a message that matters more (the link
    // is gone) keeps the status bar.
    void silence() { m_silenced = true; }

    bool active() const { return !m_titles.isEmpty(); }

private:
    QStatusBar* m_bar = nullptr;
    QStringList m_titles;
    QElapsedTimer m_clock;
    QString m_shown; // the progress text on the status bar, empty when none
    bool m_silenced = false;
};

// Begins an operation for the lifetime of the scope.
class OperationScope
{
public:
    OperationScope(OperationFeedback& feedback, const QString& title) : m_feedback(feedback)
    {
        m_feedback.begin(title);
    }
    ~OperationScope() { m_feedback.end(); }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    OperationFeedback& m_feedback;
};
