/*
 * Checks the free functions that support saving the chart as a picture: choosing an image format
 * from a path's extension, the fixed print size in pixels, the default file name built from a
 * profile name and run start, and the chart's title line. The case runs without an application
 * object, since none of these functions needs one.
 */
#include "record/chartexport.h"

#include <QtTest>

class ChartExportTest : public QObject
{
    Q_OBJECT

private slots:
    void formatByExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format");
        // Only the file name's last suffix counts, in any letter case: a.b.Pdf is a PDF, a dot in
        // a folder name counts for nothing, and png as a base name with a jpeg suffix is unknown,
        // as is a report's csv.
        QTest::newRow("png") << "/r/BGA1.png" << int(ChartImageFormat::Png);
        QTest::newRow("upper case") << "/r/BGA1.PNG" << int(ChartImageFormat::Png);
        QTest::newRow("svg") << "/r/BGA1.svg" << int(ChartImageFormat::Svg);
        QTest::newRow("pdf") << "/r/a.b.Pdf" << int(ChartImageFormat::Pdf);
        QTest::newRow("report") << "/r/BGA1.csv" << int(ChartImageFormat::Unknown);
        QTest::newRow("none") << "/r/BGA1" << int(ChartImageFormat::Unknown);
        QTest::newRow("dot in folder only") << "/r.png/BGA1" << int(ChartImageFormat::Unknown);
        QTest::newRow("png inside name") << "/r/png.jpeg" << int(ChartImageFormat::Unknown);
    }

    void formatByExtension()
    {
        QFETCH(QString, path);
        QTEST(int(chartImageFormat(path)), "format");
    }

    void printSizeInPixels() { QCOMPARE(chartImagePixels(), QSize(1754, 1240)); }

    void defaultNameFollowsTheReport_data()
    {
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QDateTime>("runStart");
        QTest::addColumn<QString>("name");
        // The name keeps the first six bytes of the profile name, then the run start as
        // year-month-day and hour-minute with the seconds dropped. An invalid start drops that
        // part, an empty name gets a fixed word, and a slash becomes an underscore, so the name
        // cannot point into another folder.
        const QDateTime start(QDate(2026, 12, 3), QTime(9, 5, 7));
        QTest::newRow("short name") << "AB" << start << "AB_2026-12-03_09-05.png";
        QTest::newRow("six bytes kept") << "ABCDEFGH" << start << "ABCDEF_2026-12-03_09-05.png";
        QTest::newRow("no time") << "AB" << QDateTime() << "AB.png";
        QTest::newRow("no name") << "" << start << "Отчет_2026-12-03_09-05.png";
        QTest::newRow("folder characters") << "A/B" << QDateTime() << "A_B.png";
    }

    void defaultNameFollowsTheReport()
    {
        QFETCH(QString, profileName);
        QFETCH(QDateTime, runStart);
        QTEST(chartImageName(profileName, runStart), "name");
    }

    void titleLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("line");
        // The title gives the start as day.month.year with seconds; a name of only blanks gets a
        // placeholder, and an invalid start leaves the name alone.
        const QDateTime start(QDate(2026, 12, 3), QTime(9, 5, 7));
        QTest::newRow("name and time") << "BGA1" << start << "BGA1, 03.12.2026 09:05:07";
        QTest::newRow("no name") << " " << start << "Без имени, 03.12.2026 09:05:07";
        QTest::newRow("no time") << "BGA1" << QDateTime() << "BGA1";
    }

    void titleLine()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, start);
        QTEST(chartTitleLine(name, start), "line");
    }
};

QTEST_APPLESS_MAIN(ChartExportTest)
#include "tst_chartexport.moc"
