// What the chart offers beyond its curves: zoom and pan, the legend, a reference run drawn
// behind the live one, the chart saved as a picture, and the profile overlay following the
// step table while the operator edits.
#include "app/mainwindow.h"
#include "app/savedialog.h"
#include "common/filesave.h"
#include "common/settingskeys.h"
#include "profile/profile.h"
#include "record/chartexport.h"
#include "record/chartstyle.h"
#include "record/charttools.h"
#include "record/overlay.h"
#include "record/reportfile.h"

#include "ui_mainwindow.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QTimer>
#include <memory>
#include <qwt_plot_canvas.h>
#include <qwt_plot_legenditem.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_renderer.h>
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
    QMessageBox::warning(nullptr, MainWindow::tr("Предупреждение"), text, QMessageBox::Ok);
}

} // namespace

void MainWindow::setupChartTools()
{
    QwtPlot* plot = ui->myPlot;
    QWidget* canvas = plot->canvas();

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
    plot->setAxisTitle(QwtPlot::xBottom, smallText(tr("с", "time axis: seconds")));

    // The legend lies on the canvas, top left where a run starts cold, so the chart keeps its
    // size. The live curves, the step segments and the report's segments keep their empty
    // titles and stay out of it (before it is attached, or Qwt lists them); one entry stands
    // for each kind.
    for (QwtPlotCurve* curve : {boardCurve, bottomCurve})
        curve->setItemAttribute(QwtPlotItem::Legend, false);
    chartLegend = new QwtPlotLegendItem;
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

    auto keepOutOfLegend = [](auto& curves) {
        for (QwtPlotCurve& curve : curves)
            curve.setItemAttribute(QwtPlotItem::Legend, false);
    };
    keepOutOfLegend(profileBottomCurves);
    keepOutOfLegend(profileBoardCurves);
    keepOutOfLegend(reportBoardCurves);
    keepOutOfLegend(reportBottomCurves);
    const std::pair<const char*, QPen> entries[] = {
        {QT_TR_NOOP("Термодатчик"), chartPen(Qt::black, 2)},
        {QT_TR_NOOP("Н.нагреватель"), chartPen(Qt::magenta, 2)},
        {QT_TR_NOOP("Задание Tп"), chartPen(Qt::red, 3)},
        {QT_TR_NOOP("Задание Тн"), chartPen(Qt::blue, 3)},
    };
    for (const auto& entry : entries)
        (new LegendEntry(tr(entry.first), entry.second))->attach(plot);

    referenceBoardCurve = new QwtPlotCurve;
    referenceBoardCurve->setPen(referencePen(QColor(140, 140, 140)));
    referenceBottomCurve = new QwtPlotCurve;
    referenceBottomCurve->setPen(referencePen(QColor(255, 140, 255)));
    for (QwtPlotCurve* curve : {referenceBoardCurve, referenceBottomCurve}) {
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

void MainWindow::showChartView(double xMax, ChartView how)
{
    chartXMax = xMax;
    double end = xMax;
    if (!referencePath.isEmpty())
        end = qMax(end, referenceXMax);
    const QRectF full(0, 0, end, 500);
    if (how == ChartView::KeepZoom) {
        chartZoomer->setFullView(full);
    } else {
        QwtPlot* plot = ui->myPlot;
        plot->setAxisScale(QwtPlot::xBottom, 0, end);
        plot->setAxisScale(QwtPlot::yLeft, 0, 500);
        plot->replot();
        chartZoomer->setZoomBase(false);
    }
    updateChartActions();
}

void MainWindow::setupChartActions()
{
    saveChartImageAction = new QAction(tr("Сохранить график как изображение..."), this);
    saveChartImageAction->setObjectName(QStringLiteral("saveChartImage"));
    openReferenceAction = new QAction(tr("Открыть эталонный отчет..."), this);
    openReferenceAction->setObjectName(QStringLiteral("openReference"));
    removeReferenceAction = new QAction(tr("Убрать эталон"), this);
    removeReferenceAction->setObjectName(QStringLiteral("removeReference"));
    removeReferenceAction->setEnabled(false);

    // After "Сохранить отчет  как...", the reference in a group of its own before "Выход".
    QMenu* file = ui->menu_3;
    QAction* exitSeparator = nullptr;
    const QList<QAction*> entries = file->actions();
    const int saveAt = entries.indexOf(ui->SaveAS_graph);
    if (saveAt >= 0 && saveAt + 1 < entries.size())
        exitSeparator = entries.at(saveAt + 1);
    file->insertAction(exitSeparator, saveChartImageAction);
    file->insertSeparator(exitSeparator);
    file->insertAction(exitSeparator, openReferenceAction);
    file->insertAction(exitSeparator, removeReferenceAction);

    connect(saveChartImageAction, &QAction::triggered, this, &MainWindow::saveChartImage);
    connect(openReferenceAction, &QAction::triggered, this, &MainWindow::openReference);
    connect(removeReferenceAction, &QAction::triggered, this, &MainWindow::removeReference);
    connect(file, &QMenu::aboutToShow, this, &MainWindow::updateChartActions);

    // The overlay follows what the operator does in the step table: a mode choice, a value
    // typed, stepped or wheeled, a row added or removed. Changes the program makes to the table
    // (new profile, file, station) are not followed; those draw or clear the chart themselves.
    // The window's only timer of its own is the poll timer; this one belongs to the watch.
    tableInput = new OperatorInputWatch(this);
    followTimer = new QTimer(tableInput);
    followTimer->setSingleShot(true);
    followTimer->setInterval(0);
    connect(followTimer, &QTimer::timeout, this, &MainWindow::followStepTable);
    QTableWidget* table = ui->tableWidget;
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
    connect(addRowButton, &QPushButton::clicked, followTimer, QOverload<>::of(&QTimer::start));
    connect(removeRowButton, &QPushButton::clicked, followTimer, QOverload<>::of(&QTimer::start));
    updateChartActions();
}

// Draws the table as it stands, without reading it into the profile or touching the setpoints
// a report is written with; nothing goes to the station.
void MainWindow::followStepTable()
{
    if (ui->registrator->isChecked() || ui->paika->isChecked())
        return;
    Profile shown(nullptr);
    static_cast<ProfileData&>(shown) = *profile;
    shown.stepTable = ui->tableWidget;
    shown.readFromTable();
    double starts[kOverlaySteps] = {};
    double ends[kOverlaySteps] = {};
    drawOverlay(computeOverlay(shown, runMonitor.activeStepIndex(), runMonitor.runTime(),
                               runMonitor.stepElapsed(), starts, ends));
}

bool MainWindow::chartShowsSomething() const
{
    for (const QwtPlotItem* item : ui->myPlot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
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

void MainWindow::updateChartActions()
{
    if (saveChartImageAction)
        saveChartImageAction->setEnabled(chartShowsSomething());
    if (removeReferenceAction)
        removeReferenceAction->setEnabled(!referencePath.isEmpty());
}

void MainWindow::saveChartImage()
{
    updateChartActions();
    if (!saveChartImageAction->isEnabled())
        return;
    const QString folder = reportsFolder();
    const QDateTime start = runStartedAt.isValid() ? runStartedAt : QDateTime::currentDateTime();
    const QString suggestion =
        QDir(folder).filePath(chartImageName(profileNameEdit->text(), start));
    const QString path =
        askSaveFileName(nullptr, tr("Сохранить график как изображение"), suggestion,
                        tr("Изображение PNG (*.png);;Изображение SVG (*.svg);;"
                           "Документ PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (chartImageFormat(path) == ChartImageFormat::Unknown) {
        warn(tr("Формат изображения задается расширением файла: .png, .svg или "
                ".pdf"));
        return;
    }
    if (!writeChartImage(path))
        warn(tr("Невозможно сохранить изображение графика"));
}

// The picture is made in memory and written through a temporary file that replaces the target
// only when complete.
bool MainWindow::writeChartImage(const QString& path)
{
    const ChartImageFormat format = chartImageFormat(path);
    const QSize pixels = chartImagePixels();
    const QRectF page(QPointF(0, 0), QSizeF(pixels));
    QString name = profileNameEdit->text();
    if (name.trimmed().isEmpty() && !openedReportPath.isEmpty())
        name = QFileInfo(openedReportPath).completeBaseName();
    const QString title = chartTitleLine(name, runStartedAt);

    auto paint = [&](QPainter& painter) {
        QFont font = painter.font();
        font.setPointSize(14);
        painter.setFont(font);
        const double band = 0.08 * page.height();
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, page.width(), band), Qt::AlignCenter, title);
        QwtPlotRenderer renderer;
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasBackground);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame);
        renderer.render(ui->myPlot, &painter, QRectF(0, band, page.width(), page.height() - band));
    };

    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (format == ChartImageFormat::Png) {
        QImage image(pixels, QImage::Format_ARGB32);
        image.fill(Qt::white);
        const int dotsPerMeter = int(kChartImageDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        {
            QPainter painter(&image);
            paint(painter);
        }
        drawn = image.save(&bytes, "PNG");
    } else if (format == ChartImageFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&bytes);
        svg.setResolution(kChartImageDpi);
        svg.setSize(pixels);
        svg.setViewBox(page);
        svg.setTitle(title);
        QPainter painter;
        drawn = painter.begin(&svg);
        if (drawn) {
            painter.fillRect(page, Qt::white);
            paint(painter);
            drawn = painter.end();
        }
    } else if (format == ChartImageFormat::Pdf) {
        QPdfWriter pdf(&bytes);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Zelvo"));
        pdf.setResolution(kChartImageDpi);
        pdf.setPageSize(
            QPageSize(QSizeF(kChartImageWidthMm, kChartImageHeightMm), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        drawn = painter.begin(&pdf);
        if (drawn) {
            paint(painter);
            drawn = painter.end();
        }
    }
    bytes.close();
    if (!drawn || bytes.data().isEmpty())
        return false;

    return FileSave::replaceFile(path, bytes.data());
}

void MainWindow::openReference()
{
    const QString folder = reportsFolder();
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Открыть эталонный отчет"),
                                                      folder, QStringLiteral("(*.csv)"));
    if (!path.isEmpty())
        loadReference(path);
}

// Read with the report reader into rows of its own: the recording, the profile, the report
// paths and the setpoints stay as they are.
bool MainWindow::loadReference(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(tr("Невозможно открыть отчет"));
        return false;
    }
    std::vector<ReportRow> rows(kReportRows);
    const ReportReadResult read = readReport(file, rows.data(), kReportRows);
    file.close();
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
    const QString name = QFileInfo(path).fileName();
    const QFontMetrics metrics(chartLegend->font());
    const QString shown =
        metrics.elidedText(name, Qt::ElideMiddle, kReferenceNameChars * metrics.averageCharWidth());
    const QString boardTitle = tr("Эталон %1: Tп");
    const QString bottomTitle = tr("Эталон %1: Тн");
    referenceBoardCurve->setTitle(boardTitle.arg(shown));
    referenceBottomCurve->setTitle(bottomTitle.arg(shown));
    legendTips->setFullTitle(referenceBoardCurve, boardTitle.arg(name));
    legendTips->setFullTitle(referenceBottomCurve, bottomTitle.arg(name));
    double end = 0;
    for (const QPointF& point : board)
        end = qMax(end, point.x());
    referenceXMax = end;
    referenceBoardCurve->setSamples(board);
    referenceBottomCurve->setSamples(bottom);
    for (QwtPlotCurve* curve : {referenceBoardCurve, referenceBottomCurve}) {
        curve->setItemAttribute(QwtPlotItem::Legend, true);
        curve->setVisible(true);
    }
    referencePath = path;
    showChartView(chartXMax, ChartView::KeepZoom);
    ui->myPlot->replot();
    return true;
}

void MainWindow::removeReference()
{
    for (QwtPlotCurve* curve : {referenceBoardCurve, referenceBottomCurve}) {
        curve->setVisible(false);
        curve->setItemAttribute(QwtPlotItem::Legend, false);
        ui->myPlot->updateLegend(curve); // Qwt drops the entry only when told
        curve->setSamples(QVector<QPointF>());
    }
    referencePath.clear();
    referenceXMax = 0;
    showChartView(chartXMax, ChartView::KeepZoom);
    ui->myPlot->replot();
}
