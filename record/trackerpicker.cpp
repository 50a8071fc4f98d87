/*
 * Turns the picker's plot position into the chart's read-out text; trackerTextF hands the current
 * rubber band to textFor.
 */
#include "trackerpicker.h"

#include <QCoreApplication>
#include <qwt_text.h>

QString TrackerPicker::textFor(RubberBand band, const QPointF& pos)
{
    // Adds 0.5, then truncates toward zero: 36.5 gives 37, but -2.7 gives -2.
    const int temperature = int(pos.y() + 0.5);
    const int seconds = int(pos.x() + 0.5);
    switch (band) {
    case HLineRubberBand:
        return QStringLiteral("%1°C").arg(temperature);
    case VLineRubberBand:
        return QCoreApplication::translate("TrackerPicker", "%1cek").arg(seconds);
    default:
        return QCoreApplication::translate("TrackerPicker", "%1°C, %2cek")
            .arg(temperature)
            .arg(seconds);
    }
}

QwtText TrackerPicker::trackerTextF(const QPointF& pos) const
{
    return QwtText(textFor(rubberBand(), pos));
}
