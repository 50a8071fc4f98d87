// The reference for start-up time and memory: a main window holding nothing but an empty plot.
// With a number N as argument it also holds N plot curves that are never attached, the way the
// main window keeps its report overlay curves, to show what they cost.
#include "benchsupport.h"

#include <QApplication>
#include <QMainWindow>
#include <memory>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int curves = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    const QByteArray prefix = curves > 0 ? "curves_" : "minimal_";
    bench::result(prefix + "app_ms", bench::msSinceLaunch());
    std::unique_ptr<QwtPlotCurve[]> spare(curves > 0 ? new QwtPlotCurve[size_t(curves)] : nullptr);
    QMainWindow window;
    window.setCentralWidget(new QwtPlot(&window));
    window.resize(852, 562); // the main window's size
    bench::result(prefix + "constructed_ms", bench::msSinceLaunch());
    bench::FirstPaint probe(&window, prefix);
    window.show();
    return app.exec();
}
