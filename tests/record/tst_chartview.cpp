// The chart beyond its curves and overlay: zoom and pan, the legend, the picture of the chart, a
// reference run and the overlay following the operator's edits.
#include "app/mainwindow.h"
#include "modalanswer.h"
#include "profile/profile.h"
#include "profilebuilders.h"
#include "record/chartexport.h"
#include "record/charttools.h"
#include "record/reportfile.h"
#include "runat.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>
#include <memory>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_legenditem.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

namespace
{

// Returns the lower and upper bound of the scale division Qwt is using for the axis now, so the
// pair shows the visible span after any zoom or pan rather than the span the program asked for.
QPair<double, double> range(QwtPlot* plot, int axis)
{
    const QwtScaleDiv& div = plot->axisScaleDiv(axis);
    return {div.lowerBound(), div.upperBound()};
}

// A file that cannot be opened reads as an empty array, which is why callers test the result with
// isEmpty before comparing contents.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the title of every plot item the legend lists, so a test compares which entries exist
// against a sorted expected list rather than checking how the legend lays them out.
QStringList legendTitles(const QwtPlotLegendItem* legend)
{
    QStringList out;
    for (const QwtPlotItem* item : legend->plotItems())
        out << item->title().text();
    out.sort(); // the order of the entries is Qwt's business
    return out;
}

} // namespace

// Every test slot starts from a window made by init() and ends with cleanup() destroying it and
// emptying the Documents folder, so no test inherits another's zoom state, reference run or saved
// files.
class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

    QwtPlot* plot() { return ui->myPlot; }
    // Looked up on each call rather than stored, so it finds the panel of whichever window
    // makeWindow created last.
    ChartPanel* chart() { return w->findChild<ChartPanel*>(); }
    RunRecording* recording() { return w->findChild<RunRecording*>(); }
    // All synthetic mouse, wheel, key and help events in these tests go to this widget, and the
    // canvas maps below convert its pixel positions into chart values.
    QWidget* canvas() { return plot()->canvas(); }

    // Three steps of 60, 90 and 30 s, drawn: the x axis runs 0..180.
    void drawThreeSteps()
    {
        // The steps are written straight into the profile and drawn by invoking GraphProf by name
        // through the meta-object system; the durations 60 + 90 + 30 give the 180 s whole view. A
        // QVERIFY failure here returns only from this helper, not from the calling test.
        profileEditor()->profile()->stepCount = 3;
        profileEditor()->profile()->steps[0] = simpleStep(BottomTemp, 180, Off, 0, 60);
        profileEditor()->profile()->steps[1] = simpleStep(BoardTemp, 120, Off, 0, 90);
        profileEditor()->profile()->steps[2] = simpleStep(Off, 0, BoardTemp, 217, 30);
        QVERIFY(QMetaObject::invokeMethod(w.get(), "GraphProf"));
    }

    // The window must be exposed so the canvas has its real size, and the replot brings the scale
    // maps up to that size before any canvas point is turned into a value.
    void showWindow()
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        plot()->replot();
    }

    // Builds the event the way a real one looks: the button is held during press and move, nothing
    // is held after release, and a move reports no changed button. sendEvent delivers it
    // synchronously, so its effect on the view is visible as soon as this returns.
    void mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // After a release the button has just gone up, so no button is reported as held.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // A move changes no button; press, release and double click report the button that
        // changed.
        const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
        QMouseEvent event(type, pos, canvas()->mapToGlobal(pos), changed, held, modifiers);
        QApplication::sendEvent(canvas(), &event);
    }

    // Press, two moves and a release: the handlers see motion through the midpoint before the end
    // point, rather than the pointer jumping straight from press to release.
    void drag(const QPoint& from, const QPoint& to, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, from, button, modifiers);
        mouse(QEvent::MouseMove, (from + to) / 2, button, modifiers);
        mouse(QEvent::MouseMove, to, button, modifiers);
        mouse(QEvent::MouseButtonRelease, to, button, modifiers);
    }

    // Press and release at the same point with no move in between, so nothing is dragged.
    void click(const QPoint& at, Qt::MouseButton button)
    {
        mouse(QEvent::MouseButtonPress, at, button);
        mouse(QEvent::MouseButtonRelease, at, button);
    }

    // The value of a canvas point on the current scales.
    QPointF valueAt(const QPoint& pos)
    {
        // Uses the inverse of the current canvas maps, so the result depends on the zoom in force
        // when called; tests capture values before zooming for that reason.
        return QPointF(plot()->canvasMap(QwtPlot::xBottom).invTransform(pos.x()),
                       plot()->canvasMap(QwtPlot::yLeft).invTransform(pos.y()));
    }

    // Exact comparisons of doubles: they hold because the program sets whole-number bounds such as
    // 0..180 and 0..500, not values computed from pixels.
    void compareView(double x0, double x1, double y0, double y1)
    {
        QCOMPARE(range(plot(), QwtPlot::xBottom), qMakePair(x0, x1));
        QCOMPARE(range(plot(), QwtPlot::yLeft), qMakePair(y0, y1));
    }

    // Any x span under 179 s counts as zoomed, one second under the 180 s whole view drawn by
    // drawThreeSteps; after a narrower whole view, such as the 60 s one, this test would report a
    // zoom that is not there.
    bool zoomedIn()
    {
        const auto x = range(plot(), QwtPlot::xBottom);
        return x.second - x.first < 179.0;
    }

    // A report of a run whose board reads 100 + t and bottom 150 + t at t = 0, 5, .. 45 s.
    QString writeReferenceReport(const QString& name)
    {
        // Fills indices 1 to 10 only; index i gets time 5(i-1), so i = 10 gives t = 45 s, board
        // 145 and bottom 195. An open or write failure returns an empty path, which callers reject
        // with QVERIFY.
        RecordBuffers r;
        for (int i = 1; i <= 10; ++i) {
            r.timeSec[i] = 5 * (i - 1);
            r.boardTemp[i] = 100 + r.timeSec[i];
            r.bottomTemp[i] = 150 + r.timeSec[i];
        }
        r.sampleCount = 10;
        r.reportRowCount = 10;
        // The report goes to the fixture's folder, outside Documents, so cleanup does not delete
        // it between tests.
        const QString path = fx->dir() + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !writeReportTo(f, r, 1, QStringLiteral("REF")))
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        // One SimFixture serves the whole test case; when it is invalid its error string is shown
        // and no test runs.
        fx = std::make_unique<SimFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
    }

    void init() { makeWindow(); }
    // The window is dropped before the Documents folder is removed, and the empty Documents folder
    // is recreated so the next test starts from the same folders.
    void cleanup()
    {
        w.reset();
        QDir(fx->documentsPath()).removeRecursively();
        QDir(fx->dir()).mkpath(QStringLiteral("Documents"));
    }
    void cleanupTestCase() { fx.reset(); }

    // Rectangle (Shift with the left button), right button, Home, double click, wheel and both
    // pans, and the program's own rescaling, which the zoom always returns to.
    void zoomAndPanReturnToTheChartsView()
    {
        showWindow();
        drawThreeSteps();
        // The starting whole view: 0..180 s from the three steps and 0..500 on the temperature
        // axis.
        compareView(0, 180, 0, 500);
        const QRect area = canvas()->contentsRect();
        // a is a quarter of the way in from the top left and b is the centre; as screen y grows
        // downwards, a has the smaller time and the higher temperature of the two.
        const QPoint a = area.topLeft() + QPoint(area.width() / 4, area.height() / 4);
        const QPoint b = area.center();
        // Taken before the zoom, because valueAt follows whatever scales are in force when it is
        // called.
        const QPointF va = valueAt(a);
        const QPointF vb = valueAt(b);

        // The rectangle from a to b becomes the new view: its left edge is a's time and its bottom
        // is b's temperature, within a pixel's worth of rounding, hence the tolerances of 1 s and
        // 2 °C.
        drag(a, b, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(zoomedIn());
        QVERIFY(qAbs(range(plot(), QwtPlot::xBottom).first - va.x()) < 1.0);
        QVERIFY(qAbs(range(plot(), QwtPlot::yLeft).first - vb.y()) < 2.0);
        // The read-out works on the zoomed scales.
        const QPoint middle = area.center();
        const QPointF there = valueAt(middle);
        // The tracker text must show the value under the pointer on the zoomed scales; int(v +
        // 0.5) rounds these positive values to the nearest whole number, so 37.6 °C would read 38.
        const QString text = static_cast<QwtPicker*>(chart()->picker())->trackerText(middle).text();
        QCOMPARE(text,
                 QStringLiteral("%1°C, %2cek").arg(int(there.y() + 0.5)).arg(int(there.x() + 0.5)));
        // Right click, Home and double click each lead back to the whole view; each is tried after
        // a fresh rectangle zoom.
        click(middle, Qt::RightButton);
        compareView(0, 180, 0, 500);

        drag(a, b, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(zoomedIn());
        // Home reaches the zoom only when the canvas holds keyboard focus.
        canvas()->setFocus();
        QTest::keyClick(canvas(), Qt::Key_Home);
        compareView(0, 180, 0, 500);

        drag(a, b, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(zoomedIn());
        mouse(QEvent::MouseButtonDblClick, middle, Qt::LeftButton);
        compareView(0, 180, 0, 500);

        // The wheel zooms in around the pointer: the value under it stays.
        const QPointF under = valueAt(a);
        // An angle delta of 120 is one notch of the wheel forwards; the checks below expect it to
        // zoom in while the value under the pointer stays within the same tolerances as the
        // rectangle zoom.
        QWheelEvent wheel(QPointF(a), QPointF(canvas()->mapToGlobal(a)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas(), &wheel);
        QVERIFY(zoomedIn());
        QVERIFY(qAbs(valueAt(a).x() - under.x()) < 1.0);
        QVERIFY(qAbs(valueAt(a).y() - under.y()) < 2.0);
        click(middle, Qt::RightButton);
        compareView(0, 180, 0, 500);

        // Panning moves the view without changing its width; Ctrl+left pans and does not zoom.
        for (auto pan :
             {std::make_pair(Qt::MiddleButton, Qt::KeyboardModifiers(Qt::NoModifier)),
              std::make_pair(Qt::LeftButton, Qt::KeyboardModifiers(Qt::ControlModifier))}) {
            // Dragging right by a fifth of the canvas width moves the view towards earlier times,
            // so its lower bound drops below -10 s while its width stays 180 s to within 1e-6.
            drag(b, b + QPoint(area.width() / 5, 0), pan.first, pan.second);
            const auto x = range(plot(), QwtPlot::xBottom);
            QVERIFY2(x.first < -10, qPrintable(QString::number(x.first)));
            QVERIFY(qAbs((x.second - x.first) - 180.0) < 1e-6);
            QTest::keyClick(canvas(), Qt::Key_Home);
            compareView(0, 180, 0, 500);
        }
        Q_UNUSED(vb);

        // Zoomed in, the program's redraw keeps the operator's view and makes its own the base.
        drag(a, b, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(zoomedIn());
        const auto zoomed = range(plot(), QwtPlot::xBottom);
        // Cutting the profile to its first 60 s step and redrawing while zoomed: the operator's
        // view must survive, and Home must then show the redraw's own 0..60 view.
        profileEditor()->profile()->stepCount = 1;
        QVERIFY(QMetaObject::invokeMethod(w.get(), "GraphProf"));
        QCOMPARE(range(plot(), QwtPlot::xBottom), zoomed);
        QTest::keyClick(canvas(), Qt::Key_Home);
        compareView(0, 60, 0, 500);
    }

    // The left button only reads values: the cross-hair follows it and the view stays.
    void leftButtonOnlyReadsValues()
    {
        showWindow();
        drawThreeSteps();
        const QRect area = canvas()->contentsRect();
        const QPoint a = area.topLeft() + QPoint(area.width() / 4, area.height() / 4);
        const QPoint b = area.center();
        // A plain left press and move must start the picker and not the zoomer.
        mouse(QEvent::MouseButtonPress, a, Qt::LeftButton);
        mouse(QEvent::MouseMove, b, Qt::LeftButton);
        QVERIFY(chart()->picker()->isActive());
        QVERIFY(!chart()->zoomer()->isActive());
        mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton);
        compareView(0, 180, 0, 500);
        // Index 0 of the zoom stack is the base view, so nothing was pushed by the plain left
        // drag.
        QCOMPARE(chart()->zoomer()->zoomRectIndex(), 0u);

        // Shift with the left button draws the rectangle and reads nothing.
        mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::ShiftModifier);
        mouse(QEvent::MouseMove, b, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(chart()->zoomer()->isActive());
        QVERIFY(!chart()->picker()->isActive());
        mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(zoomedIn());
    }

    // A zoom, pan or wheel zoom holds while the run goes on (the overlay sliding right during a
    // ramp) and while the operator edits the step table; Home shows the newest whole view.
    void zoomHoldsUntilTheOperatorReturns()
    {
        // The window is rebuilt after writeIni(true) so it reads the new settings when it is
        // created; the COM key is removed inside its own scope so the QSettings object is
        // destroyed, and its change written out, before ExchangeOff runs.
        w.reset();
        fx->writeIni(true);
        makeWindow();
        {
            QSettings settings(fx->iniPath(), QSettings::IniFormat);
            settings.remove(QStringLiteral("COM"));
        }
        QVERIFY(QMetaObject::invokeMethod(w.get(), "ExchangeOff"));
        // Two ticks run before the redaktor action is triggered; both must report success.
        QVERIFY(tick() && tick());
        ui->redaktor->trigger();
        QVERIFY(ui->redaktor->isChecked());
        showWindow();
        drawThreeSteps();
        // refreshTable puts the three steps into the table's cell widgets, which the duration edit
        // below uses.
        profileEditor()->profile()->refreshTable();
        const QRect area = canvas()->contentsRect();
        const QPoint a = area.topLeft() + QPoint(area.width() / 4, area.height() / 4);
        const QPoint b = area.center();

        // Waiting for a setpoint in step 1: every poll draws the rest of the profile further on.
        drag(a, b, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(zoomedIn());
        const auto x = range(plot(), QwtPlot::xBottom);
        const auto y = range(plot(), QwtPlot::yLeft);
        for (int t = 200; t <= 203; ++t) {
            runAt(runMonitorOf(*w), 2, t);
            QVERIFY(QMetaObject::invokeMethod(w.get(), "GraphProf"));
            QCOMPARE(range(plot(), QwtPlot::xBottom), x);
            QCOMPARE(range(plot(), QwtPlot::yLeft), y);
        }
        // The way back leads to the whole view of the last redraw: 203 + 90 + 30 s.
        click(b, Qt::RightButton);
        compareView(0, 323, 0, 500);
        // At the whole view the chart follows the run.
        runAt(runMonitorOf(*w), 2, 204);
        QVERIFY(QMetaObject::invokeMethod(w.get(), "GraphProf"));
        compareView(0, 324, 0, 500);
        // Returning to these arguments lets the next redraw draw the plain 180 s profile, which
        // the check after it confirms.
        runAt(runMonitorOf(*w), 0, 0);

        // Panned, then the operator edits a step's time: the overlay follows, the view stays.
        QVERIFY(QMetaObject::invokeMethod(w.get(), "GraphProf"));
        compareView(0, 180, 0, 500);
        // Middle button pan, as in the first test, giving a lower bound below -10 s.
        drag(b, b + QPoint(area.width() / 5, 0), Qt::MiddleButton);
        const auto panned = range(plot(), QwtPlot::xBottom);
        QVERIFY(panned.first < -10);
        auto* duration = qobject_cast<QDoubleSpinBox*>(ui->tableWidget->cellWidget(2, 11));
        QVERIFY(duration);
        duration->setFocus();
        duration->selectAll();
        // The typed 40 replaces the selected duration; QTRY_COMPARE waits until the overlay's
        // first bottom curve ends at 40 s, since the edit reaches the chart through the event
        // loop. Home then shows 40 + 90 + 30 = 160 s.
        QTest::keyClicks(duration, QStringLiteral("40"));
        QTRY_COMPARE(chart()->profileBottomCurve(0)->boundingRect().right(), 40.0);
        QCOMPARE(range(plot(), QwtPlot::xBottom), panned);
        canvas()->setFocus();
        QTest::keyClick(canvas(), Qt::Key_Home);
        compareView(0, 160, 0, 500);

        // The wheel too.
        QWheelEvent wheel(QPointF(a), QPointF(canvas()->mapToGlobal(a)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas(), &wheel);
        const auto wheeled = range(plot(), QwtPlot::xBottom);
        QVERIFY(wheeled.second - wheeled.first < 159);
        // A redraw with the run state set must keep the wheel zoom exactly.
        runAt(runMonitorOf(*w), 1, 10);
        QVERIFY(QMetaObject::invokeMethod(w.get(), "GraphProf"));
        QCOMPARE(range(plot(), QwtPlot::xBottom), wheeled);
        // The redraw draws the profile as edited, its first step 40 s long.
        mouse(QEvent::MouseButtonDblClick, b, Qt::LeftButton);
        compareView(0, 170, 0, 500);
    }

    // The whole view spans the profile and the reference; a long reference name is shortened in
    // the legend and shown whole in the entry's tool tip.
    void fullViewSpansTheReference()
    {
        showWindow();
        profileEditor()->profile()->stepCount = 1;
        profileEditor()->profile()->steps[0] = simpleStep(BottomTemp, 180, Off, 0, 10);
        QVERIFY(QMetaObject::invokeMethod(w.get(), "GraphProf"));
        // A single 10 s step gives a 0..10 s whole view.
        compareView(0, 10, 0, 500);

        RecordBuffers r;
        // 57 samples at t = 5(i-1) run from 0 to 280 s, which is why opening the reference widens
        // the whole view to 0..280.
        for (int i = 1; i <= 57; ++i) {
            r.timeSec[i] = 5 * (i - 1);
            r.boardTemp[i] = 25 + i;
            r.bottomTemp[i] = 30 + i;
        }
        r.sampleCount = 57;
        r.reportRowCount = 57;
        // A deliberately long name, so the legend has to shorten it.
        const QString name = QStringLiteral("Плата_БГА_бессвинцовая_эталон_2024-05-01_смена2.csv");
        const QString path = fx->dir() + QLatin1Char('/') + name;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(writeReportTo(f, r, 1, QStringLiteral("REF")));
        }
        // The next file dialog is answered with this path; answered and error tell whether that
        // happened.
        auto dialog = answerNextFileDialog(path);
        w->findChild<QAction*>(QStringLiteral("openReference"))->trigger();
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        compareView(0, 280, 0, 500);
        // The profile redrawn keeps the reference's end in view.
        QVERIFY(QMetaObject::invokeMethod(w.get(), "GraphProf"));
        compareView(0, 280, 0, 500);

        plot()->replot();
        canvas()->grab(); // the legend lays its entries out as it is painted
        // The legend's box inside the canvas must stay under a third of the canvas width, which
        // the long name would exceed if it were shown whole.
        const QRect legend = chart()->legend()->geometry(canvas()->contentsRect());
        QVERIFY2(legend.width() < canvas()->width() / 3,
                 qPrintable(QStringLiteral("%1 of %2").arg(legend.width()).arg(canvas()->width())));
        // The board curve of the reference must have exactly one entry rectangle; a tool-tip help
        // event at its centre must show the full, unshortened title.
        const QList<QRect> entry =
            chart()->legend()->legendGeometries(chart()->referenceBoardCurve());
        QCOMPARE(entry.size(), 1);
        QHelpEvent help(QEvent::ToolTip, entry.first().center(),
                        canvas()->mapToGlobal(entry.first().center()));
        QApplication::sendEvent(canvas(), &help);
        // QTRY_VERIFY waits because the tool tip can appear after the event is handled.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Эталон %1: Tп").arg(name));
        // Hidden so a tip left over does not affect later checks.
        QToolTip::hideText();

        // Without the reference the whole view is the profile's again.
        w->findChild<QAction*>(QStringLiteral("removeReference"))->trigger();
        compareView(0, 10, 0, 500);
    }

    // An opened report sets the view as before, and that view is where the zoom returns.
    void openedReportIsTheZoomBase()
    {
        // The report written here ends at t = 45 s, which sets the 0..45 view checked below.
        const QString path = writeReferenceReport(QStringLiteral("opened.csv"));
        QVERIFY(!path.isEmpty());
        auto dialog = answerNextFileDialog(path);
        ui->Open_graph->trigger();
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        compareView(0, 45, 0, 500);
        // An opened report counts as something shown, so saving an image is offered.
        QVERIFY(w->findChild<QAction*>(QStringLiteral("saveChartImage"))->isEnabled());
        // The rectangle starts at x = 10 and is 10 wide, giving 10..20; zoom(0) goes back to the
        // base of the stack, which must be the report's view.
        chart()->zoomer()->zoom(QRectF(10, 100, 10, 50));
        QCOMPARE(range(plot(), QwtPlot::xBottom), qMakePair(10.0, 20.0));
        chart()->zoomer()->zoom(0);
        compareView(0, 45, 0, 500);
    }

    void legendNamesWhatIsDrawn()
    {
        // Four base entries; sorted because legendTitles returns its titles sorted.
        QStringList named = {QStringLiteral("Термодатчик"), QStringLiteral("Н.нагреватель"),
                             QStringLiteral("Задание Tп"), QStringLiteral("Задание Тн")};
        named.sort();
        QVERIFY(chart()->legend());
        QCOMPARE(chart()->legend()->plot(), plot());
        QCOMPARE(legendTitles(chart()->legend()), named);

        // Fifteen step segments and a run still make one entry each.
        drawThreeSteps();
        recordingOf(*w)->restartRecording();
        StatusReply s;
        s.timeWord = 4;
        s.boardTemp = 50;
        s.statusBits = 0x41;
        chartOf(*w)->appendSample(s);
        plot()->replot();
        QCOMPARE(legendTitles(chart()->legend()), named);

        // The axis titles use fonts of 8 points or less and the plot carries no title.
        QCOMPARE(plot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("°C"));
        QCOMPARE(plot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("с"));
        for (int axis : {int(QwtPlot::yLeft), int(QwtPlot::xBottom)})
            QVERIFY(plot()->axisTitle(axis).font().pointSize() <= 8);
        QVERIFY(plot()->title().isEmpty());
    }

    void saveImageIsOfferedWhenTheChartShowsSomething()
    {
        // The image action must sit directly after SaveAS_graph in menu_3.
        const QList<QAction*> file = ui->menu_3->actions();
        const int save = file.indexOf(ui->SaveAS_graph);
        QCOMPARE(file.value(save + 1), w->findChild<QAction*>(QStringLiteral("saveChartImage")));
        QCOMPARE(w->findChild<QAction*>(QStringLiteral("saveChartImage"))->text(),
                 QStringLiteral("Сохранить график как изображение..."));
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("saveChartImage"))->isEnabled());
        drawThreeSteps();
        QVERIFY(w->findChild<QAction*>(QStringLiteral("saveChartImage"))->isEnabled());
        // After NewProf the chart shows nothing; the state is checked after aboutToShow, as when
        // the menu is opened.
        QVERIFY(QMetaObject::invokeMethod(w.get(), "NewProf"));
        emit ui->menu_3->aboutToShow();
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("saveChartImage"))->isEnabled());
    }

    void imageFiles_data()
    {
        // Each row runs imageFiles once with that file suffix.
        QTest::addColumn<QString>("suffix");
        QTest::newRow("png") << "png";
        QTest::newRow("svg") << "svg";
        QTest::newRow("pdf") << "pdf";
    }

    // Through the menu and its dialog: the reports folder, the run's report name with ".png", and
    // the file of the format its name asks for, A4 landscape at 150 dpi.
    void imageFiles()
    {
        QFETCH(QString, suffix);
        drawThreeSteps();
        profileEditor()->profileNameEdit()->setText(QStringLiteral("BGA1"));
        // A fixed start time makes the proposed name predictable: profile name, date, then hours
        // and minutes, with the seconds dropped.
        recording()->setRunStartedAt(QDateTime(QDate(2026, 12, 3), QTime(9, 5, 7)));
        const QString reports = fx->documentsPath() + QStringLiteral("/Отчеты");
        const QString path = reports + QStringLiteral("/chart.") + suffix;
        auto dialog = answerNextFileDialog(path);
        // Every message box would be answered with Ok; seen == 0 shows none appeared, and stop
        // ends the answering before later checks.
        auto boxes = answerMessageBoxes(QMessageBox::Ok);
        w->findChild<QAction*>(QStringLiteral("saveChartImage"))->trigger();
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QCOMPARE(boxes->seen, 0);
        boxes->stop();
        // The dialog opens in the reports folder and proposes a .png name, even when the file
        // chosen is .svg or .pdf; the format follows the chosen name.
        QCOMPARE(dialog->text, reports);
        QCOMPARE(QFileInfo(dialog->proposal).fileName(),
                 QStringLiteral("BGA1_2026-12-03_09-05.png"));

        const QByteArray bytes = readAll(path);
        QVERIFY(!bytes.isEmpty());
        // Exactly one file, the chosen one, ends up in the reports folder.
        QVERIFY(QDir(reports).entryList(QDir::Files) == QStringList{"chart." + suffix});
        if (suffix == QLatin1String("png")) {
            QImage image;
            QVERIFY(image.loadFromData(bytes, "PNG"));
            // A4 landscape at 150 dpi: 297 / 25.4 × 150 = 1753.9 rounds to 1754 px and 210 / 25.4
            // × 150 = 1240.2 rounds to 1240 px; multiplying dots per metre by 0.0254 gives dots
            // per inch.
            QCOMPARE(image.size(), QSize(1754, 1240));
            QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), 150);
        } else if (suffix == QLatin1String("svg")) {
            QSvgRenderer svg(bytes);
            QVERIFY(svg.isValid());
            QCOMPARE(svg.viewBoxF(), QRectF(0, 0, 1754, 1240));
            // The SVG must give its page size in millimetres, 297 × 210 to within half a
            // millimetre, alongside the 1754 × 1240 view box.
            QRegularExpression mm(QStringLiteral("width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""));
            const auto m = mm.match(QString::fromUtf8(bytes));
            QVERIFY(m.hasMatch());
            QVERIFY(qAbs(m.captured(1).toDouble() - 297) < 0.5);
            QVERIFY(qAbs(m.captured(2).toDouble() - 210) < 0.5);
            QVERIFY(bytes.contains("BGA1"));
        } else {
            QVERIFY(bytes.startsWith("%PDF-"));
            QVERIFY(bytes.trimmed().endsWith("%%EOF"));
            // "/MediaBox [" is 11 bytes long, so at + 11 is the first number; the 40 bytes taken
            // hold the four numbers up to ']', split at spaces into x, y, width and height.
            const int at = bytes.indexOf("/MediaBox [");
            QVERIFY(at > 0);
            const QByteArray box = bytes.mid(at + 11, 40);
            const QList<QByteArray> m = box.left(box.indexOf(']')).split(' ');
            QCOMPARE(m.size(), 4);
            QVERIFY(qAbs(m[2].toDouble() - 841.89) < 1); // 297 mm in points
            QVERIFY(qAbs(m[3].toDouble() - 595.28) < 1); // 210 mm
        }
    }

    void imageFailuresSayWhy_data()
    {
        // One row per failure, each with the text the warning must carry.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("unwritable") << "plain/chart.png"
                                    << "Невозможно сохранить изображение графика";
        QTest::newRow("unknown format")
            << "chart.jpg"
            << "Формат изображения задается расширением файла: .png, .svg или .pdf";
    }

    void imageFailuresSayWhy()
    {
        QFETCH(QString, name);
        drawThreeSteps();
        // A plain file where a folder should be: nothing can be written below it.
        const QString plain = fx->dir() + QStringLiteral("/plain");
        // Opening the file for writing creates it empty; the temporary QFile closes it at the end
        // of the statement.
        QFile(plain).open(QIODevice::WriteOnly);
        const QString path = fx->dir() + QLatin1Char('/') + name;
        auto dialog = answerNextFileDialog(path);
        auto box = answerNextMessageBox(QMessageBox::Ok);
        w->findChild<QAction*>(QStringLiteral("saveChartImage"))->trigger();
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QVERIFY2(box->answered, qPrintable(box->error));
        // QTEST compares the box's text with the message column of the current row.
        QTEST(box->text, "message");
        QCOMPARE(box->title, QStringLiteral("Предупреждение"));
        // Neither failure may leave a file behind: the chosen path does not exist and no .png or
        // .jpg is left in the fixture folder.
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(fx->dir()).entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")},
                                           QDir::Files),
                 QStringList());
    }

    // Drawn behind the rest from its own copy; a report saved with it shown is the same file.
    void referenceRunChangesNothingASaveWrites()
    {
        // A recorded run and its profile name are in place before any reference is opened, so the
        // report written now is the baseline.
        recordARun(recording()->live(), profileEditor()->profileNameEdit());
        const QString reports = fx->documentsPath() + QStringLiteral("/Отчеты");
        QDir().mkpath(reports);
        const QString without = reports + QStringLiteral("/without.csv");
        const QString with = reports + QStringLiteral("/with.csv");
        // The report written without a reference is compared byte for byte with one written while
        // the reference is shown.
        QVERIFY(chart()->writeReport(without));
        const auto boardBefore = points(*chart()->boardCurve());

        const QString ref = writeReferenceReport(QStringLiteral("good run.csv"));
        QVERIFY(!ref.isEmpty());
        auto dialog = answerNextFileDialog(ref);
        w->findChild<QAction*>(QStringLiteral("openReference"))->trigger();
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QCOMPARE(dialog->title, QStringLiteral("Открыть эталонный отчет"));

        QVector<QPointF> board, bottom;
        // The points expected from writeReferenceReport: t = 0, 5, .. 45 with board 100 + t and
        // bottom 150 + t.
        for (int t = 0; t < 50; t += 5) {
            board << QPointF(t, 100 + t);
            bottom << QPointF(t, 150 + t);
        }
        QCOMPARE(points(*chart()->referenceBoardCurve()), board);
        QCOMPARE(points(*chart()->referenceBottomCurve()), bottom);
        for (QwtPlotCurve* c : {chart()->referenceBoardCurve(), chart()->referenceBottomCurve()}) {
            QCOMPARE(c->plot(), plot());
            QVERIFY(c->isVisible());
            // Both reference curves sit below the grid and the run's board curve in z order, so
            // they are drawn behind them, and they are dashed.
            QVERIFY(c->z() < chart()->grid()->z());
            QVERIFY(c->z() < chart()->boardCurve()->z());
            QCOMPARE(c->pen().style(), Qt::DashLine);
        }
        QVERIFY(chart()->referenceBoardCurve()->pen().color().lightness() >
                QColor(Qt::black).lightness());
        const QStringList titles = legendTitles(chart()->legend());
        // Four base entries plus two reference entries make 6.
        QCOMPARE(titles.size(), 6);
        QVERIFY(titles.contains(QStringLiteral("Эталон good run.csv: Tп")));
        QVERIFY(titles.contains(QStringLiteral("Эталон good run.csv: Тн")));
        QVERIFY(w->findChild<QAction*>(QStringLiteral("removeReference"))->isEnabled());

        QVERIFY(chart()->writeReport(with));
        QCOMPARE(readAll(with), readAll(without));
        QCOMPARE(points(*chart()->boardCurve()), boardBefore);
        // The reference must not become the opened or saved report, nor change the recorded rows
        // or the profile name.
        QVERIFY(recording()->openedReportPath().isEmpty());
        QVERIFY(recording()->savedReportPath().isEmpty());
        QCOMPARE(recording()->live().reportRowCount, 12);
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("AB"));

        // A new profile, as every mode change makes, leaves the reference in place.
        QVERIFY(QMetaObject::invokeMethod(w.get(), "NewProf"));
        QCOMPARE(points(*chart()->referenceBoardCurve()), board);
        QVERIFY(chart()->referenceBoardCurve()->isVisible());

        // Removing hides the curves, empties their data, returns the legend to 4 entries and
        // disables its own action.
        w->findChild<QAction*>(QStringLiteral("removeReference"))->trigger();
        QVERIFY(!chart()->referenceBoardCurve()->isVisible());
        QCOMPARE(chart()->referenceBoardCurve()->dataSize(), size_t(0));
        QCOMPARE(legendTitles(chart()->legend()).size(), 4);
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("removeReference"))->isEnabled());
    }

    // In editor mode the overlay follows what the operator does in the step table, sends
    // nothing and leaves the setpoints of a report alone; the program's own table changes
    // are not followed.
    void overlayFollowsTheOperatorsEdits()
    {
        // The same start as zoomHoldsUntilTheOperatorReturns: new settings, no COM key,
        // ExchangeOff, two ticks and the redaktor action checked.
        w.reset();
        fx->writeIni(true);
        makeWindow();
        {
            QSettings settings(fx->iniPath(), QSettings::IniFormat);
            settings.remove(QStringLiteral("COM"));
        }
        QVERIFY(QMetaObject::invokeMethod(w.get(), "ExchangeOff"));
        QVERIFY(tick() && tick());
        ui->redaktor->trigger();
        QVERIFY(ui->redaktor->isChecked());
        showWindow();
        // The request log is cleared so that an empty log at the end shows the table edits sent
        // nothing.
        fx->model().clearRequestLog();
        QTableWidget* table = ui->tableWidget;
        // Row 2's cells at columns 1, 2 and 11 are the mode box and the two spin boxes the test
        // edits.
        auto* mode = qobject_cast<QComboBox*>(table->cellWidget(2, 1));
        auto* setpoint = qobject_cast<QDoubleSpinBox*>(table->cellWidget(2, 2));
        auto* duration = qobject_cast<QDoubleSpinBox*>(table->cellWidget(2, 11));
        QVERIFY(mode && setpoint && duration);

        // The operator chooses "Tн" with the keyboard: a blue segment at its default setpoint.
        mode->setFocus();
        // Four Down presses move the mode to index 4; the overlay must then draw a flat segment
        // from 0 to 15 s at whatever setpoint the box shows.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(mode->currentIndex(), 4);
        const double first = setpoint->value();
        QTRY_COMPARE(points(*chart()->profileBottomCurve(0)),
                     (QVector<QPointF>{{0, first}, {15, first}}));
        QCOMPARE(range(plot(), QwtPlot::xBottom), qMakePair(0.0, 15.0));

        setpoint->setFocus();
        // One Up press must raise the drawn segment by exactly 1.
        QTest::keyClick(setpoint, Qt::Key_Up);
        QTRY_COMPARE(points(*chart()->profileBottomCurve(0)),
                     (QVector<QPointF>{{0, first + 1}, {15, first + 1}}));
        duration->setFocus();
        duration->selectAll();
        QTest::keyClicks(duration, QStringLiteral("40"));
        QTRY_COMPARE(points(*chart()->profileBottomCurve(0)),
                     (QVector<QPointF>{{0, first + 1}, {40, first + 1}}));
        QCOMPARE(range(plot(), QwtPlot::xBottom), qMakePair(0.0, 40.0));

        // A row added at the last step is a default 15 s step: the axis grows with it.
        table->setCurrentCell(2, 0);
        profileEditor()->addRowButton()->click();
        QTRY_COMPARE(range(plot(), QwtPlot::xBottom), qMakePair(0.0, 55.0));
        QCOMPARE(chart()->profileBottomCurve(1)->dataSize(), size_t(0));
        // And removed again.
        table->setCurrentCell(3, 0);
        profileEditor()->removeRowButton()->click();
        QTRY_COMPARE(range(plot(), QwtPlot::xBottom), qMakePair(0.0, 40.0));

        // The edits send no request and leave the live recording's first bottom setpoint and
        // segment end at 0.
        QCOMPARE(fx->model().requestLog().size(), 0);
        QCOMPARE(recording()->live().jobBottom[0], 0.0);
        QCOMPARE(chart()->segmentEnd(0), 0.0);

        // The program writing the table is no edit: the chart stays as it is.
        ProfileData other = profileOf({simpleStep(BoardTemp, 99, Off, 0, 200)});
        static_cast<ProfileData&>(*profileEditor()->profile()) = other;
        profileEditor()->profile()->refreshTable();
        QTest::qWait(50);
        QCOMPARE(range(plot(), QwtPlot::xBottom), qMakePair(0.0, 40.0));
        QCOMPARE(chart()->profileBoardCurve(0)->dataSize(), size_t(0));

        // Soldering mode does not follow.
        ui->paika->trigger();
        QVERIFY(ui->paika->isChecked());
        const auto before = range(plot(), QwtPlot::xBottom);
        duration->setFocus();
        duration->setEnabled(true);
        QTest::keyClick(duration, Qt::Key_Up);
        QTest::qWait(50);
        QCOMPARE(range(plot(), QwtPlot::xBottom), before);
    }

    void referenceMustBeAReport()
    {
        const QString path = fx->dir() + QStringLiteral("/notes.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A three-column CSV that is not a report: opening it as a reference must warn and leave
        // no reference curve, action or legend entry behind.
        f.write("a;b;c\r\n1;2;3\r\n");
        f.close();
        auto dialog = answerNextFileDialog(path);
        auto box = answerNextMessageBox(QMessageBox::Ok);
        w->findChild<QAction*>(QStringLiteral("openReference"))->trigger();
        QVERIFY2(box->answered, qPrintable(box->error));
        QCOMPARE(box->title, QStringLiteral("Предупреждение"));
        QVERIFY(box->text.contains(QStringLiteral("notes.csv не является отчетом")));
        QVERIFY(!chart()->referenceBoardCurve()->isVisible());
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("removeReference"))->isEnabled());
        QCOMPARE(legendTitles(chart()->legend()).size(), 4);
    }

    // The results summary an earlier version wrote beside each report, "<report>.results.csv",
    // is listed by the reference's dialog too: chosen, its report becomes the reference.
    void aSummaryChosenAsReferenceShowsItsReport()
    {
        // good.csv is written first so that good.results.csv beside it names an existing report;
        // choosing the summary must load good.csv's 10 points without any message box.
        QVERIFY(!writeReferenceReport(QStringLiteral("good.csv")).isEmpty());
        const QString summary = fx->dir() + QStringLiteral("/good.results.csv");
        QFile f(summary);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Result;Value;Low;High;Inside\r\nPWI;40.0;;;\r\n");
        f.close();
        auto dialog = answerNextFileDialog(summary);
        auto boxes = answerMessageBoxes(QMessageBox::Ok);
        w->findChild<QAction*>(QStringLiteral("openReference"))->trigger();
        QVERIFY2(dialog->answered, qPrintable(dialog->error));
        QCOMPARE(boxes->seen, 0);
        boxes->stop();
        QVERIFY(chart()->referenceBoardCurve()->isVisible());
        QCOMPARE(chart()->referenceBoardCurve()->dataSize(), size_t(10));
        QVERIFY(legendTitles(chart()->legend()).contains(QStringLiteral("Эталон good.csv: Tп")));
    }
};

// The moc output included after this supplies the meta-object code for the Q_OBJECT class declared
// in this .cpp file, which its private slots need in order to run as tests.
ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_chartview.moc"
