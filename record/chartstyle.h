#pragma once

#include <QBrush>
#include <QPen>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

// Every chart pen: a solid brush of a predefined colour, square caps, bevel joins.
inline QPen chartPen(Qt::GlobalColor color, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}

// The two live curves are attached, hidden, from the start so that the plot owns and deletes
// them even when nothing is ever recorded; giving them points shows them.
inline void showLiveCurve(QwtPlotCurve* curve, QwtPlot* plot)
{
    curve->attach(plot);
    curve->setVisible(true);
}
