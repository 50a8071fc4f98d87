// The window as the operator first sees it: commands, readouts, step table and status bar at
// the end of construction, with and without a station, and its menus, tool bar and actions.
#include "modalanswer.h"
#include "stationprobe.h"
#include "windowfixture.h"

#include "profile/profile.h"
#include "testmain.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace
{

// Entries of a menu or tool bar by objectName, "-" for a separator.
QStringList entriesOf(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions) {
        // Separators are tested first, so they never reach the menu branch. An entry that opens a
        // submenu is named by that menu's objectName rather than the action's, which is why the
        // menu bar compares as "menu_3 menuWe menu menu_4".
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << a->menu()->objectName();
        else
            out << a->objectName();
    }
    return out;
}

// Splits on single spaces and keeps empty parts, so "1 5 10" gives three entries. A doubled space
// in an expected list would add an empty entry and make the comparison fail.
QStringList words(const char* list)
{
    return QString::fromUtf8(list).split(QLatin1Char(' '));
}

// These objectNames must be enabled right after construction in all three port cases. That
// includes connect and disconnect, even when no port opens.
const char* const kEnabledAtStart[] = {"Open",    "Open_graph", "new_prof",
                                       "connect", "disconnect", "connect__port",
                                       "guide",   "programm",   "exit"};
// These objectNames must be disabled right after construction in all three port cases. They
// include the mode actions that modesArriveAtSecondTick sees enabled only from the second tick.
const char* const kDisabledAtStart[] = {"registrator", "paika",        "redaktor",    "PlayStop",
                                        "save_prof",   "save_sa_prof", "remove_prof", "Save_File",
                                        "SaveAS_File", "SaveAS_graph", "Save_graph"};

} // namespace

// Each test builds its own fixture and window, either through startWindow or by hand. cleanup
// tears them down after every test, so no window, station or ini survives into the next row.
class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimFixture> fx;
    // The window is rebuilt for each test and must be reset before fx. That way it is destroyed
    // while the fixture it was constructed against still exists.
    std::unique_ptr<MainWindow> w;
    // Found by type on each call, so it assumes the window holds a single ProfileEditor. It gives
    // null if the window holds none.
    ProfileEditor* profileEditor() const { return w->findChild<ProfileEditor*>(); }
    // Built from w.get() only after w exists. It is reset before w in cleanup.
    std::unique_ptr<FormWidgets> ui; // the form of `w`

    // A world where no COM port opens (COM1 mapped away from the station), or the station on
    // COM1, remembered or not.
    void startWindow(const QString& ports)
    {
        SimFixtureOptions options;
        // Only "remembered" asks the fixture to select a port, which makes polling start at
        // construction.
        options.selectPort = ports == QLatin1String("remembered");
        fx = std::make_unique<SimFixture>(options);
        // A failed check here returns only from this helper, so the calling test goes on with w
        // still unset.
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
        // The QSettings is scoped to this block, so the rewritten COM1 path is written out before
        // the window below is constructed. That window then finds no reachable port on COM1.
        if (ports == QLatin1String("none")) {
            QSettings settings(fx->iniPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Devices/COM1"), fx->missingPortPath(1));
        }
        w = std::make_unique<MainWindow>();
        ui = std::make_unique<FormWidgets>(w.get());
    }

    // findChild searches all descendants by objectName and returns null for a name it does not
    // find.
    QAction* action(const QString& name) const { return w->findChild<QAction*>(name); }
    StationThread* station() const { return w->findChild<StationThread*>(); }

    // A status read on the window's station; none when no reply came.
    std::optional<StatusReply> readStatus() const
    {
        // value_or(std::nullopt) folds two cases into one empty result: askStation yielding
        // nothing, and a status read that got no reply.
        return askStation<std::optional<StatusReply>>(
                   station(), [](Station& s) { return s.commands().readStatus(); })
            .value_or(std::nullopt);
    }

    QDoubleSpinBox* timeCell(int row) const
    {
        // qobject_cast gives null if the Duration cell holds no spin box.
        return qobject_cast<QDoubleSpinBox*>(ui->tableWidget->cellWidget(row, StepCol::Duration));
    }

private slots:
    // Keeps the test application alive when a window closes. Without it, the window hidden by exit
    // in exitClosesWindowAndPort could end the whole run.
    void initTestCase() { qApp->setQuitOnLastWindowClosed(false); }

    void cleanup()
    {
        // Torn down in reverse order of creation: form wrapper, then window, then fixture.
        ui.reset();
        w.reset();
        fx.reset();
    }

    // There are three port worlds, named as startWindow reads them. "none" points COM1 at a
    // missing path, "found" leaves the station on COM1 but unselected, and "remembered" also
    // selects it.
    void endOfConstruction_data()
    {
        QTest::addColumn<QString>("ports");
        QTest::newRow("no port") << "none";
        QTest::newRow("station found, no port remembered") << "found";
        QTest::newRow("remembered port") << "remembered";
    }

    void endOfConstruction()
    {
        QFETCH(QString, ports);
        startWindow(ports);

        // action() returns null for an unknown name, so a renamed action crashes here instead of
        // failing with its name.
        for (const char* name : kEnabledAtStart)
            QVERIFY2(action(QLatin1String(name))->isEnabled(), name);
        for (const char* name : kDisabledAtStart)
            QVERIFY2(!action(QLatin1String(name))->isEnabled(), name);
        // Russian is the language chosen; no other choice is checked.
        for (QAction* a : w->findChildren<QAction*>()) {
            // COM1 is left out because its check state depends on the port case and is compared
            // below. language_ru is left out because it is the one expected check.
            if (a->objectName() != QLatin1String("COM1") &&
                a->objectName() != QLatin1String("language_ru"))
                QVERIFY2(!a->isChecked(), qPrintable(a->objectName()));
        }
        QVERIFY(childOf<QAction>(*w, QStringLiteral("language_ru"))->isChecked());
        // COM1 is usable whenever the station is reachable, but it is checked and polled only when
        // remembered. For example, "found" gives found=true and remembered=false.
        const bool found = ports != QLatin1String("none");
        const bool remembered = ports == QLatin1String("remembered");
        QCOMPARE(ui->COM1->isEnabled(), found);
        QCOMPARE(ui->COM1->isChecked(), remembered);
        for (int n = 2; n <= 10; ++n)
            QVERIFY(!action(QStringLiteral("COM%1").arg(n))->isEnabled());
        QVERIFY(!ui->tableProf->isEnabled());

        // Polling runs only with a remembered port, at a 1000 ms interval. The link counters start
        // at zero in every case, as no tick has yet been counted.
        const PollState poll = pollState(station());
        QCOMPARE(poll.active, remembered);
        if (remembered)
            QCOMPARE(poll.intervalMs, 1000);
        QCOMPARE(w->linkSupervision().linkUp, 0);
        QCOMPARE(w->linkSupervision().linkFailCount, 0);
        QCOMPARE(w->linkSupervision().tickCount, 0);

        // The one-step profile, its time cell at 15 s.
        QCOMPARE(int(profileEditor()->profile()->stepCount), 1);
        // The default profile has one step, at kFirstStepRow, and its Duration spin box starts at
        // 15 seconds.
        QCOMPARE(timeCell(kFirstStepRow)->value(), 15.0);
        // Every row up to kStepTableRows is numbered from 1 at kFirstStepRow, so row kFirstStepRow
        // + 2 shows "3". Only the first row's bottom-mode widget is enabled.
        for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
            QCOMPARE(ui->tableWidget->item(row, StepCol::Number)->text(),
                     QString::number(row - kFirstStepRow + 1));
            QCOMPARE(ui->tableWidget->cellWidget(row, StepCol::BottomMode)->isEnabled(),
                     row == kFirstStepRow);
        }
        QVERIFY(profileEditor()->profileNameEdit()->text().isEmpty());

        // The readouts keep fixed padding around blank values before any link, so their spacing is
        // compared exactly.
        QCOMPARE(ui->lCountError->text(), QStringLiteral(" Не подключена"));
        QCOMPARE(ui->Termo_1->text(), QStringLiteral("Термодатчик:   ") + "        °C");
        QCOMPARE(ui->Termo_2->text(), QStringLiteral("Н.нагреватель: ") + "       °C");
        QCOMPARE(ui->Stat_7->text(), QStringLiteral("Откл."));
        // The top power bar's format starts with a space that the bottom bar's lacks.
        QCOMPARE(ui->PwrTop->format(), QStringLiteral(" %p%"));
        QCOMPARE(ui->PwrBot->format(), QStringLiteral("%p%"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Zelvo v2.0"));

        QVERIFY(profileEditor()->removeRowButton()->isEnabled());
        QVERIFY(profileEditor()->addRowButton()->isEnabled());
        QVERIFY(profileEditor()->profileNameEdit()->isEnabled());
        QVERIFY(!reportStepComboOf(*w)->isEnabled());

        // Row 0 is skipped. In every later row of tableProf the first three columns must hold
        // items, and none may be editable.
        for (int row = 1; row < ui->tableProf->rowCount(); ++row) {
            for (int column = 0; column < 3; ++column) {
                QTableWidgetItem* item = ui->tableProf->item(row, column);
                QVERIFY(item);
                QVERIFY(!(item->flags() & Qt::ItemIsEditable));
            }
        }
        // The first recorded sample lands at index 1.
        QCOMPARE(w->findChild<RunRecording*>()->live().timeSec[1], 65535.0);
    }

    // Without a link, the editor's fall-back slot changes nothing: the constructor calls it
    // when it does not connect.
    void redaktorWithoutLinkDoesNothing()
    {
        startWindow(QStringLiteral("none"));
        profileEditor()->profileNameEdit()->setText(QStringLiteral("mark"));
        ui->Termo_1->setText(QStringLiteral("mark"));
        // Called by name through the meta-object, so Redaktor must stay invokable on the window.
        // The marks set above show that neither the profile name field nor the readout is reset.
        QMetaObject::invokeMethod(w.get(), "Redaktor");
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("mark"));
        QCOMPARE(ui->Termo_1->text(), QStringLiteral("mark"));
        QVERIFY(ui->Open->isEnabled());
        QVERIFY(ui->new_prof->isEnabled());
    }

    // With a remembered port the timer runs from the start; the first tick only counts, the
    // second brings the mode actions.
    void modesArriveAtSecondTick()
    {
        startWindow(QStringLiteral("remembered"));
        QVERIFY(pollState(station()).active);
        // One record per tick: whether all three mode actions were enabled, and the link label at
        // that moment.
        struct Seen {
            bool modes;
            QString label;
        };
        QVector<Seen> ticks;
        // A tick ends after the window applied its poll and its follow-ups.
        const auto seen =
            connect(station(), &StationThread::tickEnded, this, [this, &ticks](quint64) {
                // Read on tickEnded, after the window has applied that tick's poll. Polling is
                // switched off at the second tick so later ticks do not alter the actions checked
                // below.
                ticks.append({ui->paika->isEnabled() && ui->registrator->isEnabled() &&
                                  ui->redaktor->isEnabled(),
                              ui->lCountError->text()});
                if (ticks.size() == 2)
                    station()->setPolling(false);
            });
        // qWaitFor runs the event loop so the station's signals can arrive. Fifteen seconds leaves
        // margin over two ticks at the one-second interval.
        const bool twoTicks = QTest::qWaitFor([&ticks] { return ticks.size() >= 2; }, 15000);
        // The connection is dropped before the checks, since the lambda holds the local vector by
        // reference and must not run after this test returns.
        disconnect(seen);
        QVERIFY(twoTicks);
        // On the first tick the link is not yet reported, so the modes stay off. They arrive
        // together with the connected label on the second tick.
        QVERIFY(!ticks[0].modes);
        QCOMPARE(ticks[0].label, QStringLiteral(" Не подключена"));
        QVERIFY(ticks[1].modes);
        QCOMPARE(ticks[1].label, QStringLiteral("Подключена"));
        QVERIFY(ui->Open_graph->isEnabled());
        // The modes are offered but none is switched on.
        for (QAction* a : {ui->paika, ui->registrator, ui->redaktor})
            QVERIFY(!a->isChecked());
    }

    void statusBarWidgets()
    {
        startWindow(QStringLiteral("none"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // This is the expected left-to-right order in the status bar. Each widget's x in window
        // coordinates must be greater than the previous one's.
        const QList<QWidget*> order = {statusSpacerOf(*w),
                                       profileEditor()->removeRowButton(),
                                       profileEditor()->addRowButton(),
                                       profileEditor()->profileNameLabel(),
                                       profileEditor()->profileNameEdit(),
                                       reportStepLabelOf(*w),
                                       reportStepComboOf(*w)};
        // Starting at -1 lets the first widget sit at x 0.
        int lastX = -1;
        for (QWidget* widget : order) {
            QVERIFY(w->statusBar()->isAncestorOf(widget));
            QVERIFY(widget->isVisible());
            // None of these widgets has an objectName, so the tests reach them through the
            // editor's and window's accessors.
            QVERIFY(widget->objectName().isEmpty());
            const int x = widget->mapTo(w.get(), QPoint(0, 0)).x();
            QVERIFY2(x > lastX, widget->metaObject()->className());
            lastX = x;
        }
        QCOMPARE(statusSpacerOf(*w)->size(), QSize(45, 20));
        QVERIFY(statusSpacerOf(*w)->text().isEmpty());
        QCOMPARE(profileEditor()->removeRowButton()->text(), QStringLiteral("Удалить строку"));
        QCOMPARE(profileEditor()->addRowButton()->text(), QStringLiteral("Добавить строку"));
        QCOMPARE(profileEditor()->profileNameLabel()->text(), QStringLiteral("Имя профиля"));
        QCOMPARE(profileEditor()->profileNameEdit()->size(), QSize(60, 20));
        QCOMPARE(reportStepLabelOf(*w)->text(), QStringLiteral("Шаг отчета"));
        for (QLabel* label : {profileEditor()->profileNameLabel(), reportStepLabelOf(*w)})
            QCOMPARE(label->styleSheet(), QStringLiteral("QLabel{font: bold 11px;}"));
        QStringList items;
        for (int i = 0; i < reportStepComboOf(*w)->count(); ++i)
            items << reportStepComboOf(*w)->itemText(i);
        QCOMPARE(items, words("1 5 10"));
        QCOMPARE(reportStepComboOf(*w)->currentText(), QStringLiteral("5"));
    }

    void aboutBox()
    {
        startWindow(QStringLiteral("none"));
        // The answer is armed before triggering, because the about box is modal and would
        // otherwise block trigger() until someone closes it.
        auto answer = answerNextMessageBox(QMessageBox::Ok);
        ui->programm->trigger();
        QVERIFY2(answer->answered, qPrintable(answer->error));
        QCOMPARE(answer->title, QStringLiteral("О программе"));
        // Only the first line, the title with version, is fixed. The rest need only be present.
        const QStringList lines = answer->text.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("Zelvo v2.0"));
        QVERIFY(lines.size() > 1);
    }

    // The icon is the program's own, wherever it starts: no images/Micro.ico in the working
    // folder is needed, and a stray one there is not taken instead.
    void windowIconBuiltIn_data()
    {
        QTest::addColumn<bool>("strayFile");
        QTest::newRow("nothing in the working folder") << false;
        QTest::newRow("another images/Micro.ico there") << true;
    }

    void windowIconBuiltIn()
    {
        QFETCH(bool, strayFile);
        // Built by hand rather than through startWindow, so the stray file is in the fixture
        // folder before the window is constructed.
        fx = std::make_unique<SimFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
        if (strayFile) {
            // A plain red 16-by-16 icon that differs from the bundled one, so loading it instead
            // would fail both comparisons below.
            QDir(fx->dir()).mkpath(QStringLiteral("images"));
            QImage other(16, 16, QImage::Format_ARGB32);
            other.fill(Qt::red);
            QVERIFY(other.save(fx->dir() + QStringLiteral("/images/Micro.ico"), "ICO"));
        }
        w = std::make_unique<MainWindow>();
        ui = std::make_unique<FormWidgets>(w.get());
        const QIcon own(QStringLiteral(ZELVO_SOURCE_DIR "/resources/Micro.ico"));
        QVERIFY(!own.isNull());
        QVERIFY(!w->windowIcon().isNull());
        // The icons are compared both by available sizes and by a 48-pixel rendering, against the
        // icon file in the source tree's resources folder.
        QCOMPARE(w->windowIcon().availableSizes(), own.availableSizes());
        QCOMPARE(w->windowIcon().pixmap(48).toImage(), own.pixmap(48).toImage());
    }

    void menus()
    {
        startWindow(QStringLiteral("none"));
        QCOMPARE(entriesOf(ui->menuBar->actions()), words("menu_3 menuWe menu menu_4"));
        QCOMPARE(ui->menu_3->title(), QStringLiteral("Файл"));
        QCOMPARE(ui->menuWe->title(), QStringLiteral("Станция "));
        QCOMPARE(ui->menu->title(), QStringLiteral("Параметры"));
        QCOMPARE(ui->menu_4->title(), QStringLiteral("Справка"));

        // The chart's picture and the recent reports after the report save, the reference run
        // in a group of its own.
        QCOMPARE(entriesOf(ui->menu_3->actions()),
                 words("Open Save_File SaveAS_File - Open_graph SaveAS_graph saveChartImage "
                       "recentReports - "
                       "openReference removeReference - exit"));
        QCOMPARE(entriesOf(ui->menuWe->actions()),
                 words("new_prof save_prof save_sa_prof remove_prof - registrator paika "
                       "redaktor - PlayStop connect__port"));
        // The language menu is reached with childOf by objectName, not through the form.
        QCOMPARE(entriesOf(ui->menu->actions()), words("com_port alarmSettings languageMenu"));
        auto* language = childOf<QMenu>(*w, QStringLiteral("languageMenu"));
        QCOMPARE(language->title(), QStringLiteral("Язык"));
        QCOMPARE(entriesOf(language->actions()), words("language_ru language_en"));
        QCOMPARE(language->actions().at(0)->text(), QStringLiteral("Русский"));
        QCOMPARE(language->actions().at(1)->text(), QStringLiteral("English"));
        QCOMPARE(ui->com_port->title(), QStringLiteral("Порт"));
        QVERIFY(ui->com_port->isEnabled());
        QVERIFY(!ui->com_port->isTearOffEnabled());
        QCOMPARE(entriesOf(ui->com_port->actions()),
                 words("COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9 COM10"));
        QCOMPARE(entriesOf(ui->menu_4->actions()), words("guide programm"));

        QCOMPARE(entriesOf(ui->mainToolBar->actions()),
                 words("new_prof - Open Save_File SaveAS_File - save_prof save_sa_prof "
                       "remove_prof - registrator paika redaktor - PlayStop - Open_graph "
                       "SaveAS_graph"));
        // The tool bar shows icons only, so every action listed in it needs an icon to be seen.
        QCOMPARE(ui->mainToolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(w->toolBarArea(ui->mainToolBar), Qt::TopToolBarArea);
    }

    void actions_data()
    {
        QTest::addColumn<QString>("text");
        // empty: none set, Qt shows the text; "device": the device the port name stands for
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("icon"); // empty: none
        QTest::addColumn<bool>("checkable");

        struct Row {
            const char* name;
            const char* text;
            const char* tip;
            const char* icon;
            bool checkable;
        };
        // A tip of "=" in the rows below stands for the action's own text. For SaveAS_graph, that
        // means the text with its trailing blanks kept.
        const QString sameAsText = QStringLiteral("=");
        // clang-format off
        const Row rows[] = {
            {"disconnect", "Откл. обмен", "", "disconnect.png", false},
            {"connect", "Вкл. обмен", "", "connect.png", false},
            {"registrator", "Регистратор", "", "Graph.png", true},
            {"paika", "Пайка", "", "Paika.png", true},
            {"new_prof", "Очистить", "Очистить", "new_prof.png", false},
            {"remove_prof", "Удалить  профиль из станции", "Удалить профиль", "remove_prof.png", false},
            {"save_prof", "Сохранить профиль в станцию", "", "save_prof.png", false},
            {"Open", "Открыть профиль", "", "open.png", false},
            {"Save_File", "Сохранить профиль", "", "save.png", false},
            {"SaveAS_File", "Сохранить профиль как...", "", "Save_as.png", false},
            {"connect__port", "Установить подключение", "", "", false},
            {"redaktor", "Редактор термопрофилей", "", "Redaktor.png", true},
            {"PlayStop", "Выполнить", "Выполнить", "Play.png", true},
            {"SaveAS_graph", "Сохранить отчет  как...  ", "=", "SaveAS_graph.png", false},
            {"Open_graph", "Открыть отчет", "Открыть отчет", "Open_graph.png", false},
            {"Save_graph", "Сохранить отчет", "", "Save_graph.png", false},
            {"guide", "Руководство оператора", "", "", false},
            {"programm", "О программе", "", "", false},
            {"exit", "Выход", "", "Exit.png", false},
            {"save_sa_prof", "Сохранить профиль в станцию как...", "=", "save_as_prof.png", false},
        };
        // clang-format on
        for (const Row& r : rows) {
            // The literals are UTF-8, so they are decoded as such to compare with the Cyrillic
            // texts.
            const QString text = QString::fromUtf8(r.text);
            const QString tip = QString::fromUtf8(r.tip);
            // An empty icon name means the action must have no icon. Any other name is looked up
            // under the :/images/ resource prefix, so "Play.png" becomes ":/images/Play.png".
            QTest::newRow(r.name) << text << (tip == sameAsText ? text : tip)
                                  << (*r.icon ? QStringLiteral(":/images/") + r.icon : QString())
                                  << r.checkable;
        }
        // The port names tell their device (here a path that does not exist) as tool tip.
        for (int n = 1; n <= 10; ++n) {
            // Port rows carry the placeholder tip "device". The test replaces it with the
            // fixture's missing path for that port number.
            const QByteArray name = "COM" + QByteArray::number(n);
            QTest::newRow(name.constData())
                << QString::fromLatin1(name) << QStringLiteral("device") << QString() << true;
        }
    }

    void actions()
    {
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(QString, icon);
        QFETCH(bool, checkable);
        startWindow(QStringLiteral("none"));
        // Each row's data tag is the action's objectName, so the row finds its own action by it.
        QAction* a = action(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(a);
        // Every action must be owned directly by the window, not by a menu or tool bar.
        QCOMPARE(a->parent(), w.get());
        QCOMPARE(a->text(), text);
        if (toolTip == QLatin1String("device")) {
            // For "COM7", mid(3) gives 7, so the expected tip becomes missingPortPath(7). The
            // status tip must carry the same path.
            toolTip = fx->missingPortPath(text.mid(3).toInt());
            QCOMPARE(a->statusTip(), toolTip);
        }
        // Without a tool tip of its own Qt shows the text, without "..." and outer blanks.
        QCOMPARE(a->toolTip(), toolTip.isEmpty()
                                   ? QString(text).remove(QStringLiteral("...")).trimmed()
                                   : toolTip);
        if (icon.isEmpty())
            QVERIFY(a->icon().isNull());
        else
            QVERIFY2(sameIcon(a->icon(), icon), qPrintable(icon));
        // Only the mode actions, PlayStop and the ten ports are checkable.
        QCOMPARE(a->isCheckable(), checkable);
    }

    // Leaving the program closes the window and releases the port at once.
    void exitClosesWindowAndPort()
    {
        startWindow(QStringLiteral("remembered"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Before exit, the remembered port is open and the station answers a status read through
        // the window's station thread.
        QVERIFY(portOpen(station()));
        QVERIFY(readStatus());
        // Both checks after trigger() run without waiting, so the window must be hidden and the
        // port closed by the time the action returns.
        ui->exit->trigger();
        QVERIFY(!w->isVisible());
        // The window is still there: the port went with the exit, not with the window.
        QVERIFY(!portOpen(station()));
        // An empty status read shows the station no longer answers through the window, although
        // the window object still exists.
        QVERIFY(!readStatus());
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_construction.moc"
