// The signal/slot wiring of the window: every command reaches its slot, the signals with two
// slots run them in their order, and the commands the operator cannot reach exist all the same.
#include "modalanswer.h"
#include "stationprobe.h"
#include "windowfixture.h"

#include "profile/profile.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <functional>

namespace
{

// The title that the warning helper in reach() expects on the message box of every refused
// command.
const QString kWarning = QStringLiteral("Предупреждение");

// One connection made by the window's constructor: `what` is the text QVERIFY2 prints when undoing
// it gives the wrong answer, so a failure names the connection. Because disconnect reports whether
// it removed anything, calling `undo` twice tells whether the connection existed exactly once.
struct Wire {
    const char* what;
    std::function<bool()> undo; // disconnects it; true when it was there
};

} // namespace

// Each test function gets a freshly started and connected window from init() and has it stopped by
// cleanup(), so no state carries from one row or function to the next.
class MainWindowTest : public QObject
{
    Q_OBJECT

    WindowFixture app;
    // Borrowed from the fixture in init(), never owned here, and only meaningful between init()
    // and cleanup().
    MainWindow* w = nullptr;

    // The connection dialog's log as plain text; the pButtonConnect, pButtonDiConnect and
    // clear_log cases read it after clicking.
    QString log() const { return connectionDialog(*w)->textBrowser->toPlainText(); }
    // The folder a file dialog is expected to open in: the named subfolder of the fixture's
    // documents path, compared with the dialog's reported text.
    QString documents(const QString& folder) const
    {
        return QDir(app.fx->documentsPath()).filePath(folder);
    }
    // Reads the port through a new QSettings on the fixture's ini file, so it sees what the window
    // wrote to disk. A missing key reads as 0, so a COM case that stored nothing fails on the
    // comparison.
    int storedPort() const
    {
        QSettings settings(app.fx->iniPath(), QSettings::IniFormat);
        return settings.value(QStringLiteral("COM/Port")).toInt();
    }

    // Every connection the constructor makes, in its order, each able to undo itself. The
    // window's slots are connected by name, so a connection is told by its slot's signature.
    QVector<Wire> wires() const
    {
        // These locals are captured by value in every lambda below, so wires() must be called
        // while the fixture's objects exist, that is between init() and cleanup().
        FormWidgets* ui = app.ui.get();
        MainWindow* m = w;
        const Connectport* dialog = connectionDialog(*w);
        StationThread* station = app.stationThread();
        ConnectionPanel* connection = app.connectionPanel();
        const ProfileEditor* editor = app.profileEditor();
        // Member-function pointers for the typed disconnect overload, used for the two connections
        // written with pointers (exit and clear_log) rather than SIGNAL/SLOT strings.
        const auto triggered = &QAction::triggered;
        const auto clicked = &QPushButton::clicked;
        // Builds a Wire for an action whose triggered() goes to a window slot named by its SLOT
        // string; only the action and the slot differ between these entries.
        auto wire = [=](const char* what, QAction* a, const char* slot) {
            return Wire{what, [=] { return QObject::disconnect(a, SIGNAL(triggered()), m, slot); }};
        };
        // new_prof and remove_prof each appear twice, once per slot their triggered() reaches, so
        // each of those actions has two connections to the window to be undone.
        return {
            wire("save_sa_prof", ui->save_sa_prof, SLOT(SaveAsProfStan())),
            wire("new_prof 1", ui->new_prof, SLOT(NewProfStan())),
            wire("remove_prof 1", ui->remove_prof, SLOT(RemoveProfStan())),
            wire("Open_graph", ui->Open_graph, SLOT(Open_graph())),
            wire("Save_graph", ui->Save_graph, SLOT(Save_graph())),
            wire("SaveAS_graph", ui->SaveAS_graph, SLOT(SaveAS_graph())),
            wire("PlayStop", ui->PlayStop, SLOT(Play_Stop())),
            wire("COM1", ui->COM1, SLOT(Com_1())),
            wire("COM2", ui->COM2, SLOT(Com_2())),
            wire("COM3", ui->COM3, SLOT(Com_3())),
            wire("COM4", ui->COM4, SLOT(Com_4())),
            wire("COM5", ui->COM5, SLOT(Com_5())),
            wire("COM6", ui->COM6, SLOT(Com_6())),
            wire("COM7", ui->COM7, SLOT(Com_7())),
            wire("COM8", ui->COM8, SLOT(Com_8())),
            wire("COM9", ui->COM9, SLOT(Com_9())),
            wire("COM10", ui->COM10, SLOT(Com_10())),
            wire("paika", ui->paika, SLOT(Paika())),
            wire("redaktor", ui->redaktor, SLOT(Redaktor())),
            wire("registrator", ui->registrator, SLOT(Registrator())),
            wire("connect__port", ui->connect__port, SLOT(Connect_port())),
            wire("remove_prof 2", ui->remove_prof, SLOT(Clear_Data_Prof())),
            wire("new_prof 2", ui->new_prof, SLOT(NewProf())),
            wire("save_prof", ui->save_prof, SLOT(SaveProfStan())),
            Wire{"clear_log",
                 [=] {
                     // The clear button empties the text browser directly, without any window slot
                     // in between.
                     return QObject::disconnect(dialog->clear_log, clicked, dialog->textBrowser,
                                                &QTextBrowser::clear);
                 }},
            wire("SaveAS_File", ui->SaveAS_File, SLOT(SaveAS_File())),
            wire("Save_File", ui->Save_File, SLOT(Save_File())),
            wire("Open", ui->Open, SLOT(Load_File())),
            Wire{"removeRowButton",
                 [=] {
                     // The row buttons belong to the profile editor but are wired to the window's
                     // own slots.
                     return QObject::disconnect(editor->removeRowButton(), SIGNAL(clicked()), m,
                                                SLOT(ClearRow()));
                 }},
            Wire{"addRowButton",
                 [=] {
                     return QObject::disconnect(editor->addRowButton(), SIGNAL(clicked()), m,
                                                SLOT(AddRow()));
                 }},
            wire("guide", ui->guide, SLOT(OperatorGuide())),
            wire("programm", ui->programm, SLOT(About())),
            Wire{"exit",
                 [=] { return QObject::disconnect(ui->exit, triggered, m, &QWidget::close); }},
            Wire{"pButtonConnect",
                 [=] {
                     // The dialog's connect and disconnect buttons reach window slots, in contrast
                     // with its checkbox, which goes to the station.
                     return QObject::disconnect(dialog->pButtonConnect, SIGNAL(clicked()), m,
                                                SLOT(connectToGit()));
                 }},
            Wire{"pButtonDiConnect",
                 [=] {
                     return QObject::disconnect(dialog->pButtonDiConnect, SIGNAL(clicked()), m,
                                                SLOT(diconnectToGit()));
                 }},
            // The poll's status and the station's other signals, received by lambdas where
            // the window does more than call one slot.
            Wire{"polled",
                 [=] { return QObject::disconnect(station, &StationThread::polled, m, nullptr); }},
            Wire{"judged",
                 [=] { return QObject::disconnect(station, &StationThread::judged, m, nullptr); }},
            // The log is the connection panel's.
            Wire{"logText",
                 [=] {
                     // A nullptr slot in the entries around this one matches any connection from
                     // that signal to the window, including lambdas with the window as context.
                     // The log, by contrast, must reach the connection panel's slot.
                     return QObject::disconnect(station, &StationThread::logText, connection,
                                                &ConnectionPanel::log);
                 }},
            Wire{
                "progress",
                [=] { return QObject::disconnect(station, &StationThread::progress, m, nullptr); }},
            Wire{"cBoxDiagn",
                 [=] {
                     // The diagnostics checkbox goes straight to the station thread, so toggling
                     // it reaches the station without passing through the window.
                     return QObject::disconnect(dialog->cBoxDiagn, &QCheckBox::toggled, station,
                                                &StationThread::setDiagnostics);
                 }},
            Wire{"tableProf",
                 [=] {
                     // Both ints in the signature must match the connection's, or the disconnect
                     // finds nothing.
                     return QObject::disconnect(ui->tableProf, SIGNAL(cellClicked(int, int)), m,
                                                SLOT(ReadProfToBlock(int, int)));
                 }},
            wire("connect", ui->connect, SLOT(ExchangeOn())),
            wire("disconnect", ui->disconnect, SLOT(ExchangeOff())),
        };
    }

    // The operator (or, for the three unreachable actions, the program) uses a command and
    // the test looks for what its slot does.
    void reach(const QString& name)
    {
        // The mode-exclusion check in the paika, registrator and redaktor case uses these action
        // pointers.
        FormWidgets* ui = app.ui.get();
        // Finds the action by object name, so each data row must equal an action's objectName. It
        // enables the action first, because the unreachable actions and the mode locks may leave
        // it off, and it waits for settle() because slots that ask the station return before the
        // answer arrives.
        auto use = [this](const QString& action) {
            QAction* a = w->findChild<QAction*>(action);
            a->setEnabled(true);
            a->trigger();
            // The slots that ask the station return before its answer is applied.
            QVERIFY(app.settle());
        };
        // The answer is armed before triggering because the dialog is modal and trigger() does not
        // return until it closes. Cancelling leaves no file opened or saved, and only the title
        // and starting folder are compared.
        auto fileDialog = [&](const QString& action, const QString& title, const QString& folder) {
            auto answer = answerNextFileDialog(QString()); // cancelled
            use(action);
            // When no dialog appeared, the answer's error text says why, and QVERIFY2 shows it.
            QVERIFY2(answer->answered, qPrintable(answer->error));
            QCOMPARE(answer->title, title);
            QCOMPARE(answer->text, documents(folder));
        };
        // The same arming pattern as fileDialog, for a warning box closed with Ok; both its title
        // and its text are compared.
        auto warning = [&](const QString& action, const QString& text) {
            auto answer = answerNextMessageBox(QMessageBox::Ok);
            use(action);
            QVERIFY2(answer->answered, qPrintable(answer->error));
            QCOMPARE(answer->title, kWarning);
            QCOMPARE(answer->text, text);
        };
        // Subfolders of the documents path that profile dialogs and report dialogs are expected to
        // start in.
        const QString profiles = QStringLiteral("Профили");
        const QString reports = QStringLiteral("Отчеты");

        if (name == QLatin1String("Open")) {
            fileDialog(name, QStringLiteral("Открыть профиль"), profiles);
        } else if (name == QLatin1String("Save_File") || name == QLatin1String("SaveAS_File")) {
            // Save and Save As are expected to show the same dialog title and folder.
            fileDialog(name, QStringLiteral("Сохранить профиль как..."), profiles);
        } else if (name == QLatin1String("Open_graph")) {
            fileDialog(name, QStringLiteral("Открыть отчет"), reports);
        } else if (name == QLatin1String("SaveAS_graph") || name == QLatin1String("Save_graph")) {
            fileDialog(name, QStringLiteral("Сохранить отчет  как..."), reports);
        } else if (name == QLatin1String("save_prof")) {
            // With no station profile selected, saving is refused with a warning.
            warning(name, QStringLiteral("Не выбран профиль станции"));
        } else if (name == QLatin1String("remove_prof")) {
            warning(name, QStringLiteral("Нет профиля для удаления"));
        } else if (name == QLatin1String("save_sa_prof")) {
            // Gives Save As a name to store; it should produce exactly one NewSlot request and one
            // Store request in the log that init() cleared.
            app.profileEditor()->profileNameEdit()->setText(QStringLiteral("NEW"));
            use(name);
            QCOMPARE(app.requests(Cmd::NewSlot).size(), 1);
            QCOMPARE(app.requests(Cmd::Store).size(), 1);
        } else if (name == QLatin1String("new_prof")) {
            // Typing a name leaves the editor changed, so triggering the action first raises a
            // question.
            app.profileEditor()->profileNameEdit()->setText(QStringLiteral("mark"));
            // The changed name is asked about first; dropping it goes on as before.
            auto question = answerMessageBoxes(QMessageBox::Discard);
            use(name);
            question->stop();
            QCOMPARE(question->seen, 1);
            QVERIFY(app.profileEditor()->profileNameEdit()->text().isEmpty());
        } else if (name == QLatin1String("PlayStop")) {
            use(name);
            // Exactly one RunControl request is expected, with its element at index 2 equal to 1.
            const auto runs = app.requests(Cmd::RunControl);
            QCOMPARE(runs.size(), 1);
            QCOMPARE(int(runs.first()[2]), 1);
        } else if (name == QLatin1String("paika") || name == QLatin1String("registrator") ||
                   name == QLatin1String("redaktor")) {
            // An editor left changed by an earlier command is asked about; dropping it goes on.
            auto question = answerMessageBoxes(QMessageBox::Discard);
            use(name);
            question->stop();
            // A message box may or may not appear here, depending on what earlier rows left;
            // answering Discard to any lets the command go on either way.
            QVERIFY(w->findChild<QAction*>(name)->isChecked());
            // Each mode shuts out the other two.
            int othersEnabled = 0;
            // Counts the mode actions other than the one used that are still enabled; for example,
            // after "paika", registrator and redaktor must both be disabled, so the count stays 0.
            for (QAction* a : {ui->paika, ui->registrator, ui->redaktor})
                othersEnabled += a->objectName() != name && a->isEnabled() ? 1 : 0;
            QCOMPARE(othersEnabled, 0);
        } else if (name.startsWith(QLatin1String("COM"))) {
            use(name);
            // mid(3) drops the "COM" prefix, so "COM7" must leave 7 stored under COM/Port.
            QCOMPARE(storedPort(), name.mid(3).toInt());
            QVERIFY(w->findChild<QAction*>(name)->isChecked());
            // Choosing a port also has to leave polling active.
            QVERIFY(pollState(app.stationThread()).active);
        } else if (name == QLatin1String("connect")) {
            use(name);
            QVERIFY(pollState(app.stationThread()).active);
        } else if (name == QLatin1String("disconnect")) {
            // Polling is switched on directly so that disconnect has something to stop. Afterwards
            // both tick counts, the window's and the station's, must be back at 0.
            app.stationThread()->setPolling(true);
            QVERIFY(pollState(app.stationThread()).active);
            use(name);
            QVERIFY(!pollState(app.stationThread()).active);
            QCOMPARE(w->linkSupervision().tickCount, 0);
            QCOMPARE(stationSupervision(app.stationThread()).tickCount, 0);
        } else if (name == QLatin1String("connect__port")) {
            use(name);
            // The connection dialog opens non-modal. It is hidden again so it does not stay open
            // on screen.
            QVERIFY(connectionDialog(*w)->isVisible());
            QVERIFY(!connectionDialog(*w)->isModal());
            connectionDialog(*w)->hide();
        } else if (name == QLatin1String("guide")) {
            use(name);
            // The guide dialog is found by its object name among the window's children.
            auto* guide = w->findChild<QDialog*>(QStringLiteral("operatorGuide"));
            QVERIFY(guide && guide->isVisible());
            guide->close();
        } else if (name == QLatin1String("programm")) {
            auto answer = answerNextMessageBox(QMessageBox::Ok);
            use(name);
            QVERIFY2(answer->answered, qPrintable(answer->error));
            QCOMPARE(answer->title, QStringLiteral("О программе"));
        } else if (name == QLatin1String("exit")) {
            // The window is shown and exposed first, so that "not visible" afterwards shows that
            // exit closed it.
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            use(name);
            QVERIFY(!w->isVisible());
        } else if (name == QLatin1String("addRowButton")) {
            // With the first step row's Duration cell current, adding a row takes the step count
            // from 1 to 2.
            ui->tableWidget->setCurrentCell(kFirstStepRow, StepCol::Duration);
            app.profileEditor()->addRowButton()->click();
            QCOMPARE(int(app.profileEditor()->profile()->stepCount), 2);
        } else if (name == QLatin1String("removeRowButton")) {
            // Adds a row and then removes it, 1 to 2 and back to 1, so the remove button is tested
            // on a row that exists.
            ui->tableWidget->setCurrentCell(kFirstStepRow, StepCol::Duration);
            app.profileEditor()->addRowButton()->click();
            app.profileEditor()->removeRowButton()->click();
            QCOMPARE(int(app.profileEditor()->profile()->stepCount), 1);
        } else if (name == QLatin1String("pButtonConnect")) {
            // The click runs the window's connect slot; the log must report success on COM1.
            // Polling is switched off afterwards so the row ends with no poll running.
            connectionDialog(*w)->pButtonConnect->click();
            QVERIFY(app.settle());
            QVERIFY2(log().contains(QStringLiteral("Подключение к порту COM1 прошло удачно")),
                     qPrintable(log().right(300)));
            app.stationThread()->setPolling(false);
        } else if (name == QLatin1String("pButtonDiConnect")) {
            // The disconnect button can start disabled, so it is enabled to let the click reach
            // its slot; the log must end with the disconnect line and its newline.
            connectionDialog(*w)->pButtonDiConnect->setEnabled(true);
            connectionDialog(*w)->pButtonDiConnect->click();
            QVERIFY(log().endsWith(QStringLiteral("Соединение разорвано\n")));
        } else if (name == QLatin1String("clear_log")) {
            // Text is put in first so that an emptied browser shows the clear actually ran.
            connectionDialog(*w)->textBrowser->setPlainText(QStringLiteral("old lines"));
            connectionDialog(*w)->clear_log->click();
            QVERIFY(log().isEmpty());
        } else if (name == QLatin1String("tableProf")) {
            // The signal is emitted directly with row 2, column 1. One SelectStored request is
            // expected, and the editor's name field filled from the answer.
            emit ui->tableProf->cellClicked(2, 1);
            QVERIFY(app.settle());
            QCOMPARE(app.requests(Cmd::SelectStored).size(), 1);
            QCOMPARE(app.profileEditor()->profileNameEdit()->text(), QStringLiteral("БГА-95"));
        } else if (name == QLatin1String("poll")) {
            // One timer tick must send exactly one ReadStatus request and raise the station's tick
            // count by exactly one from where it stood.
            const int ticks = stationSupervision(app.stationThread()).tickCount;
            app.timerTick();
            QCOMPARE(app.requests(Cmd::ReadStatus).size(), 1);
            QCOMPARE(stationSupervision(app.stationThread()).tickCount, ticks + 1);
        } else {
            // A data row with no case here fails instead of passing silently.
            QFAIL(qPrintable(QStringLiteral("no way to reach ") + name));
        }
    }

private slots:
    // Every test function starts connected. The request log is cleared afterwards, so request
    // counts in reach() see only the command under test.
    void init()
    {
        QVERIFY2(app.startConnected(), qPrintable(app.errorString()));
        w = app.w.get();
        app.model().clearRequestLog();
    }
    void cleanup() { app.stop(); }

    // One row per command name, 27 named ones plus COM1 to COM10, each run through reach().
    void everyCommandReachesItsSlot_data()
    {
        QTest::addColumn<QString>("name");
        // clang-format off
        const char* const names[] = {
            "save_sa_prof",   "new_prof",         "remove_prof",  "Open_graph",  "Save_graph",
            "SaveAS_graph",   "PlayStop",         "paika",        "redaktor",    "registrator",
            "connect__port",  "save_prof",        "clear_log",    "SaveAS_File", "Save_File",
            "Open",           "removeRowButton",  "addRowButton", "guide",       "programm",
            "exit",           "pButtonConnect",   "pButtonDiConnect", "poll",    "tableProf",
            "connect",        "disconnect"};
        // clang-format on
        for (const char* name : names)
            QTest::newRow(name) << QString::fromLatin1(name);
        // Rows "COM1" to "COM10", each naming both the row and the action.
        for (int n = 1; n <= 10; ++n)
            QTest::addRow("COM%d", n) << QStringLiteral("COM%1").arg(n);
    }

    void everyCommandReachesItsSlot()
    {
        QFETCH(QString, name);
        reach(name);
    }

    // Each connection is made once: undoing it finds it, undoing it again does not.
    void everyConnectionMadeOnce()
    {
        const QVector<Wire> list = wires();
        // 43 is the number of entries wires() builds; an added or missing connection in the list
        // fails here first.
        QCOMPARE(list.size(), 43);
        // The first pass must find each connection. A connection made twice survives one undo, so
        // the second pass would then find it and fail.
        for (const Wire& wire : list)
            QVERIFY2(wire.undo(), wire.what);
        for (const Wire& wire : list)
            QVERIFY2(!wire.undo(), wire.what);
    }

    // Deleting: the commands are already off when the deletion (here refused) is reported.
    void removeProfDisablesBeforeDeleting()
    {
        // The four actions are switched on first, so a slot that did not turn them off would be
        // caught.
        FormWidgets* ui = app.ui.get();
        const QList<QAction*> first = {ui->remove_prof, ui->SaveAS_File, ui->Save_File,
                                       ui->save_prof};
        for (QAction* a : first)
            a->setEnabled(true);
        QStringList stillOn;
        // The callback runs while the refusal box is open, so it records which of the four are
        // still enabled at that moment, before the box is closed with Ok.
        auto answer = modal_detail::answerNext<QMessageBox>(
            [&](QMessageBox* box, ModalAnswer& r) {
                for (QAction* a : first) {
                    if (a->isEnabled())
                        stillOn << a->objectName();
                }
                r.text = box->text();
                r.answered = true;
                box->button(QMessageBox::Ok)->click();
            },
            30000);
        // trigger() returns only after the box has been answered, so everything the callback
        // recorded can be checked right below.
        ui->remove_prof->trigger();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(answer->text, QStringLiteral("Нет профиля для удаления"));
        QVERIFY2(stillOn.isEmpty(), qPrintable(stillOn.join(QLatin1Char(' '))));
    }

    // Clearing: the station side first (it has nothing to do), then the editor.
    void newProfClearsTheEditor()
    {
        // Three steps and a typed name give the editor something to clear and raise the discard
        // question.
        app.profileEditor()->profile()->stepCount = 3;
        app.profileEditor()->profile()->refreshRows();
        app.profileEditor()->profileNameEdit()->setText(QStringLiteral("mark"));
        auto question = answerMessageBoxes(QMessageBox::Discard); // the changes are dropped
        app.ui->new_prof->trigger();
        question->stop();
        QCOMPARE(question->seen, 1);
        QCOMPARE(int(app.profileEditor()->profile()->stepCount), 1);
        QVERIFY(app.profileEditor()->profileNameEdit()->text().isEmpty());
        // Nothing was sent to the station: with no profile selected, the station side has nothing
        // to do.
        QVERIFY(app.model().requestLog().isEmpty());
    }

    // Each tick polls first and counts afterwards: a failed poll zeroes the count and the
    // tick then makes it 1, so the next answered poll brings the window back.
    void tickPollsThenCounts()
    {
        // With the station silent, the first tick's poll fails: the window's linkUp reads 0 while
        // the station's tick count becomes 1. After the second tick linkUp is 1, the label reads
        // connected and paika is enabled.
        app.model().setFault(Fault::Silence);
        app.timerTick();
        QCOMPARE(w->linkSupervision().linkUp, 0);
        QCOMPARE(stationSupervision(app.stationThread()).tickCount, 1);
        app.timerTick();
        QCOMPARE(w->linkSupervision().linkUp, 1);
        QCOMPARE(app.ui->lCountError->text(), QStringLiteral("Подключена"));
        QVERIFY(app.ui->paika->isEnabled());
    }

    // After the exchange is switched on again, the first tick's poll sees the count at 0 and
    // only the second brings the mode actions.
    void firstTickAfterSwitchingOnOnlyCounts()
    {
        // paika is disabled first so that its re-enabling can be seen. Polling is then switched
        // off and settled, so only timerTick() drives the polls that follow.
        app.ui->paika->setEnabled(false);
        app.ui->disconnect->trigger();
        app.ui->connect->trigger();
        app.stationThread()->setPolling(false);
        QVERIFY(app.settle());
        app.timerTick();
        // After the first tick paika is still off and the count is 1; only the second tick enables
        // it.
        QVERIFY(!app.ui->paika->isEnabled());
        QCOMPARE(stationSupervision(app.stationThread()).tickCount, 1);
        app.timerTick();
        QVERIFY(app.ui->paika->isEnabled());
    }

    // Connected and switched by other commands, but out of the operator's reach.
    void unreachableActions()
    {
        // Collects every menu and toolbar of the window. The check below keeps the loop from
        // passing over an empty list.
        const QList<QWidget*> places = [this] {
            QList<QWidget*> out;
            for (QMenu* menu : w->findChildren<QMenu*>())
                out << menu;
            for (QToolBar* bar : w->findChildren<QToolBar*>())
                out << bar;
            return out;
        }();
        QVERIFY(!places.isEmpty());
        // These three must have no associated widget and appear in no menu or toolbar, even though
        // they are connected.
        for (QAction* a : {app.ui->connect, app.ui->disconnect, app.ui->Save_graph}) {
            QVERIFY2(a->associatedWidgets().isEmpty(), qPrintable(a->objectName()));
            for (QWidget* place : places)
                QVERIFY2(!place->actions().contains(a), qPrintable(a->objectName()));
        }
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_wiring.moc"
