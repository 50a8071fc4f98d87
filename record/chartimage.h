#pragma once

#include "record/resultstable.h"

#include <QColor>
#include <QString>
#include <QVector>

class QwtPlot;

// The run's results drawn beside the chart in its picture, under a caption line.
struct ChartImageTable {
    QString caption;
    QVector<ResultLine> lines;
};

// The chart as a picture with a title line above it, in the format the file name's extension
// gives (PNG, SVG, PDF), and the results table at its right when it has lines. Made in memory
// and written through a temporary file that replaces the target only when complete; false when
// nothing was written.
bool writeChartImage(QwtPlot* plot, const QString& path, const QString& title,
                     const ChartImageTable& table = {});

// The in/out colours of a judged figure, in the panel and in the picture.
QColor resultBackground(ResultState state);
QColor resultForeground(ResultState state);
