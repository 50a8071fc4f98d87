/*
 * Chart helpers, hooked into the plot and its editors through Qt event filters and Qwt overrides.
 * They are a zoomer that returns to its base on a left double-click and can swap that base while
 * keeping the operator's zoom, and a wheel magnifier that scales around the cursor. They also draw
 * a line-only legend icon, give legend entries tooltips with their full titles, flag whether the
 * operator is acting on an editor at this moment, and shift the legend down.
 */
#include "charttools.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <qwt_graphic.h>
#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

bool ChartZoomer::eventFilter(QObject* watched, QEvent* event)
{
    // The double-click still passes on to the zoomer below.
    if (watched == parentWidget() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        zoom(0);
    return QwtPlotZoomer::eventFilter(watched, event);
}

bool ChartZoomer::atFullView() const
{
    // A pan or wheel zoom at index 0 changes the shown rect, so that does not count as full view.
    return zoomRectIndex() == 0 && scaleRect() == zoomStack().first();
}

void ChartZoomer::setFullView(const QRectF& full)
{
    QStack<QRectF> stack = zoomStack();
    // With nothing zoomed, the new base replaces the whole stack and is shown.
    if (atFullView() || stack.isEmpty()) {
        stack.clear();
        stack.push(full);
        setZoomStack(stack, 0);
        return;
    }
    // Zoomed, panned or wheeled: the steps back stay, the view shown is the top one.
    const QRectF view = scaleRect();
    // Rects above the current index go, the base is replaced and the shown view stays on top. From
    // index 2 of four, the stack becomes [full, z1, view], shown at 2. Panned at index 0, it
    // becomes [full, view], shown at 1.
    stack.resize(int(zoomRectIndex()) + 1);
    stack[0] = full;
    if (stack.size() == 1)
        stack.push(view);
    else
        stack.last() = view;
    setZoomStack(stack, stack.size() - 1);
}

void ChartMagnifier::widgetWheelEvent(QWheelEvent* event)
{
    anchor = event->position();
    // The anchor holds only while this wheel event runs, so other rescale calls keep the base
    // behaviour.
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
    // A factor of 0 would collapse the axis, and 1 changes nothing.
    if (factor == 1.0 || factor == 0.0)
        return;
    const bool autoReplot = plt->autoReplot();
    // Both axes change before a single replot.
    plt->setAutoReplot(false);
    for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        const QwtScaleMap map = plt->canvasMap(axis);
        const double at = map.invTransform(axis == QwtPlot::xBottom ? anchor.x() : anchor.y());
        const QwtScaleDiv& div = plt->axisScaleDiv(axis);
        // Each bound keeps its distance from the cursor's value, scaled. With the cursor at 100 on
        // 0..200 and a factor of 0.5, the axis becomes 50..150.
        plt->setAxisScale(axis, at + (div.lowerBound() - at) * factor,
                          at + (div.upperBound() - at) * factor);
    }
    plt->setAutoReplot(autoReplot);
    plt->replot();
}

LegendEntry::LegendEntry(const QString& title, const QPen& pen) : QwtPlotItem(title), pen(pen)
{
    setItemAttribute(QwtPlotItem::Legend, true);
    // The entry has no data, so it must not widen the axes.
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
    // Flat caps keep the line within the icon's width.
    linePen.setCapStyle(Qt::FlatCap);
    painter.setPen(linePen);
    const double y = 0.5 * size.height();
    painter.drawLine(QLineF(0.0, y, size.width(), y));
    return icon;
}

LegendTips::LegendTips(QwtPlotLegendItem* legend, QWidget* canvas) : QObject(canvas), legend(legend)
{
    canvas->installEventFilter(this);
}

void LegendTips::setFullTitle(const QwtPlotItem* item, const QString& title)
{
    titles.insert(item, title);
}

bool LegendTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
        // Hidden items are skipped. The first titled entry whose legend rect holds the pointer
        // shows its full title.
        if (!it.key()->isVisible())
            continue;
        for (const QRect& rect : legend->legendGeometries(it.key())) {
            if (rect.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), it.value(), static_cast<QWidget*>(watched),
                                   rect);
                return true;
            }
        }
    }
    // Off every titled entry, any tooltip shown is hidden.
    QToolTip::hideText();
    return QObject::eventFilter(watched, event);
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
            // A single queued reset per burst clears busy once the event loop turns, so busy reads
            // true only while input is being handled.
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

QRect ChartLegend::geometry(const QRectF& canvasRect) const
{
    // A drop of 0 leaves Qwt's placement unchanged.
    return QwtPlotLegendItem::geometry(canvasRect).translated(0, drop);
}
