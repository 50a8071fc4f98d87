#include "link/frame.h"
#include "link/serialline.h"
#include "simserver.h"
#include "testmain.h"

#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QtTest>

// The hand-offs between the window's thread and a line thread, as the station object makes
// them: queued calls into an object on its own QThread, queued signals back carrying a value
// type and a QString, and the serial port opened and used on that thread against the simulated
// station. Under ThreadSanitizer (./zelvo.sh test --sanitize=thread) they must run clean with
// tests/tsan.supp, which holds only what Qt's own locking hides from the tool.

struct LineReading {
    int count = 0;        // bytes of the reply, -1 without a port
    QByteArray reply;     // as received
    QVector<int> history; // a container shared implicitly between the threads
    QThread* thread = nullptr;
};
Q_DECLARE_METATYPE(LineReading)

// Lives on the line thread; its state is touched there only.
class LineWorker : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
    QVector<int> history;

    void exchange(const QString& device)
    {
        ++calls;
        LineReading r;
        r.thread = QThread::currentThread();
        quint8 buf[kFrameBufSize] = {};
        SerialLine serial;
        if (serial.open(device)) {
            buf[0] = Cmd::ReadStatus;
            frameBuild(buf, Cmd::ReadStatus, 0);
            r.count = serial.transact(buf, 3);
        } else {
            r.count = -1;
        }
        r.reply = QByteArray(reinterpret_cast<const char*>(buf), qMax(r.count, 0));
        history.append(r.count);
        r.history = history;
        emit reading(r, QStringLiteral("Обмен %1").arg(calls));
    }

signals:
    void reading(const LineReading& reading, const QString& text);
};

class ThreadHandoffTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void queuedCallsRunOnTheLineThread();
    void readingsReachTheWindowThread_data();
    void readingsReachTheWindowThread();

private:
    SimServer station;
    QThread line;
    LineWorker* worker = nullptr;
};

void ThreadHandoffTest::initTestCase()
{
    qRegisterMetaType<LineReading>();
}

void ThreadHandoffTest::init()
{
    SimServerOptions options;
    options.fast = true;
    options.speed = 0;
    QVERIFY2(station.start(options), qPrintable(station.errorString()));
    station.model().clearRequestLog();
    worker = new LineWorker;
    worker->moveToThread(&line);
    connect(&line, &QThread::finished, worker, &QObject::deleteLater);
    line.start();
}

void ThreadHandoffTest::cleanup()
{
    line.quit();
    line.wait();
    worker = nullptr;
    station.stop();
}

void ThreadHandoffTest::queuedCallsRunOnTheLineThread()
{
    // A lambda queued into the worker runs on its thread and answers by a queued call back.
    QThread* ranOn = nullptr;
    int callsSeen = 0;
    QEventLoop back;
    QMetaObject::invokeMethod(
        worker,
        [&, w = worker] {
            ++w->calls;
            const int calls = w->calls;
            QThread* here = QThread::currentThread();
            QMetaObject::invokeMethod(
                &back,
                [&, calls, here] {
                    ranOn = here;
                    callsSeen = calls;
                    back.quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    back.exec();
    QCOMPARE(ranOn, &line);
    QCOMPARE(callsSeen, 1);
}

void ThreadHandoffTest::readingsReachTheWindowThread_data()
{
    QTest::addColumn<int>("exchanges");
    QTest::newRow("one") << 1;
    QTest::newRow("several in a row") << 5;
}

void ThreadHandoffTest::readingsReachTheWindowThread()
{
    QFETCH(int, exchanges);
    // The status exchange runs on the line thread; its reply and a text come back queued to a
    // label of the window's thread.
    QLabel label;
    QVector<LineReading> readings;
    QEventLoop allIn;
    connect(worker, &LineWorker::reading, &label, [&](const LineReading& r, const QString& text) {
        label.setText(text);
        readings.append(r);
        if (readings.size() == exchanges)
            allIn.quit();
    });
    const QString device = station.devicePath();
    for (int i = 0; i < exchanges; ++i)
        QMetaObject::invokeMethod(worker, [w = worker, device] { w->exchange(device); });
    // Only a line thread that never answers ends the wait this way.
    QTimer::singleShot(120000, &allIn, &QEventLoop::quit);
    allIn.exec();

    QCOMPARE(readings.size(), exchanges);
    for (int i = 0; i < exchanges; ++i) {
        const LineReading& r = readings[i];
        QCOMPARE(r.thread, &line);
        QCOMPARE(r.count, 15);
        QVERIFY(frameCheck(reinterpret_cast<const quint8*>(r.reply.constData())));
        QCOMPARE(quint8(r.reply[0]), quint8(Cmd::ReadStatus));
        QCOMPARE(r.history.size(), i + 1);
    }
    QCOMPARE(label.text(), QStringLiteral("Обмен %1").arg(exchanges));
    QCOMPARE(station.model().requestLog().size(), exchanges);
}

ZELVO_TEST_MAIN(ThreadHandoffTest)

#include "tst_threadhandoff.moc"
