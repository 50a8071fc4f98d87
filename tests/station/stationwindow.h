#pragma once

#include "link/frame.h"
#include "windowfixture.h"

#include <QBrush>
#include <QIcon>
#include <QImage>
#include <QMetaObject>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVector>
#include <memory>

// The main window connected to a simulated station, with its poll timer stopped: the test
// runs each tick itself, so every request in the station's log belongs to one known call.
// A test class inherits it after QObject; start() in init(), stop() in cleanup().
class StationWindow : public WindowFixture
{
public:
    // fast = false: the station answers at 9600-baud line timing.
    bool start(QString* error, bool fast = true)
    {
        SimFixtureOptions options;
        options.fast = fast;
        options.speed = 0;
        options.selectPort = true;
        fx = std::make_unique<SimFixture>(options);
        if (!fx->isValid()) {
            *error = fx->errorString();
            return false;
        }
        w = std::make_unique<MainWindow>();
        QMetaObject::invokeMethod(w.get(), "ExchangeOff");
        // The first valid reply counts a tick; the reply after it brings the link up.
        if (!tick() || !tick()) {
            *error = QStringLiteral("the simulated station did not answer");
            return false;
        }
        return true;
    }

    StationModel& model() { return fx->model(); }

    // Request frames with the given command code, in the order the station received them.
    QVector<QByteArray> requests(quint8 cmd) const
    {
        QVector<QByteArray> out;
        for (const QByteArray& r : fx->model().requestLog()) {
            if (!r.isEmpty() && quint8(r[0]) == cmd)
                out.append(r);
        }
        return out;
    }

    // Payload byte 0 of each request with the given code (block numbers, slots, positions).
    QVector<int> firstPayloadBytes(quint8 cmd) const
    {
        QVector<int> out;
        for (const QByteArray& r : requests(cmd))
            out.append(r.size() > 2 ? quint8(r[2]) : -1);
        return out;
    }
};

// 1, 2, ... n.
inline QVector<int> countingTo(int n)
{
    QVector<int> out;
    for (int k = 1; k <= n; ++k)
        out.append(k);
    return out;
}

// The colour of a table item's background brush; invalid when none was set.
inline QColor backgroundOf(const QTableWidget* table, int row, int column = 0)
{
    const QTableWidgetItem* item = table->item(row, column);
    if (!item || !item->data(Qt::BackgroundRole).isValid())
        return {};
    return item->data(Qt::BackgroundRole).value<QBrush>().color();
}

// Two icons are the same picture (icons made from one file still differ as objects).
inline bool sameIcon(const QIcon& icon, const QString& path)
{
    return icon.pixmap(32).toImage() == QIcon(path).pixmap(32).toImage();
}
