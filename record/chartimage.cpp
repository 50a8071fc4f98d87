/*
 * Draws a QwtPlot into a PNG, SVG or PDF in memory and writes it out only when painting succeeded.
 * writeChartImage lays out one page in pixel coordinates: a title band, the chart, and a table at
 * the right when there are result lines. tableColumns measures that table with the same 10 point
 * font that drawTable paints it in, so the space kept and the space drawn agree. The bytes go out
 * through FileSave::replaceFile.
 */
#include "chartimage.h"

#include "common/filesave.h"
#include "record/chartexport.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

namespace
{

// The columns of the table (name, value, window) as wide as their longest text.
struct TableColumns {
    double name = 0;
    double value = 0;
    double window = 0;
    double pad = 0;
    double width() const { return name + value + window; }
};

TableColumns tableColumns(const QFont& font, const ChartImageTable& table)
{
    const QFontMetricsF metrics(font);
    TableColumns c;
    // Half a line height of padding on each side of every cell.
    c.pad = 0.5 * metrics.height();
    for (const ResultLine& line : table.lines) {
        c.name = qMax(c.name, metrics.horizontalAdvance(line.name) + 2 * c.pad);
        c.value = qMax(c.value, metrics.horizontalAdvance(line.value) + 2 * c.pad);
        c.window = qMax(c.window, metrics.horizontalAdvance(line.window) + 2 * c.pad);
    }
    // A caption wider than all three columns widens only the name column: caption 300, value 80,
    // window 100 makes name at least 120.
    c.name = qMax(c.name, metrics.horizontalAdvance(table.caption) - c.value - c.window);
    return c;
}

QFont tableFont(QFont font)
{
    font.setPointSize(10);
    return font;
}

// The table from the top left corner given: the caption, then a row per figure (name, value,
// window), the value on the in/out colour of the window.
void drawTable(QPainter& painter, const QPointF& corner, const ChartImageTable& table)
{
    const QFont font = tableFont(painter.font());
    painter.setFont(font);
    const TableColumns c = tableColumns(font, table);
    // Each row is 1.8 line heights, leaving room above and below the text.
    const double row = 1.8 * QFontMetricsF(font).height();
    const double left = corner.x();
    const double right = left + c.width();
    double y = corner.y();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(left, y, c.width(), row), Qt::AlignLeft | Qt::AlignVCenter,
                     table.caption);
    y += row;
    for (const ResultLine& line : table.lines) {
        const QRectF name(left, y, c.name, row);
        const QRectF value(name.right(), y, c.value, row);
        const QRectF window(value.right(), y, c.window, row);
        // Unjudged values get no fill and plain black text.
        if (line.state != ResultState::NotJudged)
            painter.fillRect(value, resultBackground(line.state));
        painter.setPen(QColor(200, 200, 200));
        painter.drawLine(QPointF(left, y), QPointF(right, y));
        painter.setPen(Qt::black);
        painter.drawText(name.adjusted(c.pad, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         line.name);
        painter.setPen(line.state == ResultState::NotJudged ? QColor(Qt::black)
                                                            : resultForeground(line.state));
        painter.drawText(value.adjusted(0, 0, -c.pad, 0), Qt::AlignRight | Qt::AlignVCenter,
                         line.value);
        painter.setPen(Qt::darkGray);
        painter.drawText(window.adjusted(c.pad, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         line.window);
        y += row;
    }
    painter.setPen(QColor(200, 200, 200));
    // One rule above each row plus this last one closes the table.
    painter.drawLine(QPointF(left, y), QPointF(right, y));
}

} // namespace

QColor resultBackground(ResultState state)
{
    // Any state but Inside gets the red pair.
    return state == ResultState::Inside ? QColor(198, 239, 206) : QColor(255, 199, 206);
}

QColor resultForeground(ResultState state)
{
    return state == ResultState::Inside ? QColor(0, 97, 0) : QColor(156, 0, 6);
}

bool writeChartImage(QwtPlot* plot, const QString& path, const QString& title,
                     const ChartImageTable& table)
{
    const ChartImageFormat format = chartImageFormat(path);
    const QSize pixels = chartImagePixels();
    // The PNG image, the SVG view box and the PDF at kChartImageDpi all give about this many
    // units, so one paint routine serves all three.
    const QRectF page(QPointF(0, 0), QSizeF(pixels));

    auto paint = [&](QPainter& painter) {
        QFont font = painter.font();
        font.setPointSize(14);
        painter.setFont(font);
        // The title band is 8% of the height, about 99 px of 1240.
        const double band = 0.08 * page.height();
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, page.width(), band), Qt::AlignCenter, title);
        QRectF chartArea(0, band, page.width(), page.height() - band);
        if (!table.lines.isEmpty()) {
            // At the right, as wide as its texts: the chart keeps its height.
            const double margin = 0.02 * page.width();
            const double tableWidth = tableColumns(tableFont(font), table).width();
            // The chart loses the table's width and a margin of 2% (about 35 px) on each side of
            // it.
            chartArea.setWidth(page.width() - tableWidth - 2 * margin);
            drawTable(painter, QPointF(chartArea.right() + margin, band + 0.04 * page.height()),
                      table);
            // drawTable left its 10 point font on the painter; the title font is restored before
            // the chart is rendered.
            painter.setFont(font);
        }
        QwtPlotRenderer renderer;
        // Backgrounds are left out so the page shows through behind the chart.
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasBackground);
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame);
        renderer.render(plot, &painter, chartArea);
    };

    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (format == ChartImageFormat::Png) {
        QImage image(pixels, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // 150 / 0.0254 is 5905.5, rounded to 5906 dots per metre, so the PNG records its 150 dpi.
        const int dotsPerMeter = int(kChartImageDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        {
            // The painter must end, by leaving this scope, before the image is saved.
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
            // end() can still fail, and that counts as a failed write.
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
    // An Unknown format leaves drawn false, so nothing is written; nor is an empty result.
    if (!drawn || bytes.data().isEmpty())
        return false;

    return FileSave::replaceFile(path, bytes.data());
}
