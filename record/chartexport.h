#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QString>

// Saving the chart as a picture: the format follows the file name's extension.
enum class ChartImageFormat { Png, Svg, Pdf, Unknown };

// A sheet of A4 landscape at print resolution.
constexpr double kChartImageWidthMm = 297.0;
constexpr double kChartImageHeightMm = 210.0;
constexpr int kChartImageDpi = 150;

// ".png", ".svg" or ".pdf" in any letter case; anything else, or no extension, is Unknown.
ChartImageFormat chartImageFormat(const QString& path);

// The picture's size in pixels at kChartImageDpi: 1754 x 1240 for A4 landscape.
QSize chartImagePixels();

// The file name the image dialog starts with: the report's suggested name with ".png".
QString chartImageName(const QString& profileName, const QDateTime& runStart);

// The line above the chart in a saved picture: the profile name and when the run began,
// e.g. "BGA1, 12.12.2026 14:05:31"; "Без имени" stands in for an empty name, and an invalid
// time leaves the time out.
QString chartTitleLine(const QString& profileName, const QDateTime& runStart);
