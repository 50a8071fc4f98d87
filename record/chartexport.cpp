/*
 * Small helpers for saving the chart as a picture. They take the format from the file name and the
 * pixel size from the sheet in millimetres and the resolution. They also build the default file
 * name and the title line.
 */
#include "chartexport.h"

#include "record/reportfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSize>
#include <cmath>

ChartImageFormat chartImageFormat(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ChartImageFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ChartImageFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return ChartImageFormat::Pdf;
    return ChartImageFormat::Unknown;
}

QSize chartImagePixels()
{
    // 150 / 25.4 is about 5.906 pixels per mm: 297 mm rounds to 1754 and 210 mm to 1240.
    const double pixelsPerMm = kChartImageDpi / 25.4;
    return QSize(int(std::lround(kChartImageWidthMm * pixelsPerMm)),
                 int(std::lround(kChartImageHeightMm * pixelsPerMm)));
}

QString chartImageName(const QString& profileName, const QDateTime& runStart)
{
    const QString report = suggestedReportName(profileName, runStart);
    const QString base = QFileInfo(report).completeBaseName();
    // completeBaseName drops only the last extension; if that leaves nothing, the whole suggested
    // name gets .png.
    return (base.isEmpty() ? report : base) + QStringLiteral(".png");
}

QString chartTitleLine(const QString& profileName, const QDateTime& runStart)
{
    const QString name = profileName.trimmed().isEmpty()
                             ? QCoreApplication::translate("ChartExport", "Без имени")
                             : profileName.trimmed();
    if (!runStart.isValid())
        return name;
    return name + QStringLiteral(", ") + runStart.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}
