// The three operating modes with the station connected: which commands each mode switches on
// and off, what else it resets, the offline editor when the link is lost and the mode's return.
#include "modalanswer.h"
#include "windowfixture.h"

#include "profile/profile.h"
#include "testmain.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

namespace
{

// What each mode slot does with each command: E enables, D disables, '-' leaves it alone.
// Columns: Paika on, Paika off, Registrator on, Registrator off, Redaktor on, Redaktor off,
// Redaktor offline.
struct TableRow {
    const char* command;
    const char* cells;
};

// clang-format off
const TableRow kModeTable[] = {
    {"registrator",     "DE--DE-"},
    {"paika",           "--DEDE-"},
    {"redaktor",        "DEDE---"},
    {"Open",            "EDD-EDE"},
    {"Save_File",       "-D---D-"},
    {"SaveAS_File",     "-D---D-"},
    {"Open_graph",      "DEDEDEE"},
    {"SaveAS_graph",    "EDED---"},
    {"Save_graph",      "EDED---"},
    {"PlayStop",        "-D-----"},
    {"new_prof",        "D-D-EDE"},
    {"save_prof",       "-----DD"},
    {"save_sa_prof",    "----EDD"},
    {"remove_prof",     "-----D-"},
    {"tableProf",       "ED--ED-"},
    {"rowEditing",      "D-D-EDE"},
    {"reportStepCombo", "EDED---"},
    {"stepCells",       "DD-----"},
};
// clang-format on

enum ColumnId {
    PaikaOn,
    PaikaOff,
    RegistratorOn,
    RegistratorOff,
    RedaktorOn,
    RedaktorOff,
    Offline
};

// What a column does besides switching commands.
struct Column {
    const char* action;      // the mode action the operator toggles; nullptr: the link fails
    bool newProf;            // the editor is reset (the name field is emptied)
    int stepsAfter;          // step count afterwards; -1: the step table is left alone
    bool timeCellAt15;       // the first step's time cell is put back to 15 s
    bool reportRowsCleared;  // reportRowCount = 0
    bool recordingRestarted; // sampleCount = 1, entry 1 of the time channel 65535
};

const Column kColumns[] = {
    {"paika", false, -1, false, false, false},
    {"paika", true, 0, true, true, false},
    {"registrator", false, -1, false, false, true},
    {"registrator", true, 0, true, true, false},
    {"redaktor", true, 1, false, false, false},
    {"redaktor", true, 0, true, false, false},
    // Offline: the (marked, three-step) profile stays in the editor and becomes editable.
    {nullptr, false, 3, false, false, false},
};

// Switched off by the link supervision right after the offline column, when the station did
// not answer at all.
const char* const kLostLinkActions[] = {"paika",      "redaktor",     "registrator", "PlayStop",
                                        "Save_graph", "SaveAS_graph", "remove_prof"};

const QString kOfflineBoard = QStringLiteral("Термодатчик:    ") + QStringLiteral("       °C");
const QString kOfflineBottom = QStringLiteral("Н.нагреватель:  ") + QStringLiteral("      °C");

// Enabled state of every command, with the step table as one letter per step row
// (E all cells enabled, D all disabled, M mixed).
struct Commands {
    QMap<QString, bool> enabled;
    QString stepRows;
};

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

    WindowFixture app;
    MainWindow* w = nullptr;

    // One poll tick; true when the station answered.
    bool tick()
    {
        app.timerTick();
        return w->linkSupervision().linkUp == 1;
    }

    // A station command between two polls, outside any tick (a status read on the operator's
    // lane), applied by the window as every exchange is; true when the station answered.
    bool stationCommand()
    {
        auto answered = std::make_shared<std::optional<bool>>();
        app.stationThread()->readStatus(StationThread::Lane::Operator,
                                        [answered](const std::optional<StatusReply>& status) {
                                            *answered = status.has_value();
                                        });
        if (!app.settle())
            return true;
        return answered->value_or(true);
    }

    // Snapshot keys of a table row: the editing row stands for three widgets.
    static QStringList keysOf(const char* command)
    {
        if (QLatin1String(command) == QLatin1String("rowEditing"))
            return {QStringLiteral("removeRowButton"), QStringLiteral("addRowButton"),
                    QStringLiteral("profileNameEdit")};
        return {QLatin1String(command)};
    }

    QObject* objectOf(const QString& key) const
    {
        if (key == QLatin1String("removeRowButton"))
            return app.profileEditor()->removeRowButton();
        if (key == QLatin1String("addRowButton"))
            return app.profileEditor()->addRowButton();
        if (key == QLatin1String("profileNameEdit"))
            return app.profileEditor()->profileNameEdit();
        if (key == QLatin1String("reportStepCombo"))
            return reportStepComboOf(*w);
        if (key == QLatin1String("tableProf"))
            return app.ui->tableProf;
        return w->findChild<QAction*>(key);
    }

    static bool isEnabled(QObject* object)
    {
        if (auto* action = qobject_cast<QAction*>(object))
            return action->isEnabled();
        return static_cast<QWidget*>(object)->isEnabled();
    }

    static void setEnabled(QObject* object, bool on)
    {
        if (auto* action = qobject_cast<QAction*>(object))
            action->setEnabled(on);
        else
            static_cast<QWidget*>(object)->setEnabled(on);
    }

    static bool isStepCells(const TableRow& row)
    {
        return QLatin1String(row.command) == QLatin1String("stepCells");
    }

    static char stepCellsCell(int column)
    {
        for (const TableRow& row : kModeTable) {
            if (isStepCells(row))
                return row.cells[column];
        }
        return '-';
    }

    QString stepRows() const
    {
        QString rows;
        for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
            int on = 0;
            int cells = 0;
            for (int c = StepCol::BottomMode; c < StepCol::Count; ++c) {
                if (QWidget* cell = app.ui->tableWidget->cellWidget(row, c)) {
                    ++cells;
                    on += cell->isEnabled() ? 1 : 0;
                }
            }
            rows += on == cells ? QLatin1Char('E') : on == 0 ? QLatin1Char('D') : QLatin1Char('M');
        }
        return rows;
    }

    Commands snapshot() const
    {
        Commands s;
        for (const TableRow& row : kModeTable) {
            if (isStepCells(row))
                continue;
            for (const QString& key : keysOf(row.command)) {
                QObject* object = objectOf(key);
                Q_ASSERT(object);
                s.enabled[key] = isEnabled(object);
            }
        }
        s.stepRows = stepRows();
        return s;
    }

    // Every command on or off, except the mode action the operator is about to use.
    void presetAll(bool on, const char* keep)
    {
        for (const TableRow& row : kModeTable) {
            if (isStepCells(row)) {
                app.profileEditor()->setStepCellsEnabled(on);
                continue;
            }
            for (const QString& key : keysOf(row.command))
                setEnabled(objectOf(key), on);
        }
        if (keep)
            action(keep)->setEnabled(true);
    }

    // The state before with one column of the table applied.
    static Commands expectedAfter(const Commands& before, int column)
    {
        Commands e = before;
        for (const TableRow& row : kModeTable) {
            const char cell = row.cells[column];
            if (cell == '-')
                continue;
            const bool on = cell == 'E';
            if (isStepCells(row)) {
                e.stepRows.fill(on ? QLatin1Char('E') : QLatin1Char('D'));
                continue;
            }
            for (const QString& key : keysOf(row.command))
                e.enabled[key] = on;
        }
        return e;
    }

    static QString stepRowsWith(int steps)
    {
        return QString(steps, QLatin1Char('E')) + QString(kMaxSteps - steps, QLatin1Char('D'));
    }

    static void compareCommands(const Commands& actual, const Commands& expected)
    {
        QStringList wrong;
        for (auto it = expected.enabled.cbegin(); it != expected.enabled.cend(); ++it) {
            if (actual.enabled.value(it.key()) != it.value())
                wrong << QStringLiteral("%1 %2").arg(it.key(), it.value() ? QStringLiteral("off")
                                                                          : QStringLiteral("on"));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        QCOMPARE(actual.stepRows, expected.stepRows);
    }

    double firstTimeCell() const
    {
        return qobject_cast<QDoubleSpinBox*>(
                   app.ui->tableWidget->cellWidget(kFirstStepRow, StepCol::Duration))
            ->value();
    }

    // Marks the extra steps of a column would overwrite: a three-step profile with a named
    // name and a 40 s first step, a recording in progress, an opened report, readouts and
    // a station list that differ from what the offline state shows.
    void markEverything()
    {
        app.profileEditor()->profile()->stepCount = 3;
        app.profileEditor()->profile()->refreshRows();
        qobject_cast<QDoubleSpinBox*>(
            app.ui->tableWidget->cellWidget(kFirstStepRow, StepCol::Duration))
            ->setValue(40);
        app.profileEditor()->profileNameEdit()->setText(QStringLiteral("mark"));
        w->findChild<RunRecording*>()->live().reportRowCount = 5;
        w->findChild<RunRecording*>()->live().sampleCount = 7;
        w->findChild<RunRecording*>()->live().timeSec[1] = 3;
        w->findChild<RunRecording*>()->setOpenedReportPath(QStringLiteral("old.csv"));
        app.ui->Termo_1->setText(QStringLiteral("mark"));
        app.ui->Termo_2->setText(QStringLiteral("mark"));
        app.ui->PwrTop->setValue(50);
        app.ui->PwrBot->setValue(50);
        for (int row = 1; row <= kStationListRows + 1; ++row)
            for (int column = 0; column < 3; ++column)
                app.ui->tableProf->item(row, column)->setText(QStringLiteral("x"));
    }

    void checkExtraSteps(const Column& column, bool offline)
    {
        QCOMPARE(app.profileEditor()->profileNameEdit()->text(),
                 column.newProf ? QString() : QStringLiteral("mark"));
        QCOMPARE(int(app.profileEditor()->profile()->stepCount),
                 column.stepsAfter < 0 ? 3 : column.stepsAfter);
        QCOMPARE(firstTimeCell(), column.timeCellAt15 ? 15.0 : 40.0);
        QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount,
                 column.reportRowsCleared ? 0 : 5);
        QCOMPARE(w->findChild<RunRecording*>()->live().sampleCount,
                 column.recordingRestarted ? 1 : 7);
        if (column.recordingRestarted)
            QCOMPARE(w->findChild<RunRecording*>()->live().timeSec[1], 65535.0);
        else if (!column.newProf)
            QCOMPARE(w->findChild<RunRecording*>()->live().timeSec[1], 3.0);
        QCOMPARE(w->findChild<RunRecording*>()->openedReportPath(),
                 column.recordingRestarted ? QString() : QStringLiteral("old.csv"));

        QCOMPARE(app.ui->Termo_1->text(), offline ? kOfflineBoard : QStringLiteral("mark"));
        QCOMPARE(app.ui->Termo_2->text(), offline ? kOfflineBottom : QStringLiteral("mark"));
        QCOMPARE(app.ui->PwrTop->value(), offline ? 0 : 50);
        QCOMPARE(app.ui->PwrBot->value(), offline ? 0 : 50);
        const QString listCell = offline ? QStringLiteral(" ") : QStringLiteral("x");
        for (int row = 1; row <= kStationListRows; ++row)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(app.ui->tableProf->item(row, c)->text(), listCell);
        QCOMPARE(app.ui->tableProf->item(kStationListRows + 1, 0)->text(), QStringLiteral("x"));
    }

    QAction* action(const char* name) const { return w->findChild<QAction*>(QLatin1String(name)); }

    // The operator uses a command: only an enabled one does anything.
    void operate(const char* name)
    {
        QAction* a = action(name);
        QVERIFY2(a->isEnabled(), name);
        a->trigger();
    }

private slots:
    void init()
    {
        QVERIFY2(app.startConnected(), qPrintable(app.errorString()));
        w = app.w.get();
        QCOMPARE(app.ui->lCountError->text(), QStringLiteral("Подключена"));
        QCOMPARE(w->linkSupervision().linkUp, 1);
    }
    void cleanup() { app.stop(); }

    void eachColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("preset"); // "as left", "all on", "all off"
        QTest::addColumn<QString>("mode");   // the offline column: the mode checked before

        const char* const names[] = {"Paika on",        "Paika off",   "Registrator on",
                                     "Registrator off", "Redaktor on", "Redaktor off"};
        for (int column = PaikaOn; column <= RedaktorOff; ++column) {
            for (const char* preset : {"as left", "all on", "all off"})
                QTest::addRow("%s, %s", names[column], preset)
                    << column << QString::fromLatin1(preset) << QString();
        }
        for (const char* mode : {"paika", "registrator", "redaktor", ""}) {
            for (const char* preset : {"all on", "all off"})
                QTest::addRow("offline after %s, %s", *mode ? mode : "no mode", preset)
                    << int(Offline) << QString::fromLatin1(preset) << QString::fromLatin1(mode);
        }
    }

    void eachColumn()
    {
        QFETCH(int, column);
        QFETCH(QString, preset);
        QFETCH(QString, mode);
        const Column& c = kColumns[column];
        const bool offline = column == Offline;
        const bool switchingOff = !offline && (column % 2) == 1;

        if (switchingOff)
            operate(c.action);
        if (offline && !mode.isEmpty())
            operate(qPrintable(mode));
        markEverything();
        if (preset != QLatin1String("as left"))
            presetAll(preset == QLatin1String("all on"), c.action);
        const Commands before = snapshot();

        if (offline) {
            app.model().setFault(Fault::Silence);
            QVERIFY(!tick());
        } else {
            // The marked editor counts as changed: switching the editor asks first, and
            // dropping the changes goes on as before.
            auto question = answerMessageBoxes(QMessageBox::Discard);
            operate(c.action);
            question->stop();
            QCOMPARE(action(c.action)->isChecked(), !switchingOff);
        }

        Commands expected = expectedAfter(before, column);
        if (c.stepsAfter >= 0 && stepCellsCell(column) == '-')
            expected.stepRows = stepRowsWith(c.stepsAfter);
        if (offline) {
            for (const char* name : kLostLinkActions)
                expected.enabled[QLatin1String(name)] = false;
            // The mode stays chosen, to come back with the link.
            if (!mode.isEmpty())
                QVERIFY(action(qPrintable(mode))->isChecked());
        }
        compareCommands(snapshot(), expected);
        if (!QTest::currentTestFailed())
            checkExtraSteps(c, offline);
    }

    // Pulled cable in soldering mode: the offline editor, with paika still chosen.
    void lostLinkInSoldering()
    {
        operate("paika");
        StatusOverride live;
        live.boardTemp = 123;
        live.bottomTemp = 145;
        live.topPower = 8;
        live.bottomPower = 16;
        app.model().setStatusOverride(live);
        QVERIFY(tick());
        QCOMPARE(app.ui->PwrTop->value(), 50);
        QCOMPARE(app.ui->tableProf->item(1, 1)->text(), QStringLiteral("Sn63"));

        app.model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        QVERIFY(!tick());

        FormWidgets* ui = app.ui.get();
        QVERIFY(ui->paika->isChecked());
        QVERIFY(!ui->paika->isEnabled());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        QCOMPARE(ui->Termo_1->text(), kOfflineBoard);
        QCOMPARE(ui->Termo_2->text(), kOfflineBottom);
        QCOMPARE(ui->PwrTop->value(), 0);
        QCOMPARE(ui->PwrBot->value(), 0);
        for (int row = 1; row <= kStationListRows; ++row)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(ui->tableProf->item(row, c)->text(), QStringLiteral(" "));
        for (QWidget* editing : {static_cast<QWidget*>(app.profileEditor()->removeRowButton()),
                                 static_cast<QWidget*>(app.profileEditor()->addRowButton()),
                                 static_cast<QWidget*>(app.profileEditor()->profileNameEdit())})
            QVERIFY(editing->isEnabled());
        QCOMPARE(stepRows(), stepRowsWith(1));
        QCOMPARE(int(app.profileEditor()->profile()->stepCount), 1);
        QCOMPARE(firstTimeCell(), 15.0);
        QVERIFY(!ui->save_prof->isEnabled());
        QVERIFY(!ui->save_sa_prof->isEnabled());
        QVERIFY(ui->Open->isEnabled());
        QVERIFY(ui->Open_graph->isEnabled());
        QVERIFY(ui->new_prof->isEnabled());
    }

    // The link comes back: the chosen mode's on column is applied again over the offline
    // state. After a failed poll the next poll restores it; after a command that failed
    // between two polls it takes one more.
    void modeComesBack_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("failedPoll");
        for (const char* mode : {"paika", "registrator", "redaktor", ""}) {
            QTest::addRow("%s, failed poll", *mode ? mode : "no mode")
                << QString::fromLatin1(mode) << true;
            QTest::addRow("%s, failed command", *mode ? mode : "no mode")
                << QString::fromLatin1(mode) << false;
        }
    }

    void modeComesBack()
    {
        QFETCH(QString, mode);
        QFETCH(bool, failedPoll);
        if (!mode.isEmpty())
            operate(qPrintable(mode));

        app.model().setFault(Fault::Silence);
        if (failedPoll) {
            QVERIFY(!tick());
        } else {
            QVERIFY(!stationCommand());
        }
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        markEverything();
        const Commands offline = snapshot();

        if (!failedPoll) {
            QVERIFY(tick());
            compareCommands(snapshot(), offline);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(app.ui->lCountError->text(), QStringLiteral("Не подключена"));
        }
        QVERIFY(tick());

        Commands expected = offline;
        for (const char* name : {"Open_graph", "paika", "registrator", "redaktor"})
            expected.enabled[QLatin1String(name)] = true;
        Column again = {nullptr, false, -1, false, false, false};
        if (mode == QLatin1String("paika")) {
            expected = expectedAfter(expected, PaikaOn);
            again = kColumns[PaikaOn];
        } else if (mode == QLatin1String("registrator")) {
            expected = expectedAfter(expected, RegistratorOn);
            again = kColumns[RegistratorOn];
        } else if (mode == QLatin1String("redaktor")) {
            expected = expectedAfter(expected, RedaktorOn);
            again = kColumns[RedaktorOn];
            again.newProf = false; // the link's return keeps the profile being edited
        }
        compareCommands(snapshot(), expected);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(app.ui->lCountError->text(), QStringLiteral("Подключена"));
        if (!mode.isEmpty())
            QVERIFY(action(qPrintable(mode))->isChecked());
        // The poll itself rewrote the readouts; the rest is what the mode did again.
        QCOMPARE(app.profileEditor()->profileNameEdit()->text(),
                 again.newProf ? QString() : QStringLiteral("mark"));
        QCOMPARE(w->findChild<RunRecording*>()->openedReportPath(),
                 again.recordingRestarted ? QString() : QStringLiteral("old.csv"));
        if (again.recordingRestarted)
            QCOMPARE(w->findChild<RunRecording*>()->live().timeSec[1], 65535.0);
    }

    // Further failures, polls or commands, leave the offline state as the first one made it.
    void offlineStateAppliedOnce()
    {
        operate("paika");
        app.model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        QVERIFY(!tick());
        QCOMPARE(app.ui->Termo_1->text(), kOfflineBoard);

        markEverything();
        app.ui->paika->setEnabled(true);
        app.ui->remove_prof->setEnabled(true);
        app.ui->save_prof->setEnabled(true);
        const Commands marked = snapshot();
        QVERIFY(!tick());
        QVERIFY(!stationCommand());
        QVERIFY(!tick());

        compareCommands(snapshot(), marked);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(app.ui->Termo_1->text(), QStringLiteral("mark"));
        QCOMPARE(app.profileEditor()->profileNameEdit()->text(), QStringLiteral("mark"));
        QCOMPARE(int(app.profileEditor()->profile()->stepCount), 3);
        QCOMPARE(app.ui->tableProf->item(1, 1)->text(), QStringLiteral("x"));
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        QCOMPARE(w->linkSupervision().linkUp, 0);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_modes.moc"
