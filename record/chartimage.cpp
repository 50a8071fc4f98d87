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

bool writeChartImage(QwtPlot* plot, const QString& path, const QString& title)
{
    const ChartImageFormat format = chartImageFormat(path);
    const QSize pixels = chartImagePixels();
    const QRectF page(QPointF(0, 0), QSizeF(pixels));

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
        renderer.render(plot, &painter, QRectF(0, band, page.width(), page.height() - band));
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
