// What the chart offers beyond its curves: zoom and pan, the legend, a reference run drawn
// behind the live one, the chart saved as a picture, and the profile overlay following the
// step table while the operator edits.
#include "chartpanel.h"

#include "common/settingskeys.h"
#include "profile/profile.h"
#include "record/chartexport.h"
#include "record/chartimage.h"
#include "record/chartstyle.h"
#include "record/charttools.h"
#include "record/keptreportnote.h"
#include "record/overlay.h"
#include "record/reportfile.h"
#include "record/resultssummary.h"
#include "record/runrecording.h"
#include "record/trackerpicker.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_legenditem.h>
#include <qwt_plot_panner.h>
#include <qwt_text.h>
#include <vector>

namespace
{

QwtText smallText(const QString& text)
{
    QwtText t(text);
    QFont font = t.font();
    font.setPointSize(8);
    t.setFont(font);
    return t;
}

// Light, dashed versions of the live colours, so a reference never reads as the live run.
QPen referencePen(const QColor& color)
{
    QPen pen(QBrush(color, Qt::SolidPattern), 2, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin);
    return pen;
}

// Z order: the reference lies under the grid and every other item.
constexpr double kReferenceZ = 5.0;
// About this many average characters of a reference's file name fit its legend entry.
constexpr int kReferenceNameChars = 18;

void warn(const QString& text)
{
    QMessageBox::warning(nullptr, ChartPanel::tr("Предупреждение"), text, QMessageBox::Ok);
}

void cannotOpenReport()
{
    warn(ChartPanel::tr("Невозможно открыть отчет"));
}

QString refusalText()
{
    return ChartPanel::tr("Файл не является отчетом: %1")
        .arg(ChartPanel::tr("в нем нет строки заголовка %1")
                 .arg(QString::fromUtf8(Report::kHeaderLine)));
}

// An earlier version wrote each report's results summary as "<report>.results.csv", where the
// report dialogs list it; its first line tells it from a report whatever it is called.
bool isSummaryFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isResultsSummary(file);
}

} // namespace

ChartPanel::ChartPanel(const ChartPanelWidgets& widgets, Profile* profile, RunRecording* recording,
                       ChartPanelHooks hooks, QObject* parent)
    : QObject(parent), ui(widgets), profile(profile), recording(recording), hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("chartPanel"));
    setupChart();
    setupChartActions();
}

ChartPanel::~ChartPanel() = default;

// The live curves start attached but hidden (see showLiveCurve); nothing is drawn until they
// are given points.
void ChartPanel::setupChart()
{
    QwtPlot* plot = ui.plot;

    auto* picker = new TrackerPicker(QwtPlot::xBottom, QwtPlot::yLeft, QwtPicker::CrossRubberBand,
                                     QwtPicker::AlwaysOn, plot->canvas());
    picker->setStateMachine(new QwtPickerDragPointMachine);
    plotPicker = picker;

    plotGrid = new QwtPlotGrid;
    plotGrid->enableXMin(true);
    plotGrid->enableYMin(true);
    plotGrid->setMajorPen(chartPen(Qt::black, 0, Qt::DotLine));
    plotGrid->setMinorPen(chartPen(Qt::gray, 0, Qt::DotLine));
    plotGrid->attach(plot);

    plot->setAxisScale(QwtPlot::xBottom, 0, 120);
    plot->setAxisScale(QwtPlot::yLeft, 0, 500);

    liveBoard = new QwtPlotCurve;
    liveBoard->setPen(chartPen(Qt::black, 2));
    liveBottom = new QwtPlotCurve;
    liveBottom->setPen(chartPen(Qt::magenta, 2));
    for (QwtPlotCurve* curve : {liveBoard, liveBottom}) {
        curve->setVisible(false);
        curve->attach(plot);
    }

    setupChartTools();
}

void ChartPanel::setupChartTools()
{
    QwtPlot* plot = ui.plot;
    QWidget* canvas = plot->canvas();
    keptNote = new KeptReportNote(canvas);

    // The left button alone reads values (the picker); Shift with the left button zooms into a
    // rectangle, the right button steps back, Home or a double click returns to the base. The
    // picker's read-out stays the only tracker text.
    chartZoomer = new ChartZoomer(QwtPlot::xBottom, QwtPlot::yLeft, canvas);
    chartZoomer->setTrackerMode(QwtPicker::AlwaysOff);
    chartZoomer->setRubberBand(QwtPicker::RectRubberBand);
    chartZoomer->setMousePattern(QwtEventPattern::MouseSelect1, Qt::LeftButton, Qt::ShiftModifier);
    chartZoomer->setKeyPattern(QwtEventPattern::KeyHome, Qt::Key_Home);
    chartZoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton,
                                 Qt::ControlModifier);
    chartZoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
    chartZoomer->setMousePattern(QwtEventPattern::MouseSelect6, Qt::RightButton, Qt::ShiftModifier);
    canvas->setFocusPolicy(Qt::ClickFocus); // Home reaches the zoomer once the chart is clicked

    // Two panners: the middle button, and Ctrl with the left button.
    for (auto button : {std::make_pair(Qt::MiddleButton, Qt::NoModifier),
                        std::make_pair(Qt::LeftButton, Qt::ControlModifier)}) {
        auto* panner = new QwtPlotPanner(canvas);
        panner->setMouseButton(button.first, button.second);
        panner->setAxisEnabled(QwtPlot::yRight, false);
        panner->setAxisEnabled(QwtPlot::xTop, false);
    }

    auto* magnifier = new ChartMagnifier(canvas);
    magnifier->setMouseButton(Qt::NoButton); // the right button belongs to the zoomer
    magnifier->setKeyFactor(1.0);            // and so do the keys
    magnifier->setWheelFactor(1.0 / 0.9);    // wheel away from the operator zooms in
    magnifier->setAxisEnabled(QwtPlot::yRight, false);
    magnifier->setAxisEnabled(QwtPlot::xTop, false);

    plot->setAxisTitle(QwtPlot::yLeft, smallText(QStringLiteral("°C")));
    titleTimeAxis();

    // The legend lies on the canvas, top left where a run starts cold, so the chart keeps its
    // size. The live curves, the step segments and the report's segments keep their empty
    // titles and stay out of it (before it is attached, or Qwt lists them); one entry stands
    // for each kind.
    for (QwtPlotCurve* curve : {liveBoard, liveBottom})
        curve->setItemAttribute(QwtPlotItem::Legend, false);
    chartLegend = new ChartLegend;
    chartLegend->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    chartLegend->setMaxColumns(1);
    QFont legendFont = chartLegend->font();
    legendFont.setPointSize(7);
    chartLegend->setFont(legendFont);
    chartLegend->setBackgroundMode(QwtPlotLegendItem::LegendBackground);
    chartLegend->setBackgroundBrush(QColor(255, 255, 255, 200));
    chartLegend->setBorderPen(QPen(Qt::gray));
    chartLegend->setBorderRadius(3);
    chartLegend->setMargin(2);
    chartLegend->setItemMargin(0);
    chartLegend->setSpacing(4);
    chartLegend->setZ(100);
    chartLegend->attach(plot);
    legendTips = new LegendTips(chartLegend, canvas);

    for (QwtPlotCurve** curves :
         {profileBottomCurves, profileBoardCurves, reportBoardCurves, reportBottomCurves}) {
        for (int i = 0; i < kOverlaySteps; ++i) {
            curves[i] = new QwtPlotCurve;
            curves[i]->setItemAttribute(QwtPlotItem::Legend, false);
            curves[i]->attach(plot);
        }
    }
    const QPen pens[] = {chartPen(Qt::black, 2), chartPen(Qt::magenta, 2), chartPen(Qt::red, 3),
                         chartPen(Qt::blue, 3)};
    for (int k = 0; k < kLegendEntries; ++k) {
        legendEntries[k] = new LegendEntry(tr(kLegendTitles[k]), pens[k]);
        legendEntries[k]->attach(plot);
    }

    referenceBoard = new QwtPlotCurve;
    referenceBoard->setPen(referencePen(QColor(140, 140, 140)));
    referenceBottom = new QwtPlotCurve;
    referenceBottom->setPen(referencePen(QColor(255, 140, 255)));
    for (QwtPlotCurve* curve : {referenceBoard, referenceBottom}) {
        curve->setZ(kReferenceZ);
        curve->setLegendAttribute(QwtPlotCurve::LegendShowLine, true);
        curve->setLegendIconSize(QSize(24, 8));
        // Hidden items keep a legend entry in Qwt: the reference has one only while shown.
        curve->setItemAttribute(QwtPlotItem::Legend, false);
        curve->setVisible(false);
        curve->attach(plot); // attached from the start so the plot owns and deletes it
    }
    // The zoomer took the view at its creation as its base; from here on showChartView keeps it.
}

void ChartPanel::showChartView(double xMax, ChartView how)
{
    chartXMax = xMax;
    double end = xMax;
    if (!referencePath.isEmpty())
        end = qMax(end, referenceXMax);
    const QRectF full(0, 0, end, 500);
    if (how == ChartView::KeepZoom) {
        chartZoomer->setFullView(full);
    } else {
        QwtPlot* plot = ui.plot;
        plot->setAxisScale(QwtPlot::xBottom, 0, end);
        plot->setAxisScale(QwtPlot::yLeft, 0, 500);
        plot->replot();
        chartZoomer->setZoomBase(false);
    }
    updateChartActions();
}

void ChartPanel::titleTimeAxis()
{
    ui.plot->setAxisTitle(QwtPlot::xBottom, smallText(tr("с", "time axis: seconds")));
}

void ChartPanel::retranslate()
{
    titleTimeAxis();
    for (int k = 0; k < kLegendEntries; ++k)
        legendEntries[k]->setTitle(tr(kLegendTitles[k]));
    if (!referencePath.isEmpty())
        titleReference(referencePath);
    nameChartActions();
    ui.plot->replot();
}

void ChartPanel::nameChartActions()
{
    saveChartImageAction->setText(tr("Сохранить график как изображение..."));
    openReferenceAction->setText(tr("Открыть эталонный отчет..."));
    removeReferenceAction->setText(tr("Убрать эталон"));
    recentMenu->setTitle(tr("Последние отчеты"));
}

void ChartPanel::setupChartActions()
{
    // Children of the window, where the form's own actions are.
    QObject* window = parent();
    saveChartImageAction = new QAction(window);
    saveChartImageAction->setObjectName(QStringLiteral("saveChartImage"));
    openReferenceAction = new QAction(window);
    openReferenceAction->setObjectName(QStringLiteral("openReference"));
    removeReferenceAction = new QAction(window);
    removeReferenceAction->setObjectName(QStringLiteral("removeReference"));
    removeReferenceAction->setEnabled(false);
    recentMenu = new QMenu(ui.fileMenu);
    recentMenu->setObjectName(QStringLiteral("recentReports"));
    nameChartActions();

    // After "Сохранить отчет  как...", the reference in a group of its own before "Выход".
    QMenu* file = ui.fileMenu;
    QAction* exitSeparator = nullptr;
    const QList<QAction*> entries = file->actions();
    const int saveAt = entries.indexOf(ui.saveReportAs);
    if (saveAt >= 0 && saveAt + 1 < entries.size())
        exitSeparator = entries.at(saveAt + 1);
    file->insertAction(exitSeparator, saveChartImageAction);
    file->insertMenu(exitSeparator, recentMenu);
    file->insertSeparator(exitSeparator);
    file->insertAction(exitSeparator, openReferenceAction);
    file->insertAction(exitSeparator, removeReferenceAction);

    connect(saveChartImageAction, &QAction::triggered, this, &ChartPanel::saveChartImage);
    connect(openReferenceAction, &QAction::triggered, this, &ChartPanel::openReference);
    connect(removeReferenceAction, &QAction::triggered, this, &ChartPanel::removeReference);
    connect(file, &QMenu::aboutToShow, this, &ChartPanel::updateChartActions);

    // The overlay follows what the operator does in the step table: a mode choice, a value
    // typed, stepped or wheeled, a row added or removed. Changes the program makes to the table
    // (new profile, file, station) are not followed; those draw or clear the chart themselves.
    // The window's only timer of its own is the poll timer; this one belongs to the watch.
    tableInput = new OperatorInputWatch(this);
    followTimer = new QTimer(tableInput);
    followTimer->setSingleShot(true);
    followTimer->setInterval(0);
    connect(followTimer, &QTimer::timeout, this, &ChartPanel::followStepTable);
    QTableWidget* table = ui.stepTable;
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        for (int column = StepCol::BottomMode; column < StepCol::Count; ++column) {
            QWidget* cell = table->cellWidget(row, column);
            if (auto* box = qobject_cast<QComboBox*>(cell)) {
                connect(box, QOverload<int>::of(&QComboBox::activated), followTimer,
                        QOverload<>::of(&QTimer::start));
            } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(cell)) {
                tableInput->watch(spin);
                connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] {
                    if (tableInput->active())
                        followTimer->start();
                });
            }
        }
    }
    connect(ui.addRowButton, &QPushButton::clicked, followTimer, QOverload<>::of(&QTimer::start));
    connect(ui.removeRowButton, &QPushButton::clicked, followTimer,
            QOverload<>::of(&QTimer::start));
    fillRecentMenu();
    updateChartActions();
}

// The report's setpoints follow the profile at the same moments the overlay is drawn.
void ChartPanel::graphProf()
{
    recording->live().takeSetpoints(*profile, hooks.position().activeStep);
    drawProfileOverlay();
}

void ChartPanel::drawProfileOverlay()
{
    const OverlayPosition at = hooks.position();
    drawOverlay(
        computeOverlay(*profile, at.activeStep, at.runTime, at.stepElapsed, segStart, segEnd));
}

void ChartPanel::drawOverlay(const OverlayPlan& plan)
{
    for (int i = plan.firstCleared; i < kOverlaySteps; ++i) {
        for (QwtPlotCurve* curve : {profileBottomCurves[i], profileBoardCurves[i]})
            curve->setSamples(QVector<QPointF>());
    }

    auto draw = [](QwtPlotCurve* curve, const OverlaySegment& segment, Qt::GlobalColor color) {
        if (!segment.drawn)
            return;
        const double xs[2] = {segment.x0, segment.x1};
        const double ys[2] = {segment.value, segment.value};
        curve->setPen(chartPen(color, 3));
        curve->setSamples(xs, ys, 2);
    };
    for (int j = plan.firstCleared; j < kOverlaySteps; ++j) {
        draw(profileBottomCurves[j], plan.bottom[j], Qt::blue);
        draw(profileBoardCurves[j], plan.board[j], Qt::red);
    }

    showChartView(plan.axisMax, ChartView::KeepZoom);
    ui.plot->replot();
}

void ChartPanel::clearOverlayCurves()
{
    const QVector<double> none;
    for (int i = 0; i < kOverlaySteps; ++i) {
        profileBottomCurves[i]->setSamples(none, none);
        profileBoardCurves[i]->setSamples(none, none);
        reportBoardCurves[i]->setSamples(none, none);
        reportBottomCurves[i]->setSamples(none, none);
    }
}

// Draws the profile as the table shows it, without touching the setpoints a report is written
// with; nothing goes to the station.
void ChartPanel::followStepTable()
{
    if (!hooks.followsStepTable())
        return;
    double starts[kOverlaySteps] = {};
    double ends[kOverlaySteps] = {};
    const OverlayPosition at = hooks.position();
    drawOverlay(computeOverlay(*profile, at.activeStep, at.runTime, at.stepElapsed, starts, ends));
}

void ChartPanel::appendSample(const StatusReply& status)
{
    const int n = recording->append(status);
    const RecordBuffers& record = recording->live();
    liveBoard->setSamples(&record.timeSec[1], &record.boardTemp[1], n);
    liveBottom->setSamples(&record.timeSec[1], &record.bottomTemp[1], n);
    showLiveCurve(liveBoard, ui.plot);
    showLiveCurve(liveBottom, ui.plot);

    if (recording->fullToReport()) {
        const QString text = tr("Запись заполнена (%1 отсчетов): новые отсчеты "
                                "заменяют последний")
                                 .arg(kMaxSample);
        emit logLine(text);
        emit statusMessage(text);
    }
}

void ChartPanel::clearCurves()
{
    recording->clearTemperatures();
    const RecordBuffers& record = recording->live();
    liveBoard->setSamples(&record.timeSec[1], &record.boardTemp[1], kMaxSample);
    liveBottom->setSamples(&record.timeSec[1], &record.bottomTemp[1], kMaxSample);
}

void ChartPanel::discardRecording()
{
    recording->clear();
    liveBoard->setSamples(QVector<QPointF>());
    liveBottom->setSamples(QVector<QPointF>());
    ui.plot->replot();
}

int ChartPanel::reportStep() const
{
    return ui.reportStepCombo->currentText().toInt();
}

bool ChartPanel::chartShowsSomething() const
{
    for (const QwtPlotItem* item : ui.plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto* curve = static_cast<const QwtPlotCurve*>(item);
        if (!curve->isVisible() || curve->dataSize() == 0)
            continue;
        // Cleared live curves hold zeros only: a dot at the origin is no chart.
        const QRectF bounds = curve->boundingRect();
        if (bounds.topLeft() != QPointF(0, 0) || bounds.bottomRight() != QPointF(0, 0))
            return true;
    }
    return false;
}

void ChartPanel::updateChartActions()
{
    if (saveChartImageAction)
        saveChartImageAction->setEnabled(chartShowsSomething());
    if (removeReferenceAction)
        removeReferenceAction->setEnabled(!referencePath.isEmpty());
    // A recent report opens as "Открыть отчет" does, so only when that may be chosen.
    if (recentMenu)
        recentMenu->setEnabled(!recent.isEmpty() && (!ui.openReport || ui.openReport->isEnabled()));
}

void ChartPanel::setRecentReports(const QStringList& paths)
{
    recent.clear();
    for (const QString& path : paths) {
        if (!path.isEmpty() && !recent.contains(path) && recent.size() < kRecentReports)
            recent << path;
    }
    fillRecentMenu();
    updateChartActions();
}

void ChartPanel::noteRecentReport(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentReports)
        recent.removeLast();
    fillRecentMenu();
    updateChartActions();
    emit recentReportsChanged();
}

void ChartPanel::showKeptReport(const QString& path, const QString& text)
{
    noteRecentReport(path);
    keptNote->showKept(text, path);
}

QwtPlotLegendItem* ChartPanel::legend() const
{
    return chartLegend;
}

void ChartPanel::dropLegend(int pixels)
{
    if (chartLegend->dropped() == pixels)
        return;
    chartLegend->setDrop(pixels);
    ui.plot->replot();
}

void ChartPanel::hideKeptReport()
{
    keptNote->hide();
}

void ChartPanel::fillRecentMenu()
{
    recentMenu->clear();
    for (const QString& path : recent) {
        QAction* entry = recentMenu->addAction(QFileInfo(path).fileName());
        entry->setToolTip(QDir::toNativeSeparators(path));
        entry->setStatusTip(QDir::toNativeSeparators(path));
        connect(entry, &QAction::triggered, this, [this, path] { openReportFile(path); });
    }
}

void ChartPanel::saveChartImage()
{
    updateChartActions();
    if (!saveChartImageAction->isEnabled())
        return;
    const QString folder = RunRecording::reportsFolder();
    const QDateTime runStartedAt = recording->runStartedAt();
    const QDateTime start = runStartedAt.isValid() ? runStartedAt : QDateTime::currentDateTime();
    const QString suggestion =
        QDir(folder).filePath(chartImageName(ui.profileNameEdit->text(), start));
    const QString path =
        hooks.askSaveFileName(tr("Сохранить график как изображение"), suggestion,
                              tr("Изображение PNG (*.png);;Изображение SVG (*.svg);;"
                                 "Документ PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (chartImageFormat(path) == ChartImageFormat::Unknown) {
        warn(tr("Формат изображения задается расширением файла: .png, .svg или "
                ".pdf"));
        return;
    }
    QString name = ui.profileNameEdit->text();
    if (name.trimmed().isEmpty() && !recording->openedReportPath().isEmpty())
        name = QFileInfo(recording->openedReportPath()).completeBaseName();
    const ChartImageTable table = hooks.resultsTable ? hooks.resultsTable() : ChartImageTable();
    if (!writeChartImage(ui.plot, path, chartTitleLine(name, runStartedAt), table))
        warn(tr("Невозможно сохранить изображение графика"));
}

void ChartPanel::openReference()
{
    const QString folder = RunRecording::reportsFolder();
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Открыть эталонный отчет"),
                                                      folder, QStringLiteral("(*.csv)"));
    if (!path.isEmpty())
        loadReference(path);
}

// Read with the report reader into rows of its own: the recording, the profile, the report
// paths and the setpoints stay as they are.
bool ChartPanel::loadReference(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(tr("Невозможно открыть отчет"));
        return false;
    }
    std::vector<ReportRow> rows(kReportRows);
    const ReportReadResult read = readReport(file, rows.data(), kReportRows);
    file.close();
    if (!read.headerFound && isSummaryFile(path)) {
        const QString report = reportBesideSummary(path);
        if (report.isEmpty() || !loadReference(report))
            return false;
        tellSummaryStoodIn(path, report);
        return true;
    }
    if (!read.headerFound || read.rowCount == 0) {
        warn(tr("Файл %1 не является отчетом: в нем нет строки заголовка %2 и строк с данными")
                 .arg(QFileInfo(path).fileName(), QString::fromUtf8(Report::kHeaderLine)));
        return false;
    }

    QVector<QPointF> board;
    QVector<QPointF> bottom;
    board.reserve(read.rowCount);
    bottom.reserve(read.rowCount);
    for (int j = 1; j <= read.rowCount; ++j) {
        board.append(QPointF(rows[j].time, rows[j].boardTemp));
        bottom.append(QPointF(rows[j].time, rows[j].bottomTemp));
    }
    // A long file name is shortened in the middle, keeping its start and its date-like end; the
    // entry's tool tip has it whole.
    titleReference(path);
    double end = 0;
    for (const QPointF& point : board)
        end = qMax(end, point.x());
    referenceXMax = end;
    referenceBoard->setSamples(board);
    referenceBottom->setSamples(bottom);
    for (QwtPlotCurve* curve : {referenceBoard, referenceBottom}) {
        curve->setItemAttribute(QwtPlotItem::Legend, true);
        curve->setVisible(true);
    }
    referencePath = path;
    showChartView(chartXMax, ChartView::KeepZoom);
    ui.plot->replot();
    emit referenceChanged();
    return true;
}

QString ChartPanel::reportBesideSummary(const QString& summaryPath)
{
    const QString name = QFileInfo(summaryPath).fileName();
    const QString report = reportOfResultsSummary(summaryPath);
    if (report.isEmpty()) {
        warn(tr("Файл %1 — сводка результатов процесса, а не отчет.").arg(name));
        return QString();
    }
    if (!QFileInfo(report).isFile()) {
        warn(tr("Файл %1 — сводка результатов процесса, а не отчет. Ее отчет %2 не найден.")
                 .arg(name, QFileInfo(report).fileName()));
        return QString();
    }
    return report;
}

void ChartPanel::tellSummaryStoodIn(const QString& summaryPath, const QString& reportPath)
{
    const QString text =
        tr("Файл %1 — сводка результатов процесса; открыт ее отчет %2")
            .arg(QFileInfo(summaryPath).fileName(), QFileInfo(reportPath).fileName());
    emit logLine(text);
    emit statusMessage(text);
}

void ChartPanel::titleReference(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QFontMetrics metrics(chartLegend->font());
    const QString shown =
        metrics.elidedText(name, Qt::ElideMiddle, kReferenceNameChars * metrics.averageCharWidth());
    const QString boardTitle = tr("Эталон %1: Tп");
    const QString bottomTitle = tr("Эталон %1: Тн");
    referenceBoard->setTitle(boardTitle.arg(shown));
    referenceBottom->setTitle(bottomTitle.arg(shown));
    legendTips->setFullTitle(referenceBoard, boardTitle.arg(name));
    legendTips->setFullTitle(referenceBottom, bottomTitle.arg(name));
}

void ChartPanel::removeReference()
{
    for (QwtPlotCurve* curve : {referenceBoard, referenceBottom}) {
        curve->setVisible(false);
        curve->setItemAttribute(QwtPlotItem::Legend, false);
        ui.plot->updateLegend(curve); // Qwt drops the entry only when told
        curve->setSamples(QVector<QPointF>());
    }
    referencePath.clear();
    referenceXMax = 0;
    showChartView(chartXMax, ChartView::KeepZoom);
    ui.plot->replot();
    emit referenceChanged();
}

// Written through a temporary file that replaces the old one only when complete, so a failed
// write never leaves a cut or empty report in place of a good one.
bool ChartPanel::writeReport(const QString& path)
{
    FileSave::Error error;
    if (!recording->writeReport(path, reportStep(), ui.profileNameEdit->text(), &error)) {
        // The run stays unsaved, so the exit and mode questions still ask.
        if (error.notOpened)
            cannotOpenReport();
        else
            warn(error.text());
        return false;
    }
    hooks.confirmDone(tr("Отчет сохранен в файл %1").arg(QFileInfo(path).fileName()));
    noteRecentReport(path);
    emit reportWritten(path);
    return true;
}

void ChartPanel::saveReport()
{
    const QString opened = recording->openedReportPath();
    if (opened.isEmpty())
        saveReportAs();
    else
        writeReport(opened);
}

void ChartPanel::saveReportAs()
{
    // A name of its own for each run: the profile and when the run began (now, for a run not
    // followed from its start).
    const QString folder = hooks.reportDialogFolder();
    const QDateTime runStartedAt = recording->runStartedAt();
    const QDateTime start = runStartedAt.isValid() ? runStartedAt : QDateTime::currentDateTime();
    const QString suggestion =
        QDir(folder).filePath(suggestedReportName(ui.profileNameEdit->text(), start));
    const QString path =
        hooks.askSaveFileName(tr("Сохранить отчет  как..."), suggestion, QStringLiteral("(*.csv)"));
    if (path.isEmpty())
        return;
    hooks.rememberReportFolder(path);
    recording->setSavedReportPath(path);
    writeReport(path);
}

void ChartPanel::openReport()
{
    const QString folder = hooks.reportDialogFolder();
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Открыть отчет"), folder,
                                                      QStringLiteral("(*.csv)"));
    if (path.isEmpty()) {
        recording->setOpenedReportPath(path);
        return;
    }
    hooks.rememberReportFolder(path);
    openReportFile(path);
}

bool ChartPanel::openReportFile(const QString& path)
{
    // Read and checked before the editor and the chart are cleared: a file that is refused
    // costs nothing of what is shown, and a later save does not go to it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        cannotOpenReport();
        return false;
    }
    std::vector<ReportRow> rows(kReportRows);
    const ReportReadResult read = readReport(file, rows.data(), kReportRows);
    file.close();
    if (read.problem != ReportProblem::None) {
        if (!isSummaryFile(path)) {
            warn(refusalText());
            return false;
        }
        const QString report = reportBesideSummary(path);
        if (report.isEmpty() || !openReportFile(report))
            return false;
        tellSummaryStoodIn(path, report);
        return true;
    }
    recording->setOpenedReportPath(path);
    hooks.newProfile();

    // Shown in the live curves' place; the live samples stay in the recording beneath it.
    const int n = read.rowCount;
    recording->showOpened(std::move(rows), n);
    const ReportRow* shownRows = recording->openedRows();
    QVector<QPointF> board;
    QVector<QPointF> bottom;
    board.reserve(n);
    bottom.reserve(n);
    for (int j = 1; j <= n; ++j) {
        board.append(QPointF(shownRows[j].time, shownRows[j].boardTemp));
        bottom.append(QPointF(shownRows[j].time, shownRows[j].bottomTemp));
    }
    QwtPlot* plot = ui.plot;
    liveBoard->setSamples(board);
    liveBottom->setSamples(bottom);
    showLiveCurve(liveBoard, plot);
    showLiveCurve(liveBottom, plot);

    QVector<SetpointPoint> boardList;
    QVector<SetpointPoint> bottomList;
    collectSetpoints(shownRows, n, &boardList, &bottomList);

    bool segmentsCut = false;
    auto drawSegments = [&](const QVector<SetpointPoint>& list, QwtPlotCurve** curves,
                            Qt::GlobalColor color) {
        SetpointSegment segments[kOverlaySteps];
        const SegmentResult found = findSegments(list, segments, kOverlaySteps);
        segmentsCut = segmentsCut || found.more;
        for (int k = 0; k < found.count; ++k) {
            const double xs[2] = {double(segments[k].startTime), double(segments[k].endTime)};
            const double ys[2] = {double(segments[k].startValue), double(segments[k].endValue)};
            curves[k]->setPen(chartPen(color, 3.0));
            curves[k]->setSamples(xs, ys, 2);
        }
    };
    drawSegments(boardList, reportBoardCurves, Qt::red);
    drawSegments(bottomList, reportBottomCurves, Qt::blue);

    // Another recording replaces the chart: its whole view, whatever the zoom was.
    showChartView(reportAxisMax(shownRows, n), ChartView::Reset);
    recording->setRunStartedAt(QFileInfo(path).lastModified());

    QStringList notes;
    if (read.moreRows)
        notes << tr("Отчет длиннее %1 строк: показаны первые %1").arg(kReportRows - 1);
    if (segmentsCut)
        notes << tr("В отчете больше %1 участков задания: показаны первые %1").arg(kOverlaySteps);
    for (const QString& note : notes)
        emit logLine(note);
    if (!notes.isEmpty())
        emit statusMessage(notes.join(QStringLiteral("; ")));
    noteRecentReport(path);
    emit reportShown();
    return true;
}
