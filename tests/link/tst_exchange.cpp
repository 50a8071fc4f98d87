// The window's exchange and link supervision against the simulated station.
#include "app/mainwindow.h"
#include "link/exchangelog.h"
#include "link/frame.h"
#include "link/portmenu.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <time.h>
#include <vector>

namespace
{

const QString kOfflineBoardText = QStringLiteral("Термодатчик:    ") + QStringLiteral("       °C");

// The bytes of the last reply dumped in a log text, in a frame buffer.
QVector<quint8> loggedReply(const QString& log)
{
    QVector<quint8> buf(kFrameBufSize, 0);
    const int at = log.lastIndexOf(QStringLiteral("Ответ:"));
    if (at < 0)
        return buf;
    const QString line = log.mid(at).section(QLatin1Char('\n'), 0, 0);
    const QStringList bytes =
        line.mid(line.indexOf(QLatin1Char(':')) + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < bytes.size() && i < kFrameBufSize; ++i)
        buf[i] = quint8(bytes.at(i).toUInt(nullptr, 16));
    return buf;
}

QString checksumLine(const quint8* buf)
{
    const quint8 count = quint8(qMin(buf[1] + 2, kFrameBufSize));
    return QStringLiteral("Ответ:  ") + frameDump(buf) +
           QStringLiteral("Ошибка: Контрольной суммы. ") + QString::number(crc8(buf, count), 16) +
           QStringLiteral(" \n");
}

// Calls back on every paint of a widget.
class PaintSpy : public QObject
{
public:
    PaintSpy(QWidget* widget, std::function<void()> onPaint) : m_onPaint(std::move(onPaint))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_onPaint();
        return false;
    }

private:
    std::function<void()> m_onPaint;
};

} // namespace

class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

private:
    void startWindow(const SimFixtureOptions& options = {})
    {
        fx = std::make_unique<SimFixture>(options);
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
        makeWindow();
    }

    // The port menu's COM1, with the station's poll stopped before its first tick: the test
    // delivers the ticks itself.
    void choosePort()
    {
        QMetaObject::invokeMethod(w.get(), "Com_1");
        stationThread()->setPolling(false);
        QVERIFY(settle());
        QVERIFY(w->findChild<PortMenu*>()->portOpen());
        QVERIFY(w->findChild<QAction*>(QStringLiteral("COM1"))->isChecked());
    }

    // The station polls by itself: its timer's tick comes and ends; then the poll is stopped.
    void awaitOwnTick()
    {
        QSignalSpy ended(stationThread(), &StationThread::tickEnded);
        QVERIFY(ended.wait(kWaitMs));
        stationThread()->setPolling(false);
        QVERIFY(settle());
    }

    // Connected and confirmed: the second valid poll has restored the window.
    void bringLinkUp()
    {
        choosePort();
        QVERIFY(tick());
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
    }

    QString log() const { return connectionDialog(*w)->textBrowser->toPlainText(); }
    void clearLog() { connectionDialog(*w)->textBrowser->clear(); }
    // Text for the log, as the station's thread hands it to the window.
    void logText(const QString& text) { emit stationThread()->logText(text); }

    // Work of the test's own on the window's station, between two ticks like an operator's
    // request; its result once the window has applied what it did.
    template <class R> R onStation(std::function<R(Station&)> work)
    {
        std::optional<R> result;
        stationThread()->run<R>(StationThread::Lane::Operator, std::move(work),
                                [&result](const R& r) { result = r; });
        settle();
        return result.value_or(R());
    }

    bool sendStatusRequest()
    {
        return onStation<bool>([](Station& s) { return s.commands().readStatus().has_value(); });
    }

    void closeLine()
    {
        stationThread()->closePort();
        QVERIFY(settle());
    }

    // Each command of the table through its typed call, with the payload the station accepts.
    bool sendCommand(quint8 code)
    {
        return onStation<bool>([code](Station& s) {
            StationCommands& c = s.commands();
            switch (code) {
            case Cmd::ReadStatus:
                return c.readStatus().has_value();
            case Cmd::RunControl:
                return c.runControl(false);
            case Cmd::ReadVar:
                return c.readVariable(StationVar::ProfileList).has_value();
            case Cmd::WriteVar:
                return c.writeVariable(StationVar::ProfileList, 0);
            case Cmd::ReadBlock:
                return c.readBlock(0).has_value();
            case Cmd::SelectStored:
                return c.selectStored(0);
            case Cmd::ReadListEntry:
                return c.readListEntry(0).has_value();
            case Cmd::WriteBlock:
                return c.writeBlock(0, StepBytes{});
            case Cmd::Store:
                return c.store(0);
            case Cmd::NewSlot:
                return c.newSlot().has_value();
            case Cmd::Delete:
                return c.remove(0);
            }
            return false;
        });
    }

private slots:
    void cleanup() { stop(); }

    void goodPollLogsNothing()
    {
        startWindow();
        bringLinkUp();
        clearLog();
        QVERIFY(tick());
        QCOMPARE(log(), QString());
    }

    void failedPollLogs_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("kind");
        QTest::newRow("silence") << int(Fault::Silence) << "incomplete";
        QTest::newRow("bad crc") << int(Fault::BadCrc) << "checksum";
        QTest::newRow("len 13") << int(Fault::Oversize) << "checksum";
        QTest::newRow("cut after 3 bytes") << int(Fault::Short) << "checksum";
        QTest::newRow("no port") << int(Fault::None) << "closed";
    }

    void failedPollLogs()
    {
        QFETCH(int, fault);
        QFETCH(QString, kind);
        startWindow();
        bringLinkUp();
        if (kind == QLatin1String("closed"))
            closeLine();
        else
            fx->model().setFault(Fault(fault));
        clearLog();
        QVERIFY(!tick());

        if (kind == QLatin1String("incomplete"))
            QCOMPARE(log(),
                     QStringLiteral("Ответ:   0x00 0x00 0x00\nОшибка: Сообщение неполное.\n"));
        else if (kind == QLatin1String("closed"))
            QCOMPARE(log(), QStringLiteral("Ошибка: Порт закрыт!!!\n"));
        else
            QCOMPARE(log(), checksumLine(loggedReply(log()).constData()));
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        QCOMPARE(w->linkSupervision().linkUp, 0);
    }

    // The CRC of a len-13 reply is reported in lower-case hexadecimal without a leading zero.
    void oversizeReportsItsCrc()
    {
        startWindow();
        bringLinkUp();
        fx->model().setFault(Fault::Oversize);
        clearLog();
        QVERIFY(!sendStatusRequest());
        const QVector<quint8> reply = loggedReply(log());
        QCOMPARE(int(reply[1]), 13);
        // The station's CRC checks out, so the computed one equals its byte at 2 + len.
        const QString hex = QString::number(reply[15], 16);
        QVERIFY(log().endsWith(QStringLiteral("Ошибка: Контрольной суммы. ") + hex + " \n"));
        QCOMPARE(log().count(QStringLiteral(" 0x")), 16);
        QVERIFY(!log().contains(QStringLiteral("неполное")));
    }

    // Bytes left in the buffer by the previous, identical reply would complete a cut-short
    // one; it is still a checksum error and never a valid reply.
    void cutShortReplyNotCompletedByOldBytes()
    {
        startWindow();
        bringLinkUp();
        QVERIFY(sendStatusRequest());
        fx->model().setFault(Fault::Short);
        clearLog();
        QVERIFY(!sendStatusRequest());
        // The buffer the log shows is the previous reply whole, its CRC sound.
        const QVector<quint8> reply = loggedReply(log());
        QCOMPARE(int(reply[1]), 12);
        QCOMPARE(crc8(reply.constData(), 14), reply[14]);
        QVERIFY(log().contains(QStringLiteral("Ошибка: Контрольной суммы. ")));
        QCOMPARE(w->linkSupervision().linkUp, 0);
    }

    // Station commands (codes from 0x20) are logged both ways; with the switch off, nothing.
    void commandsLogged()
    {
        startWindow();
        bringLinkUp();
        clearLog();
        auto newSlot = [this] {
            return onStation<bool>([](Station& s) { return s.commands().newSlot().has_value(); });
        };
        QVERIFY(newSlot());
        const QVector<quint8> reply = loggedReply(log());
        QCOMPARE(int(reply[0]), int(Cmd::NewSlot));
        QCOMPARE(int(reply[1]), 1);
        QCOMPARE(log(), QStringLiteral("\nЗапрос:  0x2A 0x00 0xB3\nОтвет:  ") +
                            frameDump(reply.constData()));

        connectionDialog(*w)->cBoxDiagn->setChecked(false);
        clearLog();
        QVERIFY(newSlot());
        fx->model().setFault(Fault::BadCrc);
        QVERIFY(!tick());
        QCOMPARE(log(), QString());
    }

    void tenFailedPollsFallBackOnce()
    {
        startWindow();
        bringLinkUp();
        fx->model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        QVERIFY(!tick());
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        QCOMPARE(w->linkSupervision().tickCount, 1); // the failed poll's tick still counts
        QCOMPARE(ui->Termo_1->text(), kOfflineBoardText);
        for (QAction* action : {ui->paika, ui->redaktor, ui->registrator, ui->PlayStop,
                                ui->Save_graph, ui->SaveAS_graph, ui->remove_prof})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));

        // Marks that a second fall-back would undo: Redaktor resets the readouts, NewProf
        // clears the name, the action list disables paika and remove_prof.
        ui->Termo_1->setText(QStringLiteral("mark"));
        profileEditor()->profileNameEdit()->setText(QStringLiteral("mark"));
        ui->paika->setEnabled(true);
        ui->remove_prof->setEnabled(true);
        for (int i = 0; i < 9; ++i) {
            QVERIFY(!tick());
            QCOMPARE(w->linkSupervision().linkFailCount, 1);
            QCOMPARE(w->linkSupervision().tickCount, 1);
        }
        QCOMPARE(ui->Termo_1->text(), QStringLiteral("mark"));
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("mark"));
        QVERIFY(ui->paika->isEnabled());
        QVERIFY(ui->remove_prof->isEnabled());
        QCOMPARE(log().count(QStringLiteral("Ошибка: Сообщение неполное.")), 10);
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        // Each failed tick still counted: the first valid poll after them brings the link back.
        fx->model().clearFaults();
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
    }

    void failureKeepsOrDropsRemoveProf_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("kept");
        QTest::newRow("bad crc") << int(Fault::BadCrc) << true;
        QTest::newRow("len 13") << int(Fault::Oversize) << true;
        QTest::newRow("cut after 3 bytes") << int(Fault::Short) << true;
        QTest::newRow("silence") << int(Fault::Silence) << false;
        QTest::newRow("no port") << int(Fault::None) << false;
    }

    void failureKeepsOrDropsRemoveProf()
    {
        QFETCH(int, fault);
        QFETCH(bool, kept);
        startWindow();
        bringLinkUp();
        ui->remove_prof->setEnabled(true);
        if (Fault(fault) == Fault::None)
            closeLine();
        else
            fx->model().setFault(Fault(fault));
        QVERIFY(!tick());
        QCOMPARE(ui->remove_prof->isEnabled(), kept);
        QVERIFY(!ui->paika->isEnabled());
        QVERIFY(!ui->SaveAS_graph->isEnabled());
    }

    // The window is restored by the first valid reply that finds the tick count at 1.
    void recoveryAtTickOne()
    {
        startWindow();
        choosePort();
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral(" Не подключена"));
        QVERIFY(!ui->paika->isEnabled());
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        for (QAction* action : {ui->Open_graph, ui->paika, ui->registrator, ui->redaktor})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));

        // Later valid polls repeat nothing.
        ui->paika->setEnabled(false);
        QVERIFY(tick());
        QVERIFY(!ui->paika->isEnabled());
        ui->paika->setEnabled(true);

        // Lost in soldering mode, the next poll brings it back and re-applies the mode.
        ui->paika->trigger();
        QVERIFY(settle());
        QVERIFY(!ui->redaktor->isEnabled());
        fx->model().setFault(Fault::Silence);
        QVERIFY(!tick());
        QVERIFY(!ui->paika->isEnabled());
        QVERIFY(ui->paika->isChecked());
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        QVERIFY(ui->paika->isEnabled());
        QVERIFY(ui->paika->isChecked());
        QVERIFY(!ui->redaktor->isEnabled());
        QVERIFY(!ui->registrator->isEnabled());
    }

    // After a failed poll, the next valid reply restores the window even when it answers an
    // operator's command; within one tick the mode is applied once, not by every reply.
    void commandReplyRestoresOncePerTick()
    {
        startWindow();
        bringLinkUp();
        ui->paika->trigger();
        QVERIFY(settle());
        fx->model().setFault(Fault::Silence);
        QVERIFY(!tick());
        QCOMPARE(w->linkSupervision().tickCount, 1);
        QVERIFY(!ui->paika->isEnabled());

        // The operator reads the list variable before the next poll.
        QVERIFY(onStation<bool>([](Station& s) {
            return s.commands().readVariable(StationVar::ProfileList).has_value();
        }));
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        QVERIFY(ui->paika->isEnabled());
        QVERIFY(ui->paika->isChecked());
        QVERIFY(!ui->redaktor->isEnabled()); // soldering mode applied again

        // Marks a second restoration in the same tick would undo.
        ui->paika->setEnabled(false);
        ui->redaktor->setEnabled(true);
        QVERIFY(sendStatusRequest());
        QVERIFY(!ui->paika->isEnabled());
        QVERIFY(ui->redaktor->isEnabled());
        QVERIFY(tick()); // the count moves on to 2: nothing more is restored
        QVERIFY(!ui->paika->isEnabled());
    }

    // A command failing between two ticks leaves the count at 0: the next poll does not yet
    // restore the window, the one after does.
    void commandFailureDelaysRecovery()
    {
        startWindow();
        bringLinkUp();
        fx->model().setFault(Fault::BadCrc);
        QVERIFY(!sendStatusRequest());
        QCOMPARE(w->linkSupervision().tickCount, 0);
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        QVERIFY(!ui->paika->isEnabled());
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        QVERIFY(ui->paika->isEnabled());
    }

    void connectAndDisconnectKeepFailCount()
    {
        startWindow();
        QCOMPARE(connectionDialog(*w)->cBoxSelectPort->currentText(), QStringLiteral("COM1"));
        connectionDialog(*w)->pButtonConnect->click();
        QVERIFY(settle());
        QCOMPARE(log(), QStringLiteral("Подключение к порту COM1 прошло удачно\n"));
        QVERIFY(w->findChild<PortMenu*>()->portOpen());
        QVERIFY(!connectionDialog(*w)->pButtonConnect->isEnabled());
        QVERIFY(connectionDialog(*w)->pButtonDiConnect->isEnabled());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        awaitOwnTick();
        QVERIFY(tick());
        QVERIFY(tick());

        fx->model().setFault(Fault::Silence);
        QVERIFY(!tick());
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        const int ticks = w->linkSupervision().tickCount;

        clearLog();
        connectionDialog(*w)->pButtonDiConnect->click();
        QVERIFY(settle());
        QCOMPARE(log(), QStringLiteral("Соединение разорвано\n"));
        QCOMPARE(ui->lCountError->text(), QStringLiteral(" Не подключена"));
        QVERIFY(connectionDialog(*w)->pButtonConnect->isEnabled());
        QVERIFY(!connectionDialog(*w)->pButtonDiConnect->isEnabled());
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        QCOMPARE(w->linkSupervision().tickCount, ticks);
        // The port is free again for anyone.
        {
            QSerialPort other(fx->devicePath());
            QVERIFY(other.open(QIODevice::ReadWrite));
        }

        // Reconnected, a failure before any valid reply does not fall back again.
        connectionDialog(*w)->pButtonConnect->click();
        stationThread()->setPolling(false);
        QVERIFY(settle());
        ui->Termo_1->setText(QStringLiteral("mark"));
        ui->paika->setEnabled(true);
        fx->model().setFault(Fault::Silence);
        QVERIFY(!tick());
        QCOMPARE(ui->Termo_1->text(), QStringLiteral("mark"));
        QVERIFY(ui->paika->isEnabled());
        // After a valid reply the next loss falls back again.
        QVERIFY(tick());
        fx->model().setFault(Fault::Silence);
        QVERIFY(!tick());
        QCOMPARE(ui->Termo_1->text(), kOfflineBoardText);
        QVERIFY(!ui->paika->isEnabled());
    }

    // Connecting while the port menu has a port open releases that port first.
    void connectWhilePortOpen()
    {
        startWindow();
        choosePort();
        connectionDialog(*w)->pButtonConnect->click();
        stationThread()->setPolling(false);
        QVERIFY(settle());
        QCOMPARE(log(), QStringLiteral("Подключение к порту COM1 прошло удачно\n"));
        QVERIFY(tick());
        connectionDialog(*w)->pButtonDiConnect->click();
        QVERIFY(settle());
        QSerialPort other(fx->devicePath());
        QVERIFY(other.open(QIODevice::ReadWrite));
    }

    void connectWithEmptyList()
    {
        fx = std::make_unique<SimFixture>();
        QVERIFY(fx->isValid());
        QSettings ini(fx->iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Devices/COM1"), fx->missingPortPath(1));
        ini.sync();
        makeWindow();
        QCOMPARE(connectionDialog(*w)->cBoxSelectPort->count(), 0);

        connectionDialog(*w)->pButtonConnect->click();
        QVERIFY(settle());
        // No name to open: the log never says "порту  не удалось" with an empty name.
        QCOMPARE(log(), QStringLiteral("Подключиться не удалось: ни один порт не открывается\n"));
        QVERIFY(!w->findChild<PortMenu*>()->portOpen());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        QVERIFY(connectionDialog(*w)->pButtonConnect->isEnabled());
        awaitOwnTick();
        clearLog();
        QVERIFY(!tick());
        QVERIFY(log().endsWith(QStringLiteral("Ошибка: Порт закрыт!!!\n")));
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
    }

    // The station going away under an open port: every poll fails at once, nothing hangs.
    void stationGoneUnderOpenPort()
    {
        startWindow();
        bringLinkUp();
        fx->server().stop();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 10; ++i)
            QVERIFY(!tick());
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        QCOMPARE(w->linkSupervision().linkUp, 0);
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        QVERIFY(!ui->paika->isEnabled());
    }

    // An adapter pulled out mid-poll (the pseudo-terminal's far side gone): the port is closed
    // at once and the window says so; the polls cost next to nothing; a device that appears
    // under the port's name is opened and the link comes back.
    void adapterPulledOut()
    {
        startWindow();
        bringLinkUp();
        const QString gone = fx->devicePath();
        QMetaObject::invokeMethod(w.get(), "ExchangeOn");
        QVERIFY(settle());
        fx->server().stop();
        const QString said = QStringLiteral("Адаптер %1 отключен").arg(gone);
        QTRY_VERIFY_WITH_TIMEOUT(w->statusBar()->currentMessage().contains(said), 5000);
        QVERIFY(log().contains(said + QLatin1Char('\n')));
        QTRY_COMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        // The fall-back is done; what is left is the polls on the closed port.
        QTest::qWait(500);
        timespec cpuBefore{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuBefore);
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(3000);
        timespec cpuAfter{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuAfter);
        const qint64 cpuMs = (cpuAfter.tv_sec - cpuBefore.tv_sec) * 1000 +
                             (cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1000000;
        QVERIFY2(
            cpuMs < wall.elapsed() / 10,
            qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpuMs).arg(wall.elapsed())));
        // The link label's tip keeps why the link went.
        QVERIFY2(ui->lCountError->toolTip().contains(said), qPrintable(ui->lCountError->toolTip()));
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));

        // Another program's pseudo-terminal given the same number (the lowest free one, most
        // often) is not the station that went: it is never polled.
        SimServer stranger;
        QVERIFY2(stranger.start(), qPrintable(stranger.errorString()));
        if (stranger.devicePath() == gone) {
            QTest::qWait(2500);
            QCOMPARE(stranger.model().requestLog().size(), 0);
            QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        }

        // The station back under a path of its own: a pseudo-terminal that took the gone one's
        // number (other tests run beside this one) is never taken for it, as checked above.
        std::vector<std::unique_ptr<SimServer>> taken;
        auto back = std::make_unique<SimServer>();
        QVERIFY2(back->start(), qPrintable(back->errorString()));
        while (back->devicePath() == gone) {
            taken.push_back(std::move(back));
            back = std::make_unique<SimServer>();
            QVERIFY2(back->start(), qPrintable(back->errorString()));
        }
        {
            QSettings ini(fx->iniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Devices/COM1"), back->devicePath());
        }
        QTRY_COMPARE_WITH_TIMEOUT(ui->lCountError->text(), QStringLiteral("Подключена"), 10000);
        QVERIFY(
            log().contains(QStringLiteral("Адаптер %1 снова подключен\n").arg(back->devicePath())));
        QVERIFY(back->model().requestLog().size() > 0);
        // The window goes before the station it polls, with nothing of the station's left
        // running.
        stationThread()->setPolling(false);
        QVERIFY(settle());
        stop();
    }

    // At the line's real speed the status reply still arrives within the read limits.
    void pollAtLineSpeed()
    {
        SimFixtureOptions options;
        options.fast = false;
        startWindow(options);
        bringLinkUp();
        QVERIFY(tick());
        QCOMPARE(w->linkSupervision().linkUp, 1);
    }

    // A sound station on a sound line at its real timing, with the station's own poll timer and
    // clock running: connecting, the list, a profile read, a run started and stopped, the port
    // list scanned again from the menu and the dialog. The diagnostics log shows the frames and
    // not a single error.
    void soundLineLogsNoError()
    {
        SimFixtureOptions options;
        options.fast = false;
        options.speed = 1;
        options.selectPort = true;
        fx = std::make_unique<SimFixture>(options);
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
        makeWindow();
        connectionDialog(*w)->cBoxDiagn->setChecked(true);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_COMPARE_WITH_TIMEOUT(ui->lCountError->text(), QStringLiteral("Подключена"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(ui->tableProf->item(1, 1)->text().trimmed() ==
                                     fx->model().storedProfiles().first().name(),
                                 kWaitMs);

        QMetaObject::invokeMethod(w.get(), "Connect_port");
        emit ui->com_port->aboutToShow();
        ui->paika->trigger();
        QVERIFY(readProfToBlock(*w, 1, 0));
        QVERIFY(settle());
        QTRY_VERIFY_WITH_TIMEOUT(ui->PlayStop->isEnabled(), kWaitMs);
        ui->PlayStop->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(fx->model().isRunning(), kWaitMs);
        const int polls = fx->model().requestLog().size();
        QTRY_VERIFY_WITH_TIMEOUT(fx->model().requestLog().size() > polls + 12, kWaitMs);
        emit ui->com_port->aboutToShow();
        ui->PlayStop->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!fx->model().isRunning(), kWaitMs);
        const int afterStop = fx->model().requestLog().size();
        QTRY_VERIFY_WITH_TIMEOUT(fx->model().requestLog().size() > afterStop + 4, kWaitMs);

        QVERIFY2(log().contains(QStringLiteral("Запрос:  0x23")), qPrintable(log()));
        QVERIFY2(!log().contains(QStringLiteral("Ошибка")), qPrintable(log()));
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
    }

    // Each command's reply must be at least the length its table entry gives: a sound frame one
    // byte short would leave bytes of the previous reply in the buffer to be read as data, so it
    // is a failed exchange, logged as such. A longer one (an empty payload sent one byte long, or
    // a station that adds spare bytes) is used, and the log shows the bytes left unread.
    void replyLengthJudged_data()
    {
        QTest::addColumn<int>("command");
        for (const StationCommand& command : kStationCommands)
            QTest::newRow(
                qPrintable(QStringLiteral("0x%1").arg(command.code, 2, 16, QLatin1Char('0'))))
                << int(&command - kStationCommands);
    }

    void replyLengthJudged()
    {
        QFETCH(int, command);
        const StationCommand& c = kStationCommands[command];
        startWindow();
        bringLinkUp();
        auto send = [&] { return sendCommand(c.code); };
        // The table and the station agree on the reply's length (the request went out as the
        // table says).
        fx->model().clearRequestLog();
        clearLog();
        QVERIFY(send());
        QCOMPARE(requests(c.code).size(), 1);
        QCOMPARE(requests(c.code).constFirst().size(), c.requestLength + 3);
        if (c.code >= kFirstLoggedCode)
            QCOMPARE(int(loggedReply(log())[1]) + 3, c.replyLength);

        const QString spareNote = QStringLiteral("Ответ длиннее ожидаемого (%1 байт вместо %2), "
                                                 "лишние байты не использованы:");
        fx->model().setFault(Fault::Length);
        clearLog();
        if (c.replyLength == 3) {
            // An empty payload cannot be shorter: the fault sends it one byte long.
            QVERIFY(send());
            QVERIFY2(log().contains(spareNote.arg(4).arg(3)), qPrintable(log()));
        } else {
            QVERIFY(!send());
            const int got = c.replyLength - 1;
            QCOMPARE(int(loggedReply(log())[1]) + 3, got);
            QVERIFY2(log().endsWith(QStringLiteral("Ошибка: Длина ответа %1 байт вместо %2.\n")
                                        .arg(got)
                                        .arg(c.replyLength)),
                     qPrintable(log()));
            QCOMPARE(w->linkSupervision().linkUp, 0);
            QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
            QVERIFY(!ui->paika->isEnabled());
        }
        QVERIFY(send());

        if (c.replyLength == 15)
            return; // the status reply is as long as a frame may be
        ReplyDialect spare;
        spare.spareBytes = 1;
        fx->model().setDialect(spare);
        clearLog();
        QVERIFY(send());
        QVERIFY2(log().contains(spareNote.arg(c.replyLength + 1).arg(c.replyLength) +
                                QStringLiteral(" 0xE7\n")),
                 qPrintable(log()));
        QVERIFY(!log().contains(QStringLiteral("Ошибка")));
        QCOMPARE(w->linkSupervision().linkUp, 1);
    }

    // At the line's real timing, noise costs at most the one exchange it hit. Stray bytes after
    // a reply, whether still waiting when the next request goes out or arriving ahead of the next
    // reply, are dropped or passed over and logged, and the poll goes on; a damaged reply fails
    // its own exchange only, and the next poll is sound.
    void oneBurstCostsAtMostOneExchange_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("failures");
        QTest::newRow("stray bytes after the reply") << int(Fault::Extra) << 0;
        QTest::newRow("stray bytes ahead of the next reply") << int(Fault::Late) << 0;
        QTest::newRow("bad crc") << int(Fault::BadCrc) << 1;
        QTest::newRow("cut after 3 bytes") << int(Fault::Short) << 1;
        QTest::newRow("len 13") << int(Fault::Oversize) << 1;
        QTest::newRow("wrong length") << int(Fault::Length) << 1;
        QTest::newRow("silence") << int(Fault::Silence) << 1;
    }

    void oneBurstCostsAtMostOneExchange()
    {
        QFETCH(int, fault);
        QFETCH(int, failures);
        SimFixtureOptions options;
        options.fast = false;
        startWindow(options);
        bringLinkUp();
        clearLog();
        fx->model().clearRequestLog();
        fx->model().setFault(Fault(fault)); // the status reply of the next poll
        QCOMPARE(tick(), failures == 0);
        if (failures == 0) {
            QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
            QVERIFY(ui->paika->isEnabled()); // no fall-back
            // The list check after the status reply was answered too.
            QCOMPARE(fx->model().requestLog().size(), 2);
            QVERIFY2(log().contains(QStringLiteral(" 0x55")) &&
                         log().contains(QStringLiteral(" 0xAA")),
                     qPrintable(log()));
        }
        QVERIFY(tick());
        QVERIFY(tick());
        QCOMPARE(log().count(QStringLiteral("Ошибка:")), failures);
        QCOMPARE(w->linkSupervision().linkUp, 1);
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        QVERIFY(ui->paika->isEnabled());
    }

    // A soldering run the program started can be stopped whatever the link does: Stop stays
    // enabled through the fall-back, and a stop that never reached the station leaves it
    // checked, to be pressed again.
    void stopStaysAvailableThroughAnOutage()
    {
        startWindow();
        bringLinkUp();
        ui->paika->trigger();
        QVERIFY(settle());
        QVERIFY(readProfToBlock(*w, 1, 1));
        QVERIFY(settle());
        QVERIFY(ui->PlayStop->isEnabled());
        ui->PlayStop->trigger();
        QVERIFY(settle());
        QVERIFY(fx->model().isRunning());
        QVERIFY(tick());

        // The line is dead: no request reaches the station.
        fx->model().setFault(Fault::Lost, FaultPlan::kUntilCleared);
        QVERIFY(!tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        QVERIFY(!ui->paika->isEnabled());
        QVERIFY(ui->PlayStop->isEnabled());
        QVERIFY(ui->PlayStop->isChecked());

        ui->PlayStop->trigger(); // the stop does not reach the station
        QVERIFY(settle());
        QVERIFY(fx->model().isRunning());
        QVERIFY(ui->PlayStop->isEnabled());
        QVERIFY(ui->PlayStop->isChecked());
        QCOMPARE(ui->PlayStop->text(), QStringLiteral("Остановить"));
        QVERIFY(sameIcon(ui->PlayStop->icon(), QStringLiteral(":/images/Stop.png")));
        QVERIFY(!tick());
        QVERIFY(ui->PlayStop->isEnabled());

        fx->model().clearFaults();
        QVERIFY(tick());
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        QVERIFY(ui->PlayStop->isEnabled());
        ui->PlayStop->trigger();
        QVERIFY(settle());
        QVERIFY(!fx->model().isRunning());
        QVERIFY(!ui->PlayStop->isChecked());
        QCOMPARE(ui->PlayStop->text(), QStringLiteral("Выполнить"));
    }

    // ExchangeOn starts the station's poll; ExchangeOff stops it and the link's counts start
    // again from 0, in the window and in the station.
    void exchangeSlots()
    {
        startWindow();
        choosePort();
        QMetaObject::invokeMethod(w.get(), "ExchangeOn");
        awaitOwnTick();
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        fx->model().setFault(Fault::Silence);
        QVERIFY(!tick());
        QCOMPARE(w->linkSupervision().linkFailCount, 1);
        QMetaObject::invokeMethod(w.get(), "ExchangeOff");
        QVERIFY(settle());
        QCOMPARE(w->linkSupervision().tickCount, 0);
        QCOMPARE(w->linkSupervision().linkFailCount, 0);
        // The station's count starts again too: the failed tick no longer counts, so a valid
        // reply now does not bring the link back; after the next tick one does.
        QVERIFY(sendStatusRequest());
        QCOMPARE(w->linkSupervision().tickCount, 0);
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Не подключена"));
        QVERIFY(tick());
        QVERIFY(sendStatusRequest());
        QCOMPARE(w->linkSupervision().tickCount, 1);
    }

    void dialogShownNonModal()
    {
        startWindow();
        ui->connect__port->trigger();
        QVERIFY(connectionDialog(*w)->isVisible());
        QVERIFY(!connectionDialog(*w)->isModal());
    }

    // Requests asked one after another while the first waits on the line each run whole, in
    // the order they were asked; a tick asked meanwhile waits its turn and is counted once.
    void requestsAskedMeanwhileWaitTheirTurn_data()
    {
        QTest::addColumn<bool>("diagnostics");
        QTest::newRow("diagnostics on") << true;
        QTest::newRow("diagnostics off") << false;
    }

    void requestsAskedMeanwhileWaitTheirTurn()
    {
        QFETCH(bool, diagnostics);
        startWindow();
        bringLinkUp();
        connectionDialog(*w)->cBoxDiagn->setChecked(diagnostics);
        QVERIFY(settle());
        fx->model().clearRequestLog();
        clearLog();
        std::vector<std::optional<bool>> results(3);
        auto ask = [&](int k) {
            stationThread()->run<bool>(
                StationThread::Lane::Operator,
                [](Station& s) { return s.commands().readStatus().has_value(); },
                [&results, k](const bool& ok) { results[size_t(k)] = ok; });
        };
        // The station's thread holds until everything is asked, so the order below is the
        // station's and not the test's timing.
        std::atomic<bool> asked{false};
        stationThread()->run<bool>(StationThread::Lane::Operator, [&asked](Station&) {
            while (!asked)
                QThread::yieldCurrentThread();
            return true;
        });
        ask(0);
        stationThread()->pollNow();
        ask(1);
        stationThread()->pollNow(); // due while the first waits: the same tick
        ask(2);
        asked = true;
        QSignalSpy ended(stationThread(), &StationThread::tickEnded);
        QVERIFY(QTest::qWaitFor([&] { return ended.size() == 1 && results[2]; }, kWaitMs));
        QVERIFY(settle());
        for (const std::optional<bool>& ok : results)
            QVERIFY(ok && *ok);
        QCOMPARE(ended.size(), 1);
        // The tick's list check follows its poll before the operator's next request.
        QCOMPARE(firstPayloadBytes(Cmd::ReadStatus).size(), 4);
        QCOMPARE(requests(Cmd::ReadVar).size(), 1);
        QCOMPARE(int(quint8(fx->model().requestLog().at(2).at(0))), int(Cmd::ReadVar));
        QCOMPARE(fx->model().requestLog().size(), 5);
        QCOMPARE(log(), QString());
        QCOMPARE(w->linkSupervision().linkUp, 1);
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
    }

    // Closing the window in the middle of a slot's station work (here the station list read
    // entry by entry) lets the work finish before the port closes: the list is read whole.
    void closeWaitsForStationWork()
    {
        startWindow();
        bringLinkUp();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const int entries = fx->model().storedProfiles().size();
        QVERIFY(entries > 1);
        fx->model().setListState(1);
        fx->model().clearRequestLog();
        childOf<StationListPanel>(*w)->refresh();
        QVERIFY(w->close());
        QVERIFY(settle());
        QCOMPARE(fx->model().requestLog().size(), entries + 2); // count, entries, reset
        QCOMPARE(stationList()->lastListedRow(), entries);
        QVERIFY(!w->isVisible());
    }

    // The program ending while station work waits on the line ends only after the work: the
    // window's station finishes every request asked before it lets the line go.
    void quitWaitsForStationWork()
    {
        startWindow();
        bringLinkUp();
        const int entries = fx->model().storedProfiles().size();
        fx->model().setListState(1);
        fx->model().clearRequestLog();
        childOf<StationListPanel>(*w)->refresh();
        QCOMPARE(w->linkSupervision().linkUp, 1);
        w.reset();
        QCOMPARE(fx->model().requestLog().size(), entries + 2); // count, entries, reset
        QCOMPARE(fx->model().listState(), 0);
    }

    // While a silent station keeps a poll waiting for its reply, the window goes on painting
    // and its timers run; the poll still fails only at the line's time limit.
    void windowPaintsWhileWaiting()
    {
        SimFixtureOptions options;
        options.fast = false;
        startWindow(options);
        bringLinkUp();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        fx->model().setFault(Fault::Silence);
        int paintsWhileWaiting = 0;
        PaintSpy spy(ui->lCountError, [&] {
            if (stationThread()->pendingRequests() > 0)
                ++paintsWhileWaiting;
        });
        int timerTicks = 0;
        QTimer timer;
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, [&] {
            ++timerTicks;
            ui->lCountError->setText(QString::number(timerTicks));
        });
        timer.start();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sendStatusRequest());
        QVERIFY(clock.elapsed() >= 70);
        QVERIFY(timerTicks > 0);
        QVERIFY(paintsWhileWaiting > 0);
    }

    // Left open for days, the log keeps at most 10000 lines: past that the oldest 1000 go at
    // once. The limit holds after the log was emptied with its button; new text goes to the end.
    void logKeepsNewestLines()
    {
        startWindow();
        QString lines;
        for (int i = 0; i < 10000; ++i)
            lines += QStringLiteral("line %1\n").arg(i);
        logText(lines); // 10000 lines and the empty one after them
        QTextDocument* document = connectionDialog(*w)->textBrowser->document();
        QCOMPARE(document->blockCount(), 9000);
        QVERIFY(log().startsWith(QStringLiteral("line 1001\nline 1002\n")));
        QVERIFY(log().endsWith(QStringLiteral("line 9999\n")));

        connectionDialog(*w)->clear_log->click();
        QCOMPARE(log(), QString());
        for (int i = 0; i < 10010; ++i) {
            logText(QStringLiteral("again %1\n").arg(i));
            QVERIFY(document->blockCount() <= 10000);
        }
        QCOMPARE(document->blockCount(), 9010);
        QVERIFY(log().startsWith(QStringLiteral("again 1001\n")));
        QVERIFY(log().endsWith(QStringLiteral("again 10009\n")));
        logText(QStringLiteral("last"));
        QVERIFY(log().endsWith(QStringLiteral("again 10009\nlast")));
    }

    // A click in the log moves its cursor; new lines still go to the end.
    void logAppendsAtEnd()
    {
        startWindow();
        logText(QStringLiteral("first\n"));
        QTextCursor cursor = connectionDialog(*w)->textBrowser->textCursor();
        cursor.movePosition(QTextCursor::Start);
        connectionDialog(*w)->textBrowser->setTextCursor(cursor);
        logText(QStringLiteral("second\n"));
        QCOMPARE(log(), QStringLiteral("first\nsecond\n"));
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_exchange.moc"
