#pragma once

#include <QObject>
#include <QPen>
#include <qwt_plot_item.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_zoomer.h>

// The chart's zoomer: a double click returns to the zoom base, like the Home key.
class ChartZoomer : public QwtPlotZoomer
{
public:
    using QwtPlotZoomer::QwtPlotZoomer;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Wheel zoom that keeps the point under the mouse where it is (Qwt's own zooms around the
// middle of the scales). Only the bottom and left axes change.
class ChartMagnifier : public QwtPlotMagnifier
{
public:
    using QwtPlotMagnifier::QwtPlotMagnifier;

protected:
    void widgetWheelEvent(QWheelEvent* event) override;
    void rescale(double factor) override;

private:
    QPointF anchor;
    bool anchored = false;
};

// A legend line that stands for a group of curves (one entry for fifteen step segments, or for
// a curve that must keep its empty title); it draws nothing on the canvas.
class LegendEntry : public QwtPlotItem
{
public:
    LegendEntry(const QString& title, const QPen& pen);

    int rtti() const override;
    void draw(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override {}
    QwtGraphic legendIcon(int index, const QSizeF& size) const override;

private:
    QPen pen;
};

// Tells whether the step table's editors are being worked by the operator: set while a key,
// mouse, wheel or spin-repeat event is delivered to a watched editor and until the event loop
// runs again, so changes the program makes itself are never mistaken for edits.
class OperatorInputWatch : public QObject
{
public:
    using QObject::QObject;

    void watch(QObject* editor);
    bool active() const { return busy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool busy = false;
    bool resetPending = false;
};
