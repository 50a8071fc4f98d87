#pragma once

#include "app/mainwindow.h"
#include "simfixture.h"

#include <QMetaObject>
#include <memory>

// The points a chart curve holds, for comparing with what a test expects drawn.
inline QVector<QPointF> points(const QwtPlotCurve& curve)
{
    QVector<QPointF> out;
    for (size_t k = 0; k < curve.dataSize(); ++k)
        out << curve.sample(int(k));
    return out;
}

// The main window over a simulated station, for tests that run the poll ticks themselves. Make
// the station first (the window reads its "Zelvo.ini" when it is built), then the window. A
// test class can inherit it after QObject to have `fx`, `w` and `tick()` as its own.
class WindowFixture
{
public:
    std::unique_ptr<SimFixture> fx;
    std::unique_ptr<MainWindow> w; // declared last: goes first, closing the port in time

    // One tick of the poll timer: the status poll, then the tick counter. True when the poll
    // got a valid reply.
    bool tick()
    {
        bool ok = false;
        QMetaObject::invokeMethod(w.get(), "GetStat", Q_RETURN_ARG(bool, ok));
        QMetaObject::invokeMethod(w.get(), "HandlerTimer");
        return ok;
    }

    // Closes the window, and with it the port, before the station goes away.
    void stop()
    {
        w.reset();
        fx.reset();
    }
};
