#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

class QWidget;

// The runs whose program died before they ended, offered to the operator at start: each
// unfinished journal becomes a report on the operator's word, or stays for later.
class RunRecovery
{
    Q_DECLARE_TR_FUNCTIONS(RunRecovery)

public:
    // Asks about each unfinished journal in journalFolder, oldest first. Yes writes its report
    // into reportsFolder under a free name, hands the path to openReport and deletes the
    // journal; No leaves it. A journal that cannot be read is told and left as it is. A finished
    // journal whose report is there (the program ended before it removed it) goes unasked.
    static void offerUnfinishedRuns(QWidget* parent, const QString& journalFolder,
                                    const QString& reportsFolder,
                                    const std::function<void(const QString&)>& openReport);
};
