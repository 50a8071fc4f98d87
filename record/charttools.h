#pragma once

#include <QHash>
#include <QObject>
#include <QPen>
#include <qwt_plot_item.h>
#include <qwt_plot_legenditem.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_zoomer.h>

// The chart's zoomer: a double click returns to the zoom base, like the Home key.
class ChartZoomer : public QwtPlotZoomer
{
public:
    using QwtPlotZoomer::QwtPlotZoomer;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The program's whole view of the chart. Shown at once when the chart shows the previous
    // whole view; while the operator has zoomed, panned or wheeled, that view stays and the new
    // one waits as the zoom base for Home, a double click or the way back.
    void setFullView(const QRectF& full);
    bool atFullView() const;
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

// The chart's legend on the canvas, which steps down under what covers the canvas's top (the
// alarms standing) so that none of its entries is hidden.
class ChartLegend : public QwtPlotLegendItem
{
public:
    void setDrop(int pixels) { drop = pixels; }
    int dropped() const { return drop; }
    QRect geometry(const QRectF& canvasRect) const override;

private:
    int drop = 0;
};

// Tool tips for legend entries on the canvas whose titles were shortened: the full title shows
// while the pointer rests on the entry.
class LegendTips : public QObject
{
public:
    LegendTips(QwtPlotLegendItem* legend, QWidget* canvas);

    void setFullTitle(const QwtPlotItem* item, const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QwtPlotLegendItem* legend;
    QHash<const QwtPlotItem*, QString> titles;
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
