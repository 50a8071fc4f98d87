// The results panel over whole runs at the simulated station: the live figures while a run
// goes, the judged results at its end (the ones the recorded samples give), the process window
// chosen and edited, the liquidus on the chart, the table in the chart's picture and the summary
// beside a report.
#include "modalanswer.h"
#include "profilebuilders.h"
#include "simprofiles.h"
#include "windowsession.h"

#include "profile/profilefile.h"
#include "record/processwindowdialog.h"
#include "record/reportfile.h"
#include "record/resultspanel.h"
#include "record/resultssummary.h"
#include "testmain.h"
#include "usersettings.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QSettings>
#include <QTableWidget>
#include <qwt_plot_marker.h>

namespace
{

constexpr qint64 kTickMs = 2000; // station time per poll while the run goes on
constexpr int kMaxTicks = 400;

// A lead-free reflow the simulated station heats through in about five minutes: preheat,
// soak, a peak step with the board regulated to 245 °C, then the fan.
ProfileData reflow()
{
    return profileOf({
        makeStep(BottomTemp, 150, 0, BoardTemp, 150, 20, 0, 0, 30),
        makeStep(BottomTemp, 200, 0, BoardTemp, 185, 5, 0, 0, 40),
        makeStep(BottomTemp, 260, 0, BoardTemp, 245, 20, 0, 0, 30),
        makeStep(Off, 0, 0, Off, 0, 0, 1, 0, 60),
    });
}

// What the operator sees in a cell: its text and its background, none when not judged.
struct Cell {
    QString text;
    QColor background;
};

Cell cellOf(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    if (!item)
        return {};
    const QVariant brush = item->data(Qt::BackgroundRole);
    return {item->text(), brush.isValid() ? brush.value<QBrush>().color() : QColor()};
}

QColor colourOf(ResultState state)
{
    return state == ResultState::NotJudged ? QColor() : resultBackground(state);
}

} // namespace

class ResultsPanelTest : public QObject, public WindowSession
{
    Q_OBJECT

    ResultsPanel* panel() const
    {
        ResultsPanel* const results = app.resultsPanel();
        if (!results)
            qFatal("the window has no results panel");
        return results;
    }
    QTableWidget* table() const { return panel()->table(); }

    // The column of the figure whose header starts with `name`; -1 when none.
    int columnOf(const QString& name) const
    {
        for (int k = 0; k < table()->columnCount(); ++k) {
            if (table()->horizontalHeaderItem(k)->text().startsWith(name))
                return k;
        }
        return -1;
    }

    // The figures as the panel's table shows them: one line per column, value row first.
    void compareShown(const QVector<ResultLine>& expected)
    {
        QCOMPARE(table()->columnCount(), expected.size());
        for (int k = 0; k < expected.size(); ++k) {
            const QString name = expected[k].name;
            QCOMPARE(table()->horizontalHeaderItem(k)->text(), name);
            const Cell value = cellOf(table(), 0, k);
            QVERIFY2(value.text == expected[k].value,
                     qPrintable(name + QStringLiteral(": ") + value.text));
            QVERIFY2(value.background == colourOf(expected[k].state), qPrintable(name));
            QCOMPARE(cellOf(table(), 1, k).text, expected[k].window);
        }
    }

    // "Открыть профиль" in the editor, a check-code question answered.
    void openProfile(const QString& path)
    {
        if (!ui->Open->isEnabled())
            STEP(use(ui->redaktor));
        auto boxes = answerMessageBoxes(QMessageBox::Ok);
        STEP(useWithFile(ui->Open, path));
        boxes->stop();
        QCOMPARE(profileEditor()->profileFilePath(), path);
    }

    void chooseInDropDown(ProcessPreset preset)
    {
        QComboBox* box = panel()->presetBox();
        const int index = box->findData(int(preset));
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        emit box->activated(index); // as the operator's pick in the list
    }

    // Soldering mode, the reflow chosen in the station's list and started.
    void startReflow()
    {
        STEP(use(ui->paika));
        QTableWidget* list = ui->tableProf;
        const int row = stationRowOf(QStringLiteral("BGA1"));
        QVERIFY(row > 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 1)).center());
        QVERIFY(app.settle());
        STEP(use(ui->PlayStop));
    }

    // Ticks until the station is idle and the window has polled it so.
    void untilRunEnded()
    {
        for (int k = 0; k < kMaxTicks && station().isRunning(); ++k)
            app.timerTick(kTickMs);
        QVERIFY(!station().isRunning());
        app.timerTick(kTickMs);
        app.timerTick(kTickMs);
    }

    RunResults recordedResults(const ProcessWindow& window) const
    {
        return computeRunResults(runPoints(recordingOf(*w)->live()), window.options(5.0));
    }

    QString keptReport() const
    {
        const QDir folder(documents(QStringLiteral("Отчеты")));
        // The summary beside it is no "*.csv".
        const QStringList reports =
            folder.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
        return reports.size() == 1 ? folder.filePath(reports.first()) : QString();
    }

private slots:
    void init()
    {
        QVERIFY2(start(), qPrintable(app.errorString()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        station().setStoredProfiles({stationProfileOf(1, QStringLiteral("BGA1"), reflow())});
        station().setListState(1);
        app.timerTick();
        app.timerTick();
        QVERIFY(stationRowOf(QStringLiteral("BGA1")) > 0);
    }

    void cleanup() { app.stop(); }

    // While the run goes the figures so far show uncoloured; at its end they are the results
    // of the recorded samples, judged, and the kept report has its summary beside it.
    void aRunIsJudgedAtItsEnd()
    {
        QCOMPARE(panel()->preset(), ProcessPreset::Sac305);
        STEP(startReflow());
        const RecordBuffers& live = recordingOf(*w)->live();
        for (int k = 0; k < kMaxTicks && live.boardTemp[live.reportRowCount] < 220; ++k)
            app.timerTick(kTickMs);
        QVERIFY(station().isRunning());
        double peakSoFar = 0;
        for (int i = 1; i <= live.reportRowCount; ++i)
            peakSoFar = qMax(peakSoFar, live.boardTemp[i]);
        const int peak = columnOf(QStringLiteral("Пик"));
        QTRY_COMPARE(cellOf(table(), 0, peak).text, QStringLiteral("%1 °C").arg(peakSoFar));
        QCOMPARE(table()->verticalHeaderItem(0)->text(), QStringLiteral("Сейчас"));
        QVERIFY(!cellOf(table(), 0, peak).background.isValid());
        QVERIFY(cellOf(table(), 0, columnOf(QStringLiteral("Выше 217 °C"))).text !=
                QStringLiteral("0 с"));

        STEP(untilRunEnded());
        QCOMPARE(table()->verticalHeaderItem(0)->text(), QStringLiteral("Процесс"));
        const ProcessWindow sac = ProcessWindow::preset(ProcessPreset::Sac305);
        const RunResults results = recordedResults(sac);
        QVERIFY(results.peak >= 235 && results.peak <= 250); // the station held the board at 245
        QVERIFY(results.aboveLiquidus > 0);
        STEP(compareShown(resultLines(results, sac, 5.0, true)));
        QCOMPARE(cellOf(table(), 0, peak).background, resultBackground(ResultState::Inside));

        const QString report = keptReport();
        QVERIFY(!report.isEmpty());
        QFile summary(resultsSummaryPath(report));
        QVERIFY(summary.open(QIODevice::ReadOnly));
        QCOMPARE(summary.readAll(), resultsSummaryBytes(results, sac, ProcessPreset::Sac305, 5.0));

        // Another paste judges the shown run at once, and its liquidus is drawn.
        STEP(chooseInDropDown(ProcessPreset::Sn63Pb37));
        const ProcessWindow snpb = ProcessWindow::preset(ProcessPreset::Sn63Pb37);
        STEP(compareShown(resultLines(recordedResults(snpb), snpb, 5.0, true)));
        QCOMPARE(cellOf(table(), 0, peak).background, resultBackground(ResultState::Outside));
        QCOMPARE(panel()->liquidusMarker()->yValue(), 183.0);
        QCOMPARE(panel()->liquidusMarker()->label().text(), QStringLiteral("Ликвидус 183 °C"));
        QVERIFY(panel()->liquidusMarker()->plot() == ui->myPlot);
        QSettings ini(SettingsStore::userFilePath(), QSettings::IniFormat);
        QCOMPARE(readChosenPreset(ini), ProcessPreset::Sn63Pb37);
    }

    // The chart's picture carries the table with the figures the panel shows.
    void thePictureHoldsTheTable()
    {
        STEP(startReflow());
        STEP(untilRunEnded());
        const QString path = documents(QStringLiteral("run.svg"));
        auto dialog = answerNextFileDialog(path);
        w->findChild<QAction*>(QStringLiteral("saveChartImage"))->trigger();
        QVERIFY2(dialog->wait() && dialog->answered, qPrintable(dialog->error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The text as drawn: SVG splits a line into runs of one script each.
        QString svg;
        QRegularExpressionMatchIterator runs = QRegularExpression(QStringLiteral(">([^<]*)</text>"))
                                                   .globalMatch(QString::fromUtf8(file.readAll()));
        while (runs.hasNext())
            svg += runs.next().captured(1);
        QVERIFY(svg.contains(QStringLiteral("Окно процесса: SAC305")));
        for (const ResultLine& line : panel()->lines()) {
            QVERIFY2(svg.contains(line.name + line.value.toHtmlEscaped()),
                     qPrintable(line.name + line.value));
        }
        QVERIFY(svg.contains(QStringLiteral("Ликвидус 217 °C")));
    }

    // The operator's save writes the summary beside the report; a summary that cannot be
    // written leaves the report saved and is said once.
    void aSavedReportHasItsSummary_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("written") << false;
        QTest::newRow("its place taken by a folder") << true;
    }

    void aSavedReportHasItsSummary()
    {
        QFETCH(bool, blocked);
        STEP(startReflow());
        STEP(untilRunEnded());
        const QString report = documents(QStringLiteral("mine.csv"));
        const QString summary = resultsSummaryPath(report);
        QCOMPARE(QFileInfo(summary).fileName(), QStringLiteral("mine.results.txt"));
        if (blocked)
            QVERIFY(QDir().mkpath(summary));
        QSignalSpy said(panel(), &ResultsPanel::statusMessage);
        STEP(useWithFile(ui->SaveAS_graph, report));
        QVERIFY(QFileInfo(report).isFile());
        if (blocked) {
            QCOMPARE(said.count(), 1);
            QVERIFY(w->statusBar()->currentMessage().startsWith(
                QStringLiteral("Сводка результатов не записана: mine.results.txt")));
            return;
        }
        QCOMPARE(said.count(), 0);
        QFile file(summary);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ProcessWindow sac = ProcessWindow::preset(ProcessPreset::Sac305);
        QCOMPARE(file.readAll(),
                 resultsSummaryBytes(recordedResults(sac), sac, ProcessPreset::Sac305, 5.0));
    }

    // An opened report and a reference beside it are judged, each in its row.
    void anOpenedReportAndAReference()
    {
        STEP(startReflow());
        STEP(untilRunEnded());
        const QString report = keptReport();
        QVERIFY(!report.isEmpty());
        app.makeWindow(); // a new start: nothing shown
        w = app.w.get();
        ui = app.ui.get();
        w->show();
        QCOMPARE(cellOf(table(), 0, 0).text, QStringLiteral("—"));

        STEP(useWithFile(ui->Open_graph, report));
        QCOMPARE(table()->verticalHeaderItem(0)->text(), QStringLiteral("Отчет"));
        const RunRecording* recording = recordingOf(*w);
        QVERIFY(recording->hasOpened());
        const ProcessWindow sac = ProcessWindow::preset(ProcessPreset::Sac305);
        const RunResults opened = computeRunResults(
            runPoints(recording->openedRows(), recording->openedCount()), sac.options(5.0));
        QVERIFY(opened.peak > 0);
        STEP(compareShown(resultLines(opened, sac, 5.0, true)));
        QCOMPARE(table()->rowCount(), 2);
        const int peak = columnOf(QStringLiteral("Пик"));

        auto dialog = answerNextFileDialog(report);
        w->findChild<QAction*>(QStringLiteral("openReference"))->trigger();
        QVERIFY2(dialog->wait() && dialog->answered, qPrintable(dialog->error));
        QCOMPARE(table()->rowCount(), 3);
        QCOMPARE(table()->verticalHeaderItem(2)->text(), QStringLiteral("Эталон"));
        QCOMPARE(cellOf(table(), 2, peak).text, cellOf(table(), 0, peak).text);
        QCOMPARE(cellOf(table(), 2, peak).background, cellOf(table(), 0, peak).background);
    }

    // The window picked while the editor holds a profile file is named beside that file, and
    // comes back when the file is opened again, whatever was chosen since.
    void aProfileFileNamesItsWindow()
    {
        const QString prf = documents(QStringLiteral("pb.prf"));
        QVERIFY(ProfileFile::write(prf, QStringLiteral("pb"), reflow(), 0));
        STEP(openProfile(prf));
        STEP(chooseInDropDown(ProcessPreset::Sn63Pb37));
        QCOMPARE(readProfilePreset(prf), ProcessPreset::Sn63Pb37);
        {
            QSettings ini(SettingsStore::userFilePath(), QSettings::IniFormat);
            writeChosenPreset(ini, ProcessPreset::Sac305);
        }

        app.makeWindow();
        w = app.w.get();
        ui = app.ui.get();
        QCOMPARE(panel()->preset(), ProcessPreset::Sac305);
        STEP(openProfile(prf));
        QCOMPARE(panel()->preset(), ProcessPreset::Sn63Pb37);
        QCOMPARE(panel()->presetBox()->currentText(), QStringLiteral("Sn63Pb37"));
        QCOMPARE(panel()->liquidusMarker()->yValue(), 183.0);
    }

    // The operator's own window, edited in its dialog: remembered, chosen, drawn and judged.
    void theOwnWindowIsEditedAndRemembered()
    {
        auto edit = modal_detail::answerNext<ProcessWindowDialog>(
            [](ProcessWindowDialog* dialog, ModalAnswer& r) {
                const QList<QDoubleSpinBox*> boxes = dialog->findChildren<QDoubleSpinBox*>();
                boxes.first()->setValue(227); // the liquidus, first in the dialog
                r.answered = true;
                dialog->accept();
            },
            10000);
        w->findChild<QPushButton*>(QStringLiteral("editProcessWindow"))->click();
        QVERIFY2(edit->wait() && edit->answered, qPrintable(edit->error));
        QCOMPARE(panel()->preset(), ProcessPreset::Custom);
        QCOMPARE(panel()->presetBox()->currentText(), QStringLiteral("Свое окно"));
        QCOMPARE(panel()->liquidusMarker()->yValue(), 227.0);
        QVERIFY(columnOf(QStringLiteral("Выше 227 °C")) >= 0);
        QSettings ini(SettingsStore::userFilePath(), QSettings::IniFormat);
        bool ok = false;
        ProcessWindow expected = ProcessWindow::preset(ProcessPreset::Sac305);
        expected.liquidus = 227;
        QVERIFY(sameWindow(ProcessWindow::readCustom(ini, &ok), expected));
        QVERIFY(ok);

        // A new start comes back with it.
        app.makeWindow();
        w = app.w.get();
        QCOMPARE(panel()->preset(), ProcessPreset::Custom);
        QCOMPARE(panel()->liquidusMarker()->yValue(), 227.0);
    }
};

ZELVO_TEST_MAIN(ResultsPanelTest)
#include "tst_resultspanel.moc"
