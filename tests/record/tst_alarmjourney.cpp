// Alarms while a run goes, at the simulated station: the board over its limit shows in red over
// the chart with its reason and time, goes into the run's journal and the log, and goes when
// the board is back under it; with the stop option on, the station gets the operator's stop.
#include "simprofiles.h"
#include "windowsession.h"

#include "record/alarmsettingsdialog.h"
#include "record/alarmstrip.h"
#include "record/chartpanel.h"
#include "record/journalreader.h"
#include "record/resultssummary.h"
#include "record/runjournal.h"
#include "record/runkeeper.h"
#include "station/runendbanner.h"
#include "testbytes.h"
#include "testmain.h"
#include "usersettings.h"

#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBrowser>
#include <qwt_plot_canvas.h>
#include <qwt_plot_legenditem.h>

namespace
{

constexpr qint64 kTickMs = 1000;
constexpr quint8 kRunCommand = 0x01;
// The stop as the station's protocol has it: run control, one byte 0, its CRC-8.
const QByteArray kStopFrame = bytes({0x01, 0x01, 0x00, 0xF9});
const QString kReason = QStringLiteral("Температура платы выше 260 °C");

enum class Mode { Soldering, Recorder };

} // namespace

Q_DECLARE_METATYPE(Mode)

class AlarmJourneyTest : public QObject, public WindowSession
{
    Q_OBJECT

    QWidget* canvas() const { return ui->myPlot->canvas(); }
    AlarmStrip* strip() const { return canvas()->findChild<AlarmStrip*>(); }
    QString logText() const { return connectionDialog(*w)->textBrowser->toPlainText(); }

    // The alarms the run's journal holds so far.
    QVector<JournalAlarm> journaled() const
    {
        const RunJournal& journal = childOf<RunKeeper>(*w)->journal();
        if (!journal.waitWritten())
            return {};
        return readRunJournal(journal.path()).alarms;
    }

    // A run of the stored profile "Кор4" (heaters off: the board stays at room temperature),
    // started from the window in soldering mode or on the station in recorder mode.
    void startRun(Mode mode)
    {
        if (mode == Mode::Soldering) {
            STEP(use(ui->paika));
            const QRect cell = ui->tableProf->visualRect(ui->tableProf->model()->index(1, 1));
            QTest::mouseClick(ui->tableProf->viewport(), Qt::LeftButton, {}, cell.center());
            QVERIFY(app.settle());
            QCOMPARE(station().workingProfile().name(), QStringLiteral("Кор4"));
            STEP(use(ui->PlayStop));
        } else {
            station().setWorkingProfile(named(1, QStringLiteral("Кор4"), 4));
            STEP(use(ui->registrator));
            station().startRun();
        }
        for (int k = 0; k < 3; ++k)
            app.timerTick(kTickMs);
        QVERIFY(station().isRunning());
        QVERIFY(runMonitorOf(*w).currentStep() > 0);
    }

    void boardAt(int degrees)
    {
        StatusOverride pinned;
        pinned.boardTemp = degrees;
        station().setStatusOverride(pinned);
    }

private slots:
    void init() { startShownWith(named(1, QStringLiteral("Кор4"), 4)); }

    void cleanup() { app.stop(); }

    void overTheLimitShowsAndClears_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("soldering") << Mode::Soldering;
        QTest::newRow("recorder") << Mode::Recorder;
    }

    void overTheLimitShowsAndClears()
    {
        QFETCH(Mode, mode);
        STEP(startRun(mode));
        QVERIFY(!strip()->isVisible());
        QVERIFY(journaled().isEmpty());

        boardAt(275);
        app.timerTick(kTickMs);
        const QStringList lines = alarmPanelOf(*w)->shownLines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(strip()->lines(), lines);
        // "Температура платы выше 260 °C (время процесса 0:04, 18:40:12)"
        const QRegularExpression shape(QRegularExpression::escape(kReason) +
                                       QStringLiteral(" \\(время процесса \\d+:\\d\\d, "
                                                      "\\d\\d:\\d\\d:\\d\\d\\)"));
        QVERIFY2(shape.match(lines.first()).hasMatch(), qPrintable(lines.first()));

        // In red across the top of the chart's canvas, where the run-end banner is not; the
        // chart under it still takes the pointer.
        QVERIFY(strip()->isVisible());
        QVERIFY(canvas()->rect().contains(strip()->geometry()));
        QVERIFY(strip()->geometry().bottom() < canvas()->height() / 3);
        QVERIFY(strip()->width() > canvas()->width() * 9 / 10);
        QVERIFY(strip()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The legend steps down under it: none of its entries is hidden.
        QwtPlotLegendItem* legend = childOf<ChartPanel>(*w)->legend();
        const auto legendTop = [&] { return legend->geometry(canvas()->contentsRect()).top(); };
        QVERIFY2(
            legendTop() > strip()->geometry().bottom(),
            qPrintable(QStringLiteral("%1 %2").arg(legendTop()).arg(strip()->geometry().bottom())));
        const QColor shown = strip()->grab().toImage().pixelColor(3, strip()->height() / 2);
        QVERIFY2(shown.red() > 150 && shown.green() < 90 && shown.blue() < 90,
                 qPrintable(shown.name()));
        QVERIFY(station().isRunning()); // the stop option is off by default
        QVERIFY(logText().contains(QStringLiteral("Аварийный сигнал: ") + lines.first()));

        QVector<JournalAlarm> record = journaled();
        QCOMPARE(record.size(), 1);
        QCOMPARE(record[0].event.kind, AlarmKind::BoardLimit);
        QVERIFY(record[0].event.raised);
        QCOMPARE(record[0].event.reason, kReason);
        QCOMPARE(record[0].event.time, double(runMonitorOf(*w).runTime()));

        // Still over it: nothing new. Back under it: the strip goes, a cleared line stays.
        app.timerTick(kTickMs);
        QCOMPARE(journaled().size(), 1);
        station().clearStatusOverride();
        app.timerTick(kTickMs);
        QVERIFY(!strip()->isVisible());
        QVERIFY(legendTop() < strip()->geometry().bottom()); // back where it was
        QVERIFY(alarmPanelOf(*w)->shownLines().isEmpty());
        QVERIFY(logText().contains(QStringLiteral("Аварийный сигнал снят: ") + kReason));
        record = journaled();
        QCOMPARE(record.size(), 2);
        QCOMPARE(record[1].event.kind, AlarmKind::BoardLimit);
        QVERIFY(!record[1].event.raised);
        QVERIFY(station().isRunning());

        // The journal goes once the run's report is kept: the summary beside the report keeps
        // the alarm, when it rose and when it cleared.
        QSignalSpy kept(childOf<RunKeeper>(*w), &RunKeeper::reportKept);
        station().stopRun();
        for (int k = 0; k < 3 && kept.isEmpty(); ++k)
            app.timerTick(kTickMs);
        QCOMPARE(kept.size(), 1);
        QFile summary(resultsSummaryPath(kept.at(0).at(0).toString()));
        QVERIFY(summary.open(QIODevice::ReadOnly));
        const QByteArray alarmLine = "\r\nAlarm;BoardLimit;" +
                                     QByteArray::number(record[0].event.time, 'f', 1) + ';' +
                                     QByteArray::number(record[1].event.time, 'f', 1) + ";\r\n";
        const QByteArray written = summary.readAll();
        QVERIFY2(written.contains(alarmLine), written.constData());
    }

    void stopOptionSendsTheOperatorsStop_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("soldering") << Mode::Soldering;
        QTest::newRow("recorder") << Mode::Recorder;
    }

    // Set in "Параметры" → "Аварийные сигналы..." (after the port menu) and kept in
    // "Zelvo.ini"; the rise sends the stop once, the bytes the operator's stop sends.
    void stopOptionSendsTheOperatorsStop()
    {
        QFETCH(Mode, mode);
        const QList<QAction*> menu = ui->menu->actions();
        QCOMPARE(menu.first(), ui->com_port->menuAction());
        QAction* edit = menu.value(1); // right after it
        QCOMPARE(edit->text(), QStringLiteral("Аварийные сигналы..."));
        bool answered = false;
        QTimer::singleShot(0, this, [&answered] {
            auto* dialog = qobject_cast<AlarmSettingsDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QVERIFY(!dialog->settings().stopRun);
            dialog->findChild<QCheckBox*>(QStringLiteral("alarmStopRun"))->setChecked(true);
            answered = true;
            dialog->accept();
        });
        STEP(use(edit));
        QVERIFY(answered);
        QVERIFY(alarmPanelOf(*w)->settings().stopRun);
        {
            QSettings settings(SettingsStore::userFilePath(), QSettings::IniFormat);
            QVERIFY(AlarmSettings::read(settings).stopRun);
        }

        STEP(startRun(mode));
        const int before = app.requests(kRunCommand).size();
        boardAt(275);
        app.timerTick(kTickMs);
        QVERIFY(app.settle());
        QVector<QByteArray> sent = app.requests(kRunCommand);
        QCOMPARE(sent.size(), before + 1);
        QCOMPARE(sent.last(), kStopFrame);
        QVERIFY(!station().isRunning());
        QVERIFY(logText().contains(QStringLiteral("Процесс остановлен по аварийному сигналу")));

        // The board stays hot, but the run is over: its alarm goes with it, no second stop.
        for (int k = 0; k < 3; ++k)
            app.timerTick(kTickMs);
        QCOMPARE(app.requests(kRunCommand).size(), before + 1);
        QVERIFY(!strip()->isVisible());
        if (mode == Mode::Soldering) {
            // Told as the operator's stop is told.
            const auto* banner = w->findChild<RunEndBanner*>();
            QVERIFY(banner->isVisible());
            QVERIFY2(banner->text().startsWith(QStringLiteral("Процесс остановлен на шаге 1 из 4")),
                     qPrintable(banner->text()));
            QVERIFY(ui->PlayStop->isEnabled());
            QVERIFY(!ui->PlayStop->isChecked());
        }
    }
};

ZELVO_TEST_MAIN(AlarmJourneyTest)
#include "tst_alarmjourney.moc"
