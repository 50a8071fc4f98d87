/*
 * Drives the main window's report commands (save, save as and open) through their slots, answers
 * the file dialogs and message boxes they raise, and checks the files written and what the chart
 * panel and RunRecording show afterwards. In each test, init fills the new window's live recording
 * through recordARun, and cleanup removes the reports folder, so every test starts without it.
 * Reports are written with writeFile and reportText, then opened or overwritten, to check the
 * header search, the field parser, the row and segment limits, refused files, and summaries chosen
 * in place of reports. Helpers that use QVERIFY return only from themselves, so callers that go on
 * afterwards check QTest::currentTestFailed.
 */
#include "app/mainwindow.h"
#include "filebytes.h"
#include "modalanswer.h"
#include "record/reportfile.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QDir>
#include <QLineEdit>
#include <QStatusBar>
#include <QtTest>
#include <memory>
#include <qwt_scale_div.h>

namespace
{

// The header line a report must contain; saved reports are expected to carry it as is, and one
// refused row changes a single field of it.
const QByteArray kHeader = "Time;\xD2\xED;T\xEF;Job_\xD2\xED;Job_T\xEF;Pwr_Bot;Pwr_Top";

// Answers the next file dialog with path ("" cancels). A path that does not exist is accepted
// all the same, even by an open dialog: the file may be gone by the time the program reads it.
std::shared_ptr<ModalAnswer> answerFileDialog(const QString& path)
{
    return modal_detail::answerNext<QFileDialog>(
        [path](QFileDialog* dialog, ModalAnswer& r) {
            // What the dialog showed is noted before it is answered: its folder, its first
            // preselected file as the proposal, and its name filters.
            r.text = dialog->directory().absolutePath();
            r.proposal = dialog->selectedFiles().value(0);
            r.filters = dialog->nameFilters();
            r.answered = true;
            // An empty path cancels, so a test can read the proposal without anything being
            // written.
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            // Without this, an existing target would raise the dialog's own overwrite
            // confirmation, which nothing here answers.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            // selectFile() leaves a focused name field as it is: type into it instead.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            else
                dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted); // done() is protected here
        },
        30000);
}

// A failed check returns from writeFile only; the failure is recorded, but the caller runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Rows "time;bottom;board;bottomJob;boardJob" under the report's first two lines.
QByteArray reportText(const QList<QByteArray>& rows, const QByteArray& eol = "\r\n",
                      const QByteArray& header = kHeader)
{
    // Each row gets ";50;25" as its two power fields, so "0;120;100;;150" becomes
    // "0;120;100;;150;50;25" plus the line end; the first line always carries step 5 and the name
    // AB.
    QByteArray text = "Step=5;Name=AB" + eol + header + eol;
    for (const QByteArray& row : rows)
        text += row + ";50;25" + eol;
    return text;
}

} // namespace

class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT
    QString reports;
    ChartPanel* chart() { return w->findChild<ChartPanel*>(); }
    RunRecording* recording() { return w->findChild<RunRecording*>(); }

    // Slots are called by name, so a renamed slot fails here at run time rather than at compile
    // time.
    void call(const char* slot) { QVERIFY(QMetaObject::invokeMethod(w.get(), slot)); }

    // "Открыть отчет" with that file chosen: it opens, and no message box comes up.
    void openWithoutABox(const QString& path)
    {
        // Any message box is answered Ok and counted, so a warning in place of a silent open shows
        // up as seen not being 0.
        auto dialog = answerFileDialog(path);
        auto boxes = answerMessageBoxes(QMessageBox::Ok);
        call("Open_graph");
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QCOMPARE(boxes->seen, 0);
        boxes->stop();
        QCOMPARE(recording()->openedReportPath(), path);
    }

    void compareBottomAxis(double from, double to)
    {
        const QwtScaleDiv& div = ui->myPlot->axisScaleDiv(QwtPlot::xBottom);
        QCOMPARE(div.lowerBound(), from);
        QCOMPARE(div.upperBound(), to);
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<SimFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
        // The reports folder lies under the fixture's documents path; tests create it through
        // RunRecording::reportsFolder when a file must be written there first.
        reports = fx->documentsPath() + QStringLiteral("/Отчеты");
    }

    void init()
    {
        makeWindow();
        // The later checks rely on this run, for example the profile name AB and a board
        // temperature of 102 at index 12.
        recordARun(recording()->live(), profileEditor()->profileNameEdit());
    }

    void cleanup()
    {
        w.reset();
        // Removing the folder after every test lets reportsFolderIsMadeWhenMissing find it absent.
        QDir(reports).removeRecursively();
    }

    void cleanupTestCase() { fx.reset(); }

    void reportsFolderIsMadeWhenMissing()
    {
        // Asking for the folder creates it when it is missing and returns its path.
        QVERIFY(!QFileInfo::exists(reports));
        QCOMPARE(RunRecording::reportsFolder(), reports);
        QVERIFY(QFileInfo(reports).isDir());
    }

    void saveAsWritesTheReport()
    {
        // The proposal keeps the hours and minutes of this start and drops its seconds.
        recording()->setRunStartedAt(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 31)));
        const QString target = reports + QStringLiteral("/run.csv");
        auto dialog = answerFileDialog(target);
        call("SaveAS_graph");

        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QCOMPARE(dialog->title, QStringLiteral("Сохранить отчет  как..."));
        QCOMPARE(dialog->text, reports);
        QCOMPARE(dialog->proposal, reports + QStringLiteral("/AB_2026-12-13_14-05.csv"));
        QCOMPARE(dialog->filters, QStringList{QStringLiteral("(*.csv)")});
        QCOMPARE(recording()->savedReportPath(), target);
        // The saved bytes must equal reportBytes at step 5; the first data row shows the order:
        // time, two temperatures, two setpoints, then the two powers.
        QCOMPARE(readAll(target), reportBytes(recording()->live(), 5, QStringLiteral("AB")));
        QVERIFY(readAll(target).startsWith("Step=5;Name=AB\r\n" + kHeader +
                                           "\r\n0;101;91;200;150;50;25\r\n"));

        // The next run proposes a name of its own, not the file just written.
        recording()->setRunStartedAt(QDateTime(QDate(2026, 12, 13), QTime(14, 31, 2)));
        auto again = answerFileDialog(QString());
        call("SaveAS_graph");
        QVERIFY(again->answered);
        QCOMPARE(again->proposal, reports + QStringLiteral("/AB_2026-12-13_14-31.csv"));
    }

    // A name typed without an extension gets the one of the dialog's filter, so the report is
    // listed by "Открыть отчет", the picture is written and the profile is listed by "Открыть".
    void typedNamesGetTheFiltersExtension_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("files"); // everything in the folder afterwards
        // A report has its results summary beside it.
        QTest::newRow("report") << "SaveAS_graph"
                                << "Отчеты"
                                << "otchet1.csv"
                                << QStringList{"otchet1.csv", "otchet1.results.txt"};
        QTest::newRow("chart image") << "saveChartImage"
                                     << "Отчеты"
                                     << "graf1.png" << QStringList{"graf1.png"};
        QTest::newRow("profile") << "SaveAS_File"
                                 << "Профили"
                                 << "prof1.prf" << QStringList{"prof1.prf"};
    }

    void typedNamesGetTheFiltersExtension()
    {
        QFETCH(QString, slot);
        QFETCH(QString, folder);
        QFETCH(QString, written);
        const QString dir = fx->documentsPath() + QLatin1Char('/') + folder;
        QDir().mkpath(dir);
        // Only the base name is typed, otchet1 for otchet1.csv, so the extension has to come from
        // the dialog's filter.
        const QString typed = QFileInfo(written).completeBaseName();
        auto dialog = answerNextFileDialogTyping(dir, typed);
        auto boxes = answerMessageBoxes(QMessageBox::Ok);
        if (slot == QLatin1String("saveChartImage")) {
            // The chart image goes through its action rather than a slot, after the board curve is
            // given two visible points and the chart actions are refreshed.
            chart()->boardCurve()->setSamples(QVector<QPointF>{{0, 20}, {10, 50}});
            chart()->boardCurve()->setVisible(true);
            chart()->updateChartActions();
            w->findChild<QAction*>(QStringLiteral("saveChartImage"))->trigger();
        } else
            call(qPrintable(slot));
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QCOMPARE(boxes->seen, 0);
        boxes->stop();
        QCOMPARE(dialog->chosen, dir + QLatin1Char('/') + written);
        // The full listing also shows that nothing else was written, such as a file under the bare
        // typed name.
        QTEST(QDir(dir).entryList(QDir::Files), "files");
        // More than 20 bytes only shows that real content was written; the content itself is not
        // compared.
        QVERIFY(readAll(dir + QLatin1Char('/') + written).size() > 20);
        QDir(dir).removeRecursively();
    }

    // The suggestion stays a plain file name in the reports folder; cancelling writes nothing.
    void suggestionAndCancel_data()
    {
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("six bytes") << "ABCDEFGH"
                                   << "ABCDEF_2026-12-13_08-00.csv";
        // "../x" becomes ".._x": the slash is replaced, so the suggestion stays a file in the
        // reports folder.
        QTest::newRow("folder separator") << "../x"
                                          << ".._x_2026-12-13_08-00.csv";
        QTest::newRow("empty") << ""
                               << "Отчет_2026-12-13_08-00.csv";
    }

    void suggestionAndCancel()
    {
        QFETCH(QString, profileName);
        QFETCH(QString, suggested);
        profileEditor()->profileNameEdit()->setText(profileName);
        recording()->setRunStartedAt(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
        auto dialog = answerFileDialog(QString());
        call("SaveAS_graph");
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QCOMPARE(dialog->proposal, reports + QLatin1Char('/') + suggested);
        // A cancelled save records no path and leaves the folder without files.
        QVERIFY(recording()->savedReportPath().isEmpty());
        QCOMPARE(QDir(reports).entryList(QDir::Files), QStringList());
    }

    void saveWithoutAnOpenedReportAsksForAName()
    {
        // With no opened report, Save asks for a name as Save As does and writes the same bytes.
        const QString target = reports + QStringLiteral("/asked.csv");
        auto dialog = answerFileDialog(target);
        call("Save_graph");
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QCOMPARE(readAll(target), reportBytes(recording()->live(), 5, QStringLiteral("AB")));
    }

    void saveOverwritesTheOpenedReport()
    {
        // The folder is made first so that writeFile can place the old file in it.
        RunRecording::reportsFolder();
        const QString target = reports + QStringLiteral("/opened.csv");
        writeFile(target, "old");
        recording()->setOpenedReportPath(target);
        // Selector index 2 is report step 10, so the overwrite is told apart from a step-5 save.
        reportStepComboOf(*w)->setCurrentIndex(2);
        call("Save_graph");
        QCOMPARE(readAll(target), reportBytes(recording()->live(), 10, QStringLiteral("AB")));
    }

    void aFailedWriteWarnsAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("oldFile");
        // No room for the temporary file's longer name next to it: the write cannot complete.
        QTest::newRow("replacement cannot be made")
            << QString(246, QLatin1Char('a')) + ".csv" << true;
        // The subfolder is not made for the save, so no file appears at all.
        QTest::newRow("folder missing") << "missing/x.csv" << false;
    }

    void aFailedWriteWarnsAndKeepsTheOldFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, oldFile);
        RunRecording::reportsFolder();
        const QString target = reports + QLatin1Char('/') + name;
        if (oldFile)
            writeFile(target, "old report");
        recording()->setOpenedReportPath(target);

        // Both failures give the same warning; an old file keeps its bytes, and the folder holds
        // no other file afterwards.
        auto box = answerNextMessageBox(QMessageBox::Ok);
        call("Save_graph");
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, QStringLiteral("Предупреждение"));
        QCOMPARE(box->text, QStringLiteral("Невозможно открыть отчет"));
        QCOMPARE(QFileInfo::exists(target), oldFile);
        if (oldFile)
            QCOMPARE(readAll(target), QByteArray("old report"));
        QCOMPARE(QDir(reports).entryList(QDir::Files).size(), oldFile ? 1 : 0);
    }

    void openShowsTheReport_data()
    {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF only") << QByteArray("\n");
    }

    void openShowsTheReport()
    {
        QFETCH(QByteArray, eol);
        RunRecording::reportsFolder();
        const QString path = reports + QStringLiteral("/five.csv");
        writeFile(path, reportText({"0;120;100;;150", "5;130;110;200;150", "10;140;120;200;150",
                                    "15;150;130;200;180", "20;160;140;;180"},
                                   eol));
        // Live counts of 7 are set so that the end of the test can show that opening a report does
        // not touch the live run.
        recording()->live().sampleCount = 7;
        recording()->live().reportRowCount = 7;

        auto dialog = answerFileDialog(path);
        call("Open_graph");
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QCOMPARE(dialog->title, QStringLiteral("Открыть отчет"));
        QCOMPARE(dialog->text, reports);
        QCOMPARE(dialog->filters, QStringList{QStringLiteral("(*.csv)")});
        QCOMPARE(recording()->openedReportPath(), path);

        QCOMPARE(points(*chart()->boardCurve()),
                 (QVector<QPointF>{{0, 100}, {5, 110}, {10, 120}, {15, 130}, {20, 140}}));
        QCOMPARE(points(*chart()->bottomCurve()),
                 (QVector<QPointF>{{0, 120}, {5, 130}, {10, 140}, {15, 150}, {20, 160}}));
        for (QwtPlotCurve* c : {chart()->boardCurve(), chart()->bottomCurve()}) {
            QCOMPARE(c->plot(), ui->myPlot);
            QVERIFY(c->isVisible());
        }
        QCOMPARE(recording()->openedCount(), 5);
        // Opened rows start at index 1: openedRows()[5] is the fifth and last row.
        QCOMPARE(recording()->openedRows()[5].time, quint16(20));
        QCOMPARE(recording()->openedRows()[5].bottomTemp, quint16(160));
        QCOMPARE(recording()->openedRows()[5].boardTemp, quint16(140));

        // Job fields become segments of equal setpoints: board jobs 150, 150, 150, 180, 180 give
        // 0..10 at 150 and 15..20 at 180, while bottom jobs empty, 200, 200, 200, empty give one
        // segment at 200 over 5..15; an empty field starts no segment.
        QCOMPARE(points(*chart()->reportBoardCurve(0)), (QVector<QPointF>{{0, 150}, {10, 150}}));
        QCOMPARE(points(*chart()->reportBoardCurve(1)), (QVector<QPointF>{{15, 180}, {20, 180}}));
        QCOMPARE(chart()->reportBoardCurve(2)->dataSize(), size_t(0));
        QCOMPARE(points(*chart()->reportBottomCurve(0)), (QVector<QPointF>{{5, 200}, {15, 200}}));
        QCOMPARE(chart()->reportBottomCurve(1)->dataSize(), size_t(0));
        for (QwtPlotCurve* c : {chart()->reportBoardCurve(0), chart()->reportBottomCurve(0)}) {
            QCOMPARE(c->plot(), ui->myPlot);
            QCOMPARE(c->pen().widthF(), 3.0);
            QCOMPARE(c->pen().capStyle(), Qt::SquareCap);
            QCOMPARE(c->pen().joinStyle(), Qt::BevelJoin);
        }
        QCOMPARE(chart()->reportBoardCurve(0)->pen().color(), QColor(Qt::red));
        QCOMPARE(chart()->reportBottomCurve(0)->pen().color(), QColor(Qt::blue));
        // The bottom axis ends at the report's last time, 20 s.
        compareBottomAxis(0, 20);

        // The live run stays as it was beneath the opened report.
        QCOMPARE(recording()->live().sampleCount, 7);
        QCOMPARE(recording()->live().reportRowCount, 7);
        QCOMPARE(recording()->live().bottomPower[1], 50);
    }

    // A file is read and checked before anything shown is replaced: a refused one says why and
    // leaves the report shown, the editor, and the file a later save goes to, as they were.
    void aRefusedFileKeepsWhatIsShown_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("fill"); // repeated after the text up to 64 MB
        QTest::addColumn<QString>("why");
        // This header differs from kHeader in its third field only.
        QTest::newRow("wrong header")
            << reportText({"0;120;100;;150", "5;130;110;;150"}, "\r\n",
                          "Time;\xD2\xED;\xD2\xEF;Job_\xD2\xED;Job_T\xEF;Pwr_Bot;Pwr_Top")
            << QByteArray()
            << "в нем нет строки заголовка Time;Тн;Tп;Job_Тн;Job_Tп;Pwr_Bot;Pwr_Top";
        QTest::newRow("64 MB of junk")
            << QByteArray() << QByteArray("junk ")
            << "в нем нет строки заголовка Time;Тн;Tп;Job_Тн;Job_Tп;Pwr_Bot;Pwr_Top";
    }

    void aRefusedFileKeepsWhatIsShown()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, fill);
        QFETCH(QString, why);
        RunRecording::reportsFolder();
        const QString good = reports + QStringLiteral("/good.csv");
        writeFile(good, reportText({"0;120;100;;150", "5;130;110;;150"}));
        auto first = answerFileDialog(good);
        call("Open_graph");
        QVERIFY(first->answered);
        QCOMPARE(chart()->reportBoardCurve(0)->dataSize(), size_t(2));
        profileEditor()->profileNameEdit()->setText(QStringLiteral("KEEP"));
        const QVector<QPointF> board = points(*chart()->boardCurve());

        const QString bad = reports + QStringLiteral("/bad.csv");
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(text) == text.size());
            // Fill is repeated up to about 1 MiB per chunk: 1048576 / 5 gives 209715 copies of
            // "junk ", 1048575 bytes, written 64 times. qMax avoids a division by zero when fill
            // is empty, and the loop then writes nothing.
            const QByteArray chunk = fill.repeated((1 << 20) / qMax(fill.size(), 1));
            for (int k = 0; !fill.isEmpty() && k < 64; ++k)
                QVERIFY(f.write(chunk) == chunk.size());
        }
        auto second = answerFileDialog(bad);
        auto box = answerNextMessageBox(QMessageBox::Ok);
        // The bad file raises one warning that names the reason it was refused.
        call("Open_graph");
        QVERIFY(second->answered);
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, QStringLiteral("Предупреждение"));
        QCOMPARE(box->text, QStringLiteral("Файл не является отчетом: ") + why);

        // The live curve, the report overlay, the axis, the editor's name and the opened path must
        // all still be those of good.csv.
        QCOMPARE(points(*chart()->boardCurve()), board);
        QCOMPARE(points(*chart()->reportBoardCurve(0)), (QVector<QPointF>{{0, 150}, {5, 150}}));
        compareBottomAxis(0, 5);
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("KEEP"));
        QCOMPARE(recording()->openedReportPath(), good);
    }

    // An opened report stands in for the live run's times and temperatures, in the chart and in
    // a later save; the live samples stay beneath it until the live run is written to again.
    void anOpenedReportStandsInForTheLiveRun()
    {
        RunRecording::reportsFolder();
        const QString path = reports + QStringLiteral("/two.csv");
        // The rows carry no setpoints, so only the report's times and temperatures come into play.
        writeFile(path, reportText({"0;120;100;;", "5;130;110;;"}));
        auto dialog = answerFileDialog(path);
        call("Open_graph");
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        // Opening leaves the live samples beneath: index 12 still holds the 102 that recordARun
        // wrote.
        QCOMPARE(recording()->live().boardTemp[12], 102.0);
        QCOMPARE(recording()->live().reportRowCount, 12);

        // Rows 1..12 of the live run, with the report's times and temperatures (none past its
        // two rows) and the live run's setpoints and powers.
        call("Save_graph");
        // At step 5 the save writes rows 1, 6 and 11 of the twelve. Row 1 takes the report's first
        // row; the other two lie past its two rows and read 0, while the setpoints and powers come
        // from the live run.
        QCOMPARE(readAll(path), "Step=5;Name=\r\n" + kHeader +
                                    "\r\n0;120;100;200;150;50;25\r\n0;0;0;200;150;50;25\r\n"
                                    "0;0;0;200;150;50;25\r\n");

        // Written to again, the live run takes the report's values first.
        recordingOf(*w)->restartRecording();
        QCOMPARE(recording()->live().timeSec[1], 65535.0);
        // After the restart, slot 2 holds the report's second row (5 s, board 110), slot 12 is
        // cleared and no report counts as opened.
        QCOMPARE(recording()->live().timeSec[2], 5.0);
        QCOMPARE(recording()->live().boardTemp[2], 110.0);
        QCOMPARE(recording()->live().boardTemp[12], 0.0);
        QVERIFY(!recording()->hasOpened());
    }

    void cancelledOpenChangesNothingElse()
    {
        // A cancelled open clears the remembered path, so a later Save asks for a name instead of
        // writing to the old file.
        recording()->setOpenedReportPath(QStringLiteral("/somewhere/old.csv"));
        auto dialog = answerFileDialog(QString());
        call("Open_graph");
        QVERIFY(dialog->answered);
        QVERIFY(recording()->openedReportPath().isEmpty());
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("AB")); // no reset ran
        // The live run is not reset either.
        QCOMPARE(recording()->live().boardTemp[12], 102.0);
    }

    void anUnreadableReportWarns()
    {
        // The folder exists but gone.csv is never written, so reading it fails.
        const QString missing = RunRecording::reportsFolder() + QStringLiteral("/gone.csv");
        auto dialog = answerFileDialog(missing);
        auto box = answerNextMessageBox(QMessageBox::Ok);
        call("Open_graph");
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, QStringLiteral("Предупреждение"));
        QCOMPARE(box->text, QStringLiteral("Невозможно открыть отчет"));
        // Nothing was shown of it, so a save does not go there.
        QVERIFY(recording()->openedReportPath().isEmpty());
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("AB")); // no reset ran
    }

    // Whatever lies before the header, and whatever a row holds, the file opens with the rows
    // as the field parser reads them: a field it did not reach reads 0.
    void aReportOpensWithTheRowsTheFieldParserReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVector<QPointF>>("board");
        QTest::addColumn<QVector<QPointF>>("bottom");
        QByteArray junk = "Step=5;Name=AB\r\n" + QByteArray(5000, 'x') + "\r\n";
        for (int k = 3; k <= 19; ++k)
            junk += "line " + QByteArray::number(k) + "\tof notes\r\n";
        QTest::newRow("the header on line 20, after a line of 5000 bytes")
            << junk + kHeader + "\r\n0;120;100;;150;50;25\r\n5;130;110;;150;50;25\r\n"
            << QVector<QPointF>{{0, 100}, {5, 110}} << QVector<QPointF>{{0, 120}, {5, 130}};
        // A field is read as digits up to the first other byte, and the fields after it read 0:
        // "13x0" gives bottom 13 and board 0, "140" followed by a tab gives bottom 140 and board
        // 0, and the "<html>" line becomes a row at (0, 0).
        QTest::newRow("a letter, a tab and text in the rows")
            << reportText({"0;120;100;;150x", "5;13x0;110;;150", "10;140\t;120;;150"}) +
                   "<html>\r\n15;150;130;;150;50;25\r\n"
            << QVector<QPointF>{{0, 100}, {5, 0}, {10, 0}, {0, 0}, {15, 130}}
            << QVector<QPointF>{{0, 120}, {5, 13}, {10, 140}, {0, 0}, {15, 150}};
    }

    void aReportOpensWithTheRowsTheFieldParserReads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QVector<QPointF>, board);
        QFETCH(QVector<QPointF>, bottom);
        const QString path = RunRecording::reportsFolder() + QStringLiteral("/odd.csv");
        writeFile(path, text);
        openWithoutABox(path);
        // openWithoutABox returns from itself on failure, so the test stops here instead of
        // comparing curves of a report that did not open.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(points(*chart()->boardCurve()), board);
        QCOMPARE(points(*chart()->bottomCurve()), bottom);
    }

    // A file of some megabytes, its header far in, opens with the rows that fit.
    void aLargeFileOpens()
    {
        const QString path = RunRecording::reportsFolder() + QStringLiteral("/large.csv");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each block is 10002 bytes of notes, then 1000 lines "1;2;3;x" of 9 bytes each, 19002
            // bytes in all; 300 blocks put 5700600 bytes, more than 5 MiB, before the header, and
            // these lines of numbers must not be taken for rows.
            const QByteArray notes =
                QByteArray(10000, 'n') + "\r\n" + QByteArray("1;2;3;x\r\n").repeated(1000);
            for (int k = 0; k < 300; ++k)
                QVERIFY(f.write(notes) == notes.size());
            QByteArray rows = kHeader + "\r\n";
            for (int k = 1; k <= 9000; ++k)
                rows +=
                    QByteArray::number(k) + ";120;" + QByteArray::number(k % 300) + ";;;0;0\r\n";
            QVERIFY(f.write(rows) == rows.size());
            QVERIFY(f.size() > 5 << 20);
        }
        openWithoutABox(path);
        if (QTest::currentTestFailed())
            return;
        // Of the 9000 rows only kMaxSample are kept, and the status bar names the 7599 kept.
        QCOMPARE(chart()->boardCurve()->dataSize(), size_t(kMaxSample));
        QCOMPARE(chart()->boardCurve()->sample(0), QPointF(1, 1));
        QCOMPARE(chart()->boardCurve()->sample(kMaxSample - 1),
                 QPointF(kMaxSample, kMaxSample % 300));
        QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("первые 7599")));
    }

    // Each report's summary lies beside it under a name the report dialog does not list.
    void theReportDialogListsReportsOnly()
    {
        const QString target = reports + QStringLiteral("/run.csv");
        auto save = answerFileDialog(target);
        call("SaveAS_graph");
        QVERIFY2(save->answered, qPrintable(save->error));
        QCOMPARE(QDir(reports).entryList(QDir::Files),
                 (QStringList{QStringLiteral("run.csv"), QStringLiteral("run.results.txt")}));

        auto open = answerFileDialog(QString());
        call("Open_graph");
        QVERIFY2(open->answered, qPrintable(open->error));
        QStringList patterns;
        // Patterns are taken from inside each filter's parentheses, "(*.csv)" giving "*.csv", then
        // matched against the folder.
        for (const QString& filter : open->filters) {
            const QString inside =
                filter.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
            patterns += inside.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        // The summary run.results.txt beside run.csv must not match.
        QCOMPARE(QDir(reports).entryList(patterns, QDir::Files), QStringList{"run.csv"});
    }

    // A summary an earlier version wrote as "<report>.results.csv" is listed with the reports:
    // chosen, it opens its report beside it, or says what it is. Only its first line makes it
    // a summary: a report of that name opens as any other.
    void aSummaryChosenAsAReport_data()
    {
        // A summary is known by its first line; the lines after it only make it look like a real
        // one.
        const QByteArray summary = "Result;Value;Low;High;Inside\r\nWindow;SAC305;;;\r\n"
                                   "Peak;243.0;235.0;250.0;1\r\nPWI;40.0;;;\r\n";
        QTest::addColumn<QByteArray>("chosenBytes");
        QTest::addColumn<bool>("reportBeside");
        QTest::addColumn<QString>("opened"); // the report shown, "" for none
        QTest::addColumn<QString>("said");   // the warning, or else the status bar's message
        QTest::newRow("its report beside it")
            << summary << true << "run.csv"
            << "Файл run.results.csv — сводка результатов процесса; открыт ее отчет run.csv";
        QTest::newRow("its report gone")
            << summary << false << ""
            << "Файл run.results.csv — сводка результатов процесса, а не отчет. Ее отчет run.csv "
               "не найден.";
        // Same name but report content: the file opens itself and no status message is sent.
        QTest::newRow("a report of that name")
            << reportText({"0;90;80;;", "5;95;85;;"}) << true << "run.results.csv"
            << "";
    }

    void aSummaryChosenAsAReport()
    {
        QFETCH(QByteArray, chosenBytes);
        QFETCH(bool, reportBeside);
        QFETCH(QString, opened);
        QFETCH(QString, said);
        RunRecording::reportsFolder();
        const QString chosen = reports + QStringLiteral("/run.results.csv");
        writeFile(chosen, chosenBytes);
        if (reportBeside)
            writeFile(reports + QStringLiteral("/run.csv"),
                      reportText({"0;120;100;;", "5;130;110;;"}));
        const QVector<QPointF> before = points(*chart()->boardCurve());
        // The spy counts status messages; when the report beside is opened, that message says
        // which report it was.
        QSignalSpy told(chart(), &ChartPanel::statusMessage);

        auto dialog = answerFileDialog(chosen);
        auto boxes = answerMessageBoxes(QMessageBox::Ok);
        call("Open_graph");
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        boxes->stop();
        // With no report beside, one box explains why, and nothing shown changes.
        if (opened.isEmpty()) {
            QCOMPARE(boxes->seen, 1);
            QCOMPARE(boxes->text, said);
            QVERIFY(recording()->openedReportPath().isEmpty());
            QCOMPARE(points(*chart()->boardCurve()), before);
            return;
        }
        QCOMPARE(boxes->seen, 0);
        QCOMPARE(recording()->openedReportPath(), reports + QLatin1Char('/') + opened);
        QCOMPARE(told.count(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty())
            QCOMPARE(told.at(0).at(0).toString(), said);
        // The rows of run.csv give board 100 and 110, the chosen file's own rows 80 and 85.
        QCOMPARE(points(*chart()->boardCurve()), opened == QLatin1String("run.csv")
                                                     ? (QVector<QPointF>{{0, 100}, {5, 110}})
                                                     : (QVector<QPointF>{{0, 80}, {5, 85}}));
    }

    void aLongReportIsCutAndSaysSo()
    {
        RunRecording::reportsFolder();
        QList<QByteArray> rows;
        // Board jobs for k up to 80 are 100 + (k - 1) / 2, so rows 1 and 2 are at 100, rows 29 and
        // 30 at 114 and rows 79 and 80 at 139: forty segments, of which only the first fifteen,
        // indices 0 to 14, are drawn.
        for (int k = 1; k <= 7700; ++k) {
            // Forty two-row runs of board setpoints, then none.
            const QByteArray job = k <= 80 ? QByteArray::number(100 + (k - 1) / 2) : QByteArray();
            rows << QByteArray::number(k) + ";120;100;;" + job;
        }
        const QString path = reports + QStringLiteral("/long.csv");
        writeFile(path, reportText(rows));
        auto dialog = answerFileDialog(path);
        call("Open_graph");
        QVERIFY(dialog->answered);

        QCOMPARE(chart()->boardCurve()->dataSize(), size_t(kMaxSample));
        QCOMPARE(recording()->openedCount(), kMaxSample);
        // Rows start at index 1 and row k has time k, so the last row kept has time kMaxSample.
        QCOMPARE(recording()->openedRows()[kMaxSample].time, quint16(kMaxSample));
        QCOMPARE(points(*chart()->reportBoardCurve(14)), (QVector<QPointF>{{29, 114}, {30, 114}}));
        // The sixteenth board segment (31..32 s at 115) is drawn nowhere.
        for (const QwtPlotItem* item : ui->myPlot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            const auto* curve = static_cast<const QwtPlotCurve*>(item);
            QVERIFY(!points(*curve).contains(QPointF(31, 115)));
        }
        // The message names both cuts: the 7599 rows kept and the 15 segments kept.
        const QString message = w->statusBar()->currentMessage();
        QVERIFY2(message.contains(QStringLiteral("первые 7599")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("первые 15")), qPrintable(message));
        compareBottomAxis(0, 7598.0 * 2);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_chartreport.moc"
