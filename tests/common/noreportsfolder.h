#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// A run that ends is kept as a report without asking. A test of the questions about an unsaved
// run holds one of these while its run ends: the reports folder is set aside and a file takes
// its name, so no report can be kept and the run stays unsaved. The folder is back when it goes.
class NoReportsFolder
{
public:
    explicit NoReportsFolder(const QString& folder)
        : m_folder(folder), m_aside(folder + QStringLiteral(".aside"))
    {
        QDir().mkpath(folder);
        QFile blocker(folder);
        m_valid = QDir().rename(folder, m_aside) && blocker.open(QIODevice::WriteOnly);
    }
    ~NoReportsFolder()
    {
        QFile::remove(m_folder);
        QDir().rename(m_aside, m_folder);
    }
    NoReportsFolder(const NoReportsFolder&) = delete;
    NoReportsFolder& operator=(const NoReportsFolder&) = delete;

    bool isValid() const { return m_valid; }

private:
    QString m_folder;
    QString m_aside;
    bool m_valid = false;
};
