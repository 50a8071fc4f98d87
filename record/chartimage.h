#pragma once

#include <QString>

class QwtPlot;

// The chart as a picture with a title line above it, in the format the file name's extension
// gives (PNG, SVG, PDF). Made in memory and written through a temporary file that replaces the
// target only when complete; false when nothing was written.
bool writeChartImage(QwtPlot* plot, const QString& path, const QString& title);
