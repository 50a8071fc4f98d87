#pragma once

#include "app/mainwindow.h"
#include "formwidgets.h"
#include "link/connectionpanel.h"
#include "link/frame.h"
#include "link/portmenu.h"
#include "profile/profileeditor.h"
#include "record/alarmpanel.h"
#include "record/chartpanel.h"
#include "record/resultspanel.h"
#include "record/runrecording.h"
#include "simfixture.h"
#include "station/runcontrolpanel.h"
#include "station/stationthread.h"
#include "windowslots.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QStatusBar>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTest>
#include <QTimer>
#include <QVector>
#include <memory>

// The window's parts outside its form, found by type and objectName (its panels), never
// through its private members. A missing one ends the test
// program, naming it.
template <typename T> T* childOf(const QObject& window, const QString& name = QString())
{
    T* const child = window.findChild<T*>(name);
    if (!child)
        qFatal("the window has no %s named \"%s\"", T::staticMetaObject.className(),
               qPrintable(name));
    return child;
}

inline Connectport* connectionDialog(const QObject& window)
{
    return childOf<PortMenu>(window)->dialog();
}
inline RunMonitor& runMonitorOf(const QObject& window)
{
    return childOf<RunControlPanel>(window)->runMonitor();
}
inline ChartPanel* chartOf(const QObject& window)
{
    return childOf<ChartPanel>(window);
}
inline RunRecording* recordingOf(const QObject& window)
{
    return childOf<RunRecording>(window);
}
inline AlarmPanel* alarmPanelOf(const QObject& window)
{
    return childOf<AlarmPanel>(window);
}
// The status bar's widgets made in code have no objectName: found by what they are and show.
inline QComboBox* reportStepComboOf(const QObject& window)
{
    return childOf<QComboBox>(*childOf<QStatusBar>(window));
}
inline QLabel* reportStepLabelOf(const QObject& window)
{
    for (QLabel* label : childOf<QStatusBar>(window)->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Шаг отчета"))
            return label;
    }
    qFatal("the status bar has no label \"Шаг отчета\"");
}
// The first label the window puts in the status bar, an empty one that keeps its left end free.
inline QLabel* statusSpacerOf(const QObject& window)
{
    const auto labels =
        childOf<QStatusBar>(window)->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (labels.isEmpty())
        qFatal("the status bar has no label");
    return labels.first();
}

// ReadProfToBlock(row, column): the station's stored profile of that list row into the editor.
inline bool readProfToBlock(QObject& window, int row, int column)
{
    bool result = false;
    if (!QMetaObject::invokeMethod(&window, "ReadProfToBlock", Qt::DirectConnection,
                                   Q_RETURN_ARG(bool, result), Q_ARG(int, row), Q_ARG(int, column)))
        qFatal("the window has no slot ReadProfToBlock");
    return result;
}

// The points a chart curve holds, for comparing with what a test expects drawn.
inline QVector<QPointF> points(const QwtPlotCurve& curve)
{
    QVector<QPointF> out;
    for (size_t k = 0; k < curve.dataSize(); ++k)
        out << curve.sample(int(k));
    return out;
}

// The main window over a simulated station, for tests that run the poll ticks themselves. Make
// the station first (the window reads its "Zelvo.ini" when it is built), then the window:
// start() does both, or a test makes `fx` and `w` itself. A test class can inherit it after
// QObject to have `fx`, `w` and `tick()` as its own, or hold one as a member.
class WindowFixture
{
public:
    static constexpr int kWaitMs = 20000; // far beyond any station work: a hang fails
    static constexpr int kConnectTicks = 20;
    std::unique_ptr<SimFixture> fx;
    std::unique_ptr<MainWindow> w;   // goes before the station, closing the port in time
    std::unique_ptr<FormWidgets> ui; // the form of `w`, made with it
    // The window's station, also when a test made `w` itself.
    StationThread* stationThread() const { return w ? w->findChild<StationThread*>() : nullptr; }
    // The window's list of stored profiles.
    StationListPanel* stationList() const
    {
        return w ? w->findChild<StationListPanel*>() : nullptr;
    }
    // The window's results panel: the figures under the chart and the process window chosen.
    ResultsPanel* resultsPanel() const { return w ? w->findChild<ResultsPanel*>() : nullptr; }
    // The window's link as the operator sees it: the link label, its messages, the port menu.
    ConnectionPanel* connectionPanel() const
    {
        return w ? w->findChild<ConnectionPanel*>() : nullptr;
    }
    // The window's profile editor: the step table's profile, its name, its files.
    ProfileEditor* profileEditor() const { return w ? w->findChild<ProfileEditor*>() : nullptr; }

    // The station, answering at once with its clock standing still (it moves only when a test
    // says so), then the window with the station's poll timer stopped, so every request in the
    // station's log belongs to a call the test made. selectPort: "Port" = 1 in "Zelvo.ini", so the
    // window connects at start; fast = false: the station answers at 9600-baud line timing.
    // errorString() tells why it failed.
    bool start(bool selectPort = true, bool fast = true)
    {
        // A test may close the window (the exit command); the test run goes on.
        qApp->setQuitOnLastWindowClosed(false);
        SimFixtureOptions options;
        options.fast = fast;
        options.speed = 0;
        options.selectPort = selectPort;
        fx = std::make_unique<SimFixture>(options);
        if (!fx->isValid()) {
            m_error = fx->errorString();
            return false;
        }
        makeWindow();
        StationThread* const station = stationThread();
        if (!station) {
            m_error = QStringLiteral("the window has no station");
            return false;
        }
        station->setPolling(false);
        settle();
        return true;
    }

    // A new window and its form, in the place of the one before.
    void makeWindow()
    {
        ui.reset();
        w = std::make_unique<MainWindow>();
        ui = std::make_unique<FormWidgets>(w.get());
    }

    // start(), then valid polls until the link is up: the first counts a tick, the second finds
    // the count at 1. On a busy machine the station may miss the read's time limit now and
    // then; a missed poll only costs more ticks here, as it would at the bench.
    bool startConnected(bool fast = true)
    {
        if (!start(true, fast))
            return false;
        for (int tick = 0;
             tick < 2 || (tick < kConnectTicks && linkText() != QStringLiteral("Подключена"));
             ++tick)
            timerTick();
        if (linkText() != QStringLiteral("Подключена")) {
            m_error = QStringLiteral("the simulated station did not answer");
            return false;
        }
        return true;
    }

    // One tick of the station's poll, as its timer makes it, and everything the window does
    // with it: the status, the run monitor's follow-ups, the list check, the tick's end. True
    // when the poll got a valid reply.
    bool tick()
    {
        std::optional<bool> valid;
        StationThread* const station = stationThread();
        const auto polled =
            QObject::connect(station, &StationThread::polled,
                             [&valid](quint64, const std::optional<StatusReply>& status) {
                                 valid = status.has_value();
                             });
        bool ended = false;
        const auto end = QObject::connect(station, &StationThread::tickEnded,
                                          [&ended](quint64) { ended = true; });
        station->pollNow();
        const bool whole = QTest::qWaitFor([&ended] { return ended; }, kWaitMs);
        QObject::disconnect(polled);
        QObject::disconnect(end);
        return whole && settle() && valid.value_or(false);
    }

    // tick(), after the station's clock moved on by stationMs.
    void timerTick(qint64 stationMs = 0)
    {
        if (stationMs > 0)
            fx->model().advance(stationMs);
        tick();
    }

    // Waits until every request the window asked of the station has come back and been
    // applied (the window's commands return before their station work is done).
    bool settle()
    {
        StationThread* const station = stationThread();
        return !station ||
               QTest::qWaitFor([station] { return station->pendingRequests() == 0; }, kWaitMs);
    }

    // Closes the window, and with it the port, before the station goes away.
    void stop()
    {
        ui.reset();
        w.reset();
        fx.reset();
    }

    QString linkText() const
    {
        return w->findChild<QLabel*>(QStringLiteral("lCountError"))->text();
    }

    QString errorString() const { return m_error; }

    StationModel& model() { return fx->model(); }

    // stop(), then a failure when the station met a header block whose check code was not the
    // one of the blocks after it. For a test's cleanup().
    void stopCheckingCheckCodes()
    {
        const int mismatches = fx ? model().checkCodeMismatches() : 0;
        stop();
        QCOMPARE(mismatches, 0);
    }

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

private:
    QString m_error;
};

// Two icons show the same picture (icons made from one file still differ as objects).
inline bool sameIcon(const QIcon& icon, const QString& path)
{
    return !icon.isNull() && icon.pixmap(32).toImage() == QIcon(path).pixmap(32).toImage();
}

// The colour of a table item's background brush; invalid when none was set.
inline QColor backgroundOf(const QTableWidget* table, int row, int column = 0)
{
    const QTableWidgetItem* item = table->item(row, column);
    if (!item || !item->data(Qt::BackgroundRole).isValid())
        return {};
    return item->data(Qt::BackgroundRole).value<QBrush>().color();
}

// Twelve samples of a run in step 0 (which has both setpoints: bottom 200, board 150), as a
// recording left in the window of a profile named "AB": the test, a friend of the window, passes
// the live run of the window's `RunRecording` and the editor's `profileNameEdit()`.
inline void recordARun(RecordBuffers& r, QLineEdit* profileNameEdit)
{
    for (int i = 1; i <= 12; ++i) {
        r.timeSec[i] = i - 1;
        r.bottomTemp[i] = 100 + i;
        r.boardTemp[i] = 90 + i;
        r.bottomPower[i] = 50;
        r.topPower[i] = 25;
        r.runFlag[i] = 1;
        r.stepIndex[i] = 0;
    }
    r.sampleCount = 12;
    r.reportRowCount = 12;
    r.jobBottom[0] = 200;
    r.jobBoard[0] = 150;
    profileNameEdit->setText(QStringLiteral("AB"));
}

// 1, 2, ... n.
inline QVector<int> countingTo(int n)
{
    QVector<int> out;
    for (int k = 1; k <= n; ++k)
        out.append(k);
    return out;
}
