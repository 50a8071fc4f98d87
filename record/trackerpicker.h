#pragma once

#include <qwt_plot_picker.h>

// The chart's read-out under the mouse: temperature and time as whole numbers.
class TrackerPicker : public QwtPlotPicker
{
public:
    using QwtPlotPicker::QwtPlotPicker;

    // "%d°C, %dcek" for the cross-hair, the temperature or the time alone for a horizontal or
    // vertical line; each value + 0.5, truncated toward zero.
    static QString textFor(RubberBand band, const QPointF& pos);

    QwtText trackerTextF(const QPointF& pos) const override;
};
