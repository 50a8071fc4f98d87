#pragma once

// The window shown over a connected simulated station and used through its commands, as an
// operator would.
#include "modalanswer.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QTextCodec>

// Runs a helper that checks as it goes, and ends the test function when it failed.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// The lines of a report file as the operator reads them (CRLF lines, windows-1251); none when
// the file cannot be read.
inline QStringList reportLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QTextCodec::codecForName("windows-1251")->toUnicode(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A test class inherits it after QObject: `app` holds the station and the window, `w` points to
// the window and `ui` to its form (app.ui) once start() made them. A test that makes a new
// window (app.makeWindow()) points them at it again.
class WindowSession
{
protected:
    WindowFixture app;
    MainWindow* w = nullptr;
    FormWidgets* ui = nullptr;

    StationModel& station() { return app.model(); }
    StationListPanel* stationList() const { return app.stationList(); }
    ProfileEditor* profileEditor() const { return app.profileEditor(); }

    // The station and the window with the link up (app.startConnected()), then `w`. False with
    // the reason in app.errorString().
    bool start()
    {
        if (!app.startConnected())
            return false;
        w = app.w.get();
        ui = app.ui.get();
        return true;
    }

    // The window shown over the station whose list holds `profile` alone, the list read.
    void startShownWith(const StationProfile& profile)
    {
        QVERIFY2(start(), qPrintable(app.errorString()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        station().setStoredProfiles({profile});
        station().setListState(1);
        app.timerTick();
        QCOMPARE(stationRowOf(profile.name()), 1);
    }

    QString documents(const QString& path) const
    {
        return QDir(app.fx->documentsPath()).filePath(path);
    }

    // The operator uses a command: only an enabled one does anything.
    void use(QAction* action)
    {
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        action->trigger();
        QVERIFY(app.settle());
    }

    void useWithFile(QAction* action, const QString& path)
    {
        auto answer = answerNextFileDialog(path);
        STEP(use(action));
        QVERIFY2(answer->answered, qPrintable(answer->error));
    }

    // The row of the station's profile list that shows `name`; 0 when none does.
    int stationRowOf(const QString& name) const
    {
        for (int row = 1; row <= kStationListRows; ++row) {
            if (ui->tableProf->item(row, 1)->text() == name)
                return row;
        }
        return 0;
    }

    // The station's stored profile of that name; an empty one when it holds none.
    StationProfile storedProfile(const QString& name)
    {
        for (const StationProfile& p : station().storedProfiles()) {
            if (p.name() == name)
                return p;
        }
        return {};
    }

    // The step table's editor widgets.
    QWidget* cell(int row, int column) const { return ui->tableWidget->cellWidget(row, column); }
    QDoubleSpinBox* spin(int row, int column) const
    {
        return qobject_cast<QDoubleSpinBox*>(cell(row, column));
    }
};
