#pragma once

// Steps to put in the step table, ways to look at it and the window of each step table test.
#include "app/mainwindow.h"
#include "noportsdir.h"
#include "profile/celleditors.h"
#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "profilebuilders.h"
#include "shownprofile.h"

#include <QComboBox>
#include <QMetaObject>
#include <QTableWidget>
#include <QtTest>

using Steps = QVector<ProfileStep>;

// Fifteen distinct steps that the editors show exactly.
inline Steps sampleSteps()
{
    Steps steps = {
        makeStep(BottomTemp, 245, 15, FixedPower, 5000, 0, 1, 2, 60),
        makeStep(FixedPower, 625, 0, BoardTemp, 180, 8, 0, 3, 100),
        makeStep(BoardTemp, 150, 20, Standby, 0, 0, 1, 0, 500),
        makeStep(Hold, 0, 0, Off, 0, 0, 0, 1, 15),
    };
    for (int i = steps.size(); i < kMaxSteps; ++i)
        steps << makeStep(BottomTemp, 100 + i, 5 + i, BoardTemp, 80 + i, 20 - i, i % 2, i % 4,
                          20 + i);
    return steps;
}

const ProfileStep kDefaultStep = makeStep(Off, 0, 0, Off, 0, 0, 0, 0, 15);

// The fields a step's modes give meaning to; the others may hold anything.
inline QString describe(const ProfileStep& s)
{
    QString text = QStringLiteral("bottom %1").arg(s.bottomMode);
    if (s.bottomMode == FixedPower || s.bottomMode == BottomTemp || s.bottomMode == BoardTemp)
        text += QStringLiteral(" %1").arg(s.bottomSetpoint);
    if (s.bottomMode == BottomTemp || s.bottomMode == BoardTemp)
        text += QStringLiteral("/%1").arg(s.bottomRate);
    text += QStringLiteral(", top %1").arg(s.topMode);
    if (s.topMode == FixedPower || s.topMode == BoardTemp)
        text += QStringLiteral(" %1").arg(s.topSetpoint);
    if (s.topMode == BoardTemp)
        text += QStringLiteral("/%1").arg(s.topRate);
    return text +
           QStringLiteral(", fan %1, signal %2, %3 s").arg(s.fan).arg(s.signalCode).arg(s.duration);
}

inline QStringList describe(const Steps& steps)
{
    QStringList list;
    for (const ProfileStep& s : steps)
        list << describe(s);
    return list;
}

// The step table of a window, reached through its profile.
struct StepTable {
    Profile* profile = nullptr;

    QTableWidget* table() const { return profile->stepTable; }
    QComboBox* combo(int row, int col) const
    {
        return qobject_cast<QComboBox*>(table()->cellWidget(row, col));
    }
    DoubleSpinBoxM* spin(int row, int col) const
    {
        return qobject_cast<DoubleSpinBoxM*>(table()->cellWidget(row, col));
    }
    LineEditM* unit(int row, int col) const
    {
        return qobject_cast<LineEditM*>(table()->cellWidget(row, col));
    }

    // Puts the steps into the model and shows them.
    void load(const Steps& steps) const
    {
        profile->stepCount = quint8(steps.size());
        std::copy(steps.begin(), steps.end(), profile->steps);
        profile->refreshTable();
    }

    // The model the table is the view of.
    Steps readBack() const { return Steps(profile->steps, profile->steps + profile->stepCount); }

    // What the cells show, read by the tests' own code (shownprofile.h).
    Steps shown() const
    {
        const ProfileData data = shownProfile(table(), *profile);
        return Steps(data.steps, data.steps + data.stepCount);
    }

    // Rows after the last step are disabled, show "Откл", "Отк", "Нет" and a blank duration, and
    // every row keeps its number.
    void checkRowsBeyondCount() const
    {
        const int n = profile->stepCount;
        QVERIFY(n <= kMaxSteps);
        for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
            QCOMPARE(table()->item(row, StepCol::Number)->text(), QString::number(row - 1));
            const bool live = row - kFirstStepRow < n;
            for (int c = StepCol::BottomMode; c < StepCol::Count; ++c)
                QCOMPARE(table()->cellWidget(row, c)->isEnabled(), live);
            if (live)
                continue;
            for (int c : {StepCol::BottomMode, StepCol::TopMode, StepCol::Fan, StepCol::Signal})
                QCOMPARE(combo(row, c)->currentIndex(), 0);
            QCOMPARE(spin(row, StepCol::Duration)->text(), QString());
            for (int c : {StepCol::BottomSetpoint, StepCol::BottomRate, StepCol::TopSetpoint,
                          StepCol::TopRate}) {
                QCOMPARE(spin(row, c)->text(), QString());
                QVERIFY(spin(row, c)->isReadOnly());
            }
        }
    }
};

// The set-up of the step table tests: a test class inherits it instead of QObject and has, for
// each test function, a new window `w` without a station (see NoPortsDir) and `t` on its step
// table, with no current cell; so no function inherits what an earlier one left behind, a
// failed one's edits or dialogs included.
class StepTableTest : public QObject
{
    Q_OBJECT

protected:
    NoPortsDir noPorts; // made before the window, which probes the ports
    MainWindow* w = nullptr;
    StepTable t;

    ProfileEditor* profileEditor() const { return w->findChild<ProfileEditor*>(); }

protected slots:
    void initTestCase() { QVERIFY(noPorts.isValid()); }
    void init()
    {
        delete w;
        w = new MainWindow;
        t.profile = profileEditor()->profile();
        t.table()->setCurrentIndex(QModelIndex());
    }
    void cleanup()
    {
        delete w;
        w = nullptr;
    }
};
