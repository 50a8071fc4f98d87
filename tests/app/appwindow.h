#pragma once

#include "app/mainwindow.h"
#include "link/frame.h"
#include "simfixture.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMetaObject>
#include <QTimer>
#include <QVector>
#include <memory>

// The main window on a simulated station behind COM1. The poll timer is stopped after
// construction and the test fires its timeout signal itself, so each tick runs through the
// window's own connections (poll, then tick count) at a moment the test chooses.
class AppWindow
{
public:
    // remembered: "Port" = 1 in Zelvo.ini, so the window connects at start.
    bool start(QString* error, bool remembered = true)
    {
        SimFixtureOptions options;
        options.fast = true;
        options.speed = 0; // the station's clock moves only when a tick asks it to
        options.selectPort = remembered;
        sim = std::make_unique<SimFixture>(options);
        if (!sim->isValid()) {
            *error = sim->errorString();
            return false;
        }
        window = std::make_unique<MainWindow>();
        // The window's only timer of its own is the poll timer.
        const auto timers = window->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        if (timers.size() != 1) {
            *error = QStringLiteral("the window has %1 timers, not one").arg(timers.size());
            return false;
        }
        pollTimer = timers.first();
        pollTimer->stop();
        return true;
    }

    // Two valid polls: the first counts a tick, the second finds the count at 1 and brings
    // the window up.
    bool startConnected(QString* error)
    {
        if (!start(error))
            return false;
        tick();
        tick();
        if (linkText() != QStringLiteral("Подключена")) {
            *error = QStringLiteral("the simulated station did not answer");
            return false;
        }
        return true;
    }

    void stop()
    {
        window.reset(); // closes the port before the station goes away
        sim.reset();
    }

    // One timer tick after the station's clock moved on by stationMs.
    void tick(qint64 stationMs = 0)
    {
        if (stationMs > 0)
            sim->model().advance(stationMs);
        QMetaObject::invokeMethod(pollTimer, "timeout");
        // A real tick ends in the event loop, where the calls it queued run (among them the
        // line gate's check that the station work is over): so do they here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    QString linkText() const
    {
        return window->findChild<QLabel*>(QStringLiteral("lCountError"))->text();
    }

    StationModel& model() { return sim->model(); }

    // Request frames with the given command code, in the order the station received them.
    QVector<QByteArray> requests(quint8 cmd) const
    {
        QVector<QByteArray> out;
        for (const QByteArray& r : sim->model().requestLog()) {
            if (!r.isEmpty() && quint8(r[0]) == cmd)
                out.append(r);
        }
        return out;
    }

    std::unique_ptr<SimFixture> sim;
    std::unique_ptr<MainWindow> window;
    QTimer* pollTimer = nullptr;
};

// Two icons show the same picture (icons made from one file still differ as objects).
inline bool sameIcon(const QIcon& icon, const QString& path)
{
    return !icon.isNull() && icon.pixmap(32).toImage() == QIcon(path).pixmap(32).toImage();
}
