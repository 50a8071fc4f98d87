#include "charttools.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <qwt_graphic.h>
#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

bool ChartZoomer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        zoom(0);
    return QwtPlotZoomer::eventFilter(watched, event);
}

void ChartMagnifier::widgetWheelEvent(QWheelEvent* event)
{
    anchor = event->position();
    anchored = true;
    QwtPlotMagnifier::widgetWheelEvent(event);
    anchored = false;
}

void ChartMagnifier::rescale(double factor)
{
    factor = qAbs(factor);
    QwtPlot* plt = plot();
    if (!anchored || !plt) {
        QwtPlotMagnifier::rescale(factor);
        return;
    }
    if (factor == 1.0 || factor == 0.0)
        return;
    const bool autoReplot = plt->autoReplot();
    plt->setAutoReplot(false);
    for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        const QwtScaleMap map = plt->canvasMap(axis);
        const double at = map.invTransform(axis == QwtPlot::xBottom ? anchor.x() : anchor.y());
        const QwtScaleDiv& div = plt->axisScaleDiv(axis);
        plt->setAxisScale(axis, at + (div.lowerBound() - at) * factor,
                          at + (div.upperBound() - at) * factor);
    }
    plt->setAutoReplot(autoReplot);
    plt->replot();
}

LegendEntry::LegendEntry(const QString& title, const QPen& pen) : QwtPlotItem(title), pen(pen)
{
    setItemAttribute(QwtPlotItem::Legend, true);
    setItemAttribute(QwtPlotItem::AutoScale, false);
    setLegendIconSize(QSize(24, 8));
}

int LegendEntry::rtti() const
{
    return QwtPlotItem::Rtti_PlotUserItem + 1;
}

QwtGraphic LegendEntry::legendIcon(int, const QSizeF& size) const
{
    QwtGraphic icon;
    icon.setDefaultSize(size);
    icon.setRenderHint(QwtGraphic::RenderPensUnscaled, true);
    QPainter painter(&icon);
    QPen linePen = pen;
    linePen.setCapStyle(Qt::FlatCap);
    painter.setPen(linePen);
    const double y = 0.5 * size.height();
    painter.drawLine(QLineF(0.0, y, size.width(), y));
    return icon;
}

void OperatorInputWatch::watch(QObject* editor)
{
    editor->installEventFilter(this);
}

bool OperatorInputWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::Timer: // a held spin arrow steps on from a timer
        busy = true;
        if (!resetPending) {
            resetPending = true;
            QTimer::singleShot(0, this, [this] {
                busy = false;
                resetPending = false;
            });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
