#include "app/mainwindow.h"
#include "app/savedialog.h"
#include "common/filesave.h"
#include "common/settingskeys.h"
#include "record/chartstyle.h"
#include "record/reportfile.h"

#include "ui_mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <algorithm>
#include <vector>

namespace
{

void warnReport(const QString& text)
{
    QMessageBox::warning(nullptr, MainWindow::tr("Предупреждение"), text, QMessageBox::Ok);
}

void cannotOpenReport()
{
    warnReport(MainWindow::tr("Невозможно открыть отчет"));
}

QString refusalText(const ReportReadResult& read)
{
    QString why;
    switch (read.problem) {
    case ReportProblem::NoHeader:
        why = MainWindow::tr("в нем нет строки заголовка %1")
                  .arg(QString::fromUtf8(Report::kHeaderLine));
        break;
    case ReportProblem::LongLine:
        why = MainWindow::tr("строка %1 длиннее %2 байт")
                  .arg(read.problemLine)
                  .arg(kReportMaxLineBytes);
        break;
    case ReportProblem::NotNumbers:
        why = MainWindow::tr("в строке %1 не только числа").arg(read.problemLine);
        break;
    case ReportProblem::None:
        break;
    }
    return MainWindow::tr("Файл не является отчетом: %1").arg(why);
}

} // namespace

QString MainWindow::reportsFolder()
{
    const QString name = QStringLiteral("Отчеты");
    QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The documents folder too: without it the dialogs would open in the working directory.
    QDir().mkpath(documents.filePath(name));
    return documents.filePath(name);
}

// Written through a temporary file that replaces the old one only when complete, so a failed
// write never leaves a cut or empty report in place of a good one.
bool MainWindow::writeReport(const QString& path)
{
    FileSave::Error error;
    if (!FileSave::replaceFile(path, reportBytes(record, reportStep(), profileNameEdit->text()),
                               &error)) {
        // The run stays unsaved, so the exit and mode questions still ask.
        if (error.notOpened)
            cannotOpenReport();
        else
            warnReport(error.text());
        return false;
    }
    savedAppendCount = record.appendCount;
    confirmDone(tr("Отчет сохранен в файл %1").arg(QFileInfo(path).fileName()));
    return true;
}

void MainWindow::Save_graph()
{
    if (openedReportPath.isEmpty())
        SaveAS_graph();
    else
        writeReport(openedReportPath);
}

void MainWindow::SaveAS_graph()
{
    // A name of its own for each run: the profile and when the run began (now, for a run not
    // followed from its start).
    const QString folder = reportDialogFolder();
    const QDateTime start = runStartedAt.isValid() ? runStartedAt : QDateTime::currentDateTime();
    const QString suggestion =
        QDir(folder).filePath(suggestedReportName(profileNameEdit->text(), start));
    const QString path = askSaveFileName(nullptr, tr("Сохранить отчет  как..."), suggestion,
                                         QStringLiteral("(*.csv)"));
    if (path.isEmpty())
        return;
    rememberReportFolder(path);
    savedReportPath = path;
    writeReport(savedReportPath);
}

void MainWindow::Open_graph()
{
    const QString folder = reportDialogFolder();
    const QString previousPath = openedReportPath;
    openedReportPath = QFileDialog::getOpenFileName(nullptr, tr("Открыть отчет"), folder,
                                                    QStringLiteral("(*.csv)"));
    if (openedReportPath.isEmpty())
        return;
    rememberReportFolder(openedReportPath);

    // Read and checked before the editor and the chart are cleared: a file that is refused
    // costs nothing of what is shown, and a later save does not go to it.
    QFile file(openedReportPath);
    if (!file.open(QIODevice::ReadOnly)) {
        openedReportPath = previousPath;
        cannotOpenReport();
        return;
    }
    std::vector<ReportRow> rows(kReportRows);
    const ReportReadResult read = readReport(file, rows.data(), kReportRows);
    file.close();
    if (read.problem != ReportProblem::None) {
        openedReportPath = previousPath;
        warnReport(refusalText(read));
        return;
    }
    NewProf();
    std::copy(rows.begin(), rows.end(), reportRows);

    const int n = read.rowCount;
    for (int j = 1; j <= n; ++j) {
        record.timeSec[j] = reportRows[j].time;
        record.bottomTemp[j] = reportRows[j].bottomTemp;
        record.boardTemp[j] = reportRows[j].boardTemp;
    }
    QwtPlot* plot = ui->myPlot;
    boardCurve->setSamples(&record.timeSec[1], &record.boardTemp[1], n);
    bottomCurve->setSamples(&record.timeSec[1], &record.bottomTemp[1], n);
    showLiveCurve(boardCurve, plot);
    showLiveCurve(bottomCurve, plot);

    QVector<SetpointPoint> boardList;
    QVector<SetpointPoint> bottomList;
    collectSetpoints(reportRows, n, &boardList, &bottomList);

    bool segmentsCut = false;
    auto drawSegments = [&](const QVector<SetpointPoint>& list, QwtPlotCurve* curves,
                            Qt::GlobalColor color) {
        SetpointSegment segments[kOverlaySteps];
        const SegmentResult found = findSegments(list, segments, kOverlaySteps);
        segmentsCut = segmentsCut || found.more;
        for (int k = 0; k < found.count; ++k) {
            const double xs[2] = {double(segments[k].startTime), double(segments[k].endTime)};
            const double ys[2] = {double(segments[k].startValue), double(segments[k].endValue)};
            curves[k].setPen(chartPen(color, 3.0));
            curves[k].setSamples(xs, ys, 2);
            curves[k].attach(plot);
        }
    };
    drawSegments(boardList, reportBoardCurves, Qt::red);
    drawSegments(bottomList, reportBottomCurves, Qt::blue);

    // Another recording replaces the chart: its whole view, whatever the zoom was.
    showChartView(reportAxisMax(reportRows, n), ChartView::Reset);
    runStartedAt = QFileInfo(openedReportPath).lastModified();

    QStringList notes;
    if (read.moreRows)
        notes << tr("Отчет длиннее %1 строк: показаны первые %1").arg(kReportRows - 1);
    if (segmentsCut)
        notes << tr("В отчете больше %1 участков задания: показаны первые %1").arg(kOverlaySteps);
    for (const QString& note : notes)
        logText(note + QLatin1Char('\n'));
    if (!notes.isEmpty())
        statusBar()->showMessage(notes.join(QStringLiteral("; ")), 15000);
}
