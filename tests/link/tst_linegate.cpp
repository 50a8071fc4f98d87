// The gate that keeps exchanges one at a time and holds a close back until station work ends.
#include "link/linegate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtTest>

namespace
{

// Stands for the window: counts the close() calls the gate makes again.
class Closable : public QObject
{
    Q_OBJECT

public:
    int closes = 0;

public slots:
    bool close()
    {
        ++closes;
        return true;
    }
};

// Sends a close event as QWidget::close() does; true when it was accepted.
bool sendClose(QObject* window)
{
    QEvent close(QEvent::Close);
    QCoreApplication::sendEvent(window, &close);
    return close.isAccepted();
}

} // namespace

class LineGateTest : public QObject
{
    Q_OBJECT

private slots:
    void secondExchangeRefused()
    {
        LineGate gate;
        QVERIFY(gate.enter());
        QVERIFY(!gate.enter());
        QVERIFY(gate.exchanging());
        gate.leave();
        QVERIFY(!gate.exchanging());
        QVERIFY(gate.enter());
        gate.leave();
    }

    // The work lasts across the exchanges of one slot and ends only in the event loop outside
    // an exchange; a check that arrives inside a later exchange's waiting does not end it.
    void workEndsBackInTheEventLoop()
    {
        LineGate gate;
        QVERIFY(!gate.working());
        QVERIFY(gate.enter());
        gate.leave();
        QVERIFY(gate.working());
        QVERIFY(gate.enter());
        QCoreApplication::processEvents(); // as inside the second exchange's waiting
        QVERIFY(gate.working());
        gate.leave();
        QVERIFY(gate.working());
        QCoreApplication::processEvents();
        QVERIFY(!gate.working());
    }

    void closeHeldUntilWorkEnds()
    {
        LineGate gate;
        Closable window;
        gate.holdCloseOf(&window);
        QVERIFY(sendClose(&window)); // no work: the close goes through

        QVERIFY(gate.enter());
        QVERIFY(!sendClose(&window));
        gate.leave();
        QVERIFY(!sendClose(&window)); // between two exchanges of the same work
        QVERIFY(gate.enter());
        QCoreApplication::processEvents();
        gate.leave();
        QCOMPARE(window.closes, 0);
        QCoreApplication::processEvents();
        QCOMPARE(window.closes, 1); // once, however often it was asked
        QCoreApplication::processEvents();
        QCOMPARE(window.closes, 1);
    }

    void windowGoneBeforeWorkEnds()
    {
        LineGate gate;
        auto* window = new Closable;
        gate.holdCloseOf(window);
        QVERIFY(gate.enter());
        QVERIFY(!sendClose(window));
        gate.leave();
        delete window;
        QCoreApplication::processEvents();
        QVERIFY(!gate.working());
    }
};

QTEST_GUILESS_MAIN(LineGateTest)
#include "tst_linegate.moc"
