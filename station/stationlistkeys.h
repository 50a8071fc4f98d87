#pragma once

#include <QObject>
#include <functional>

class QTableWidget;

// The keys of the list of stored profiles do what a click does. The arrows, Page Up/Down, Home
// and End move to another row that holds a profile and choose it; Return and Space choose the
// current row again. Rows without a profile never become current, and typing does not search
// the list (that too would move the highlight away from the profile that runs).
class StationListKeys : public QObject
{
    Q_OBJECT

public:
    // listed(row): the row holds a profile the station listed.
    StationListKeys(QTableWidget* list, std::function<bool(int)> listed);

signals:
    void rowChosen(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowFrom(int row, int step, int limit) const; // the last listed row on the way to limit
    int pageRows() const;

    QTableWidget* m_list;
    std::function<bool(int)> m_listed;
};
