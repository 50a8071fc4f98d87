// Port discovery, the remembered port and the port menu against the simulated station.
#include "app/mainwindow.h"
#include "link/portmenu.h"
#include "link/portnames.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QFile>
#include <QLabel>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

private:
    // A second station, named COM3 in "Zelvo.ini" before the window is made.
    bool startAsCom3(SimServer& second)
    {
        if (!second.start())
            return false;
        QSettings ini(fx->iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Devices/COM3"), second.devicePath());
        ini.sync();
        return true;
    }

    QAction* comAction(int n) const
    {
        return w->findChild<QAction*>(QStringLiteral("COM%1").arg(n));
    }

    QList<int> checkedPorts() const
    {
        QList<int> checked;
        for (int n = 1; n <= 10; ++n) {
            if (comAction(n)->isChecked())
                checked << n;
        }
        return checked;
    }

    // True when the program holds no port: its station's line is closed once the requests
    // asked so far have run.
    bool noPortOpen()
    {
        std::optional<bool> open;
        stationThread()->run<bool>(
            StationThread::Lane::Operator, [](Station& s) { return s.isOpen(); },
            [&open](const bool& o) { open = o; });
        return settle() && open && !*open;
    }

    // The station polls by itself: its timer's tick comes and ends; then the poll is stopped
    // and the test delivers the ticks.
    void awaitOwnTick()
    {
        QSignalSpy ended(stationThread(), &StationThread::tickEnded);
        QVERIFY(ended.wait(kWaitMs));
        stopPolling();
    }

    void stopPolling()
    {
        stationThread()->setPolling(false);
        QVERIFY(settle());
    }

    void appendToIni(const QByteArray& text)
    {
        QFile ini(fx->iniPath());
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(text);
    }

    int storedPort() const
    {
        QSettings ini(fx->iniPath(), QSettings::IniFormat);
        return ini.value(QStringLiteral("COM/Port"), 15).toInt();
    }

private slots:
    void init()
    {
        fx = std::make_unique<SimFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
    }

    void cleanup()
    {
        stop();
        comSetReportedPorts({});
    }

    void probeListsPortsInOrder()
    {
        SimServer second;
        QVERIFY2(startAsCom3(second), qPrintable(second.errorString()));
        makeWindow();
        QStringList listed;
        for (int i = 0; i < connectionDialog(*w)->cBoxSelectPort->count(); ++i)
            listed << connectionDialog(*w)->cBoxSelectPort->itemText(i);
        QCOMPARE(listed, QStringList({"COM1", "COM3"}));
        QCOMPARE(connectionDialog(*w)->cBoxSelectPort->currentText(), QStringLiteral("COM1"));
        QCOMPARE(w->findChild<PortMenu*>()->portsFound(), 2);
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(comAction(n)->isEnabled(), n == 1 || n == 3);
        QVERIFY(!w->findChild<PortMenu*>()->portOpen());
        QVERIFY(noPortOpen());
        QVERIFY(checkedPorts().isEmpty());
        for (const QString& path : {fx->devicePath(), second.devicePath()}) {
            QSerialPort other(path);
            QVERIFY2(other.open(QIODevice::ReadWrite), qPrintable(path));
        }
    }

    // The menu's actions and the dialog say which device each name is.
    void portsShowTheirDevices()
    {
        SimServer second;
        QVERIFY2(startAsCom3(second), qPrintable(second.errorString()));
        makeWindow();
        for (int n = 1; n <= 10; ++n) {
            const QString device = n == 1   ? fx->devicePath()
                                   : n == 3 ? second.devicePath()
                                            : fx->missingPortPath(n);
            QCOMPARE(comAction(n)->text(), QStringLiteral("COM%1").arg(n));
            QCOMPARE(comAction(n)->toolTip(), device);
            QCOMPARE(comAction(n)->statusTip(), device);
        }
        QVERIFY(ui->com_port->toolTipsVisible());

        QLabel* label = connectionDialog(*w)->portDevice;
        QCOMPARE(label->text(), fx->devicePath());
        QCOMPARE(label->toolTip(), fx->devicePath());
        connectionDialog(*w)->cBoxSelectPort->setCurrentIndex(1);
        QCOMPARE(label->text(), second.devicePath());
        QCOMPARE(label->toolTip(), second.devicePath());
    }

    // An adapter the system reports takes a name "Zelvo.ini" leaves free; the program connects
    // to it and writes nothing about it.
    void reportedAdapterTakesFreeName()
    {
        {
            QSettings ini(fx->iniPath(), QSettings::IniFormat);
            ini.remove(QStringLiteral("Devices/COM1"));
        }
        const QByteArray iniBefore = [this] {
            QFile file(fx->iniPath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        ReportedPort adapter;
        adapter.name = QStringLiteral("ttyUSB0");
        adapter.device = fx->devicePath();
        adapter.description = QStringLiteral("FT232R");
        comSetReportedPorts({adapter});

        makeWindow();
        QCOMPARE(connectionDialog(*w)->cBoxSelectPort->count(), 1);
        QCOMPARE(connectionDialog(*w)->cBoxSelectPort->currentText(), QStringLiteral("COM1"));
        const QString described = fx->devicePath() + QStringLiteral(" — FT232R");
        QCOMPARE(comAction(1)->toolTip(), described);
        QCOMPARE(comAction(1)->statusTip(), described);
        QCOMPARE(connectionDialog(*w)->portDevice->text(),
                 fx->devicePath() + QStringLiteral("\nFT232R"));
        QCOMPARE(connectionDialog(*w)->portDevice->toolTip(), described);
        QFile file(fx->iniPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), iniBefore);
        file.close();

        comAction(1)->trigger();
        stopPolling();
        QVERIFY(tick());
        QCOMPARE(storedPort(), 1);
        QSettings ini(fx->iniPath(), QSettings::IniFormat);
        QVERIFY(!ini.contains(QStringLiteral("Devices/COM1")));
    }

    void rememberedPort_data()
    {
        QTest::addColumn<QByteArray>("comGroup");
        QTest::addColumn<bool>("connects");
        QTest::newRow("port 1") << QByteArray("[COM]\nPort=1\n") << true;
        QTest::newRow("no group") << QByteArray() << false;
        QTest::newRow("no port stored") << QByteArray("[COM]\nPort=15\n") << false;
        QTest::newRow("outside the table") << QByteArray("[COM]\nPort=42\n") << false;
        QTest::newRow("zero") << QByteArray("[COM]\nPort=0\n") << false;
        QTest::newRow("negative") << QByteArray("[COM]\nPort=-1\n") << false;
        QTest::newRow("not a number") << QByteArray("[COM]\nPort=abc\n") << false;
        QTest::newRow("port that does not open") << QByteArray("[COM]\nPort=2\n") << false;
        QTest::newRow("garbled group line") << QByteArray("\x01\xff[COM]\nPort=1\n") << false;
        QTest::newRow("binary garbage") << QByteArray("\0\xff\xfe\n\n=\x1b[COM]]]\n", 15) << false;
    }

    void rememberedPort()
    {
        QFETCH(QByteArray, comGroup);
        QFETCH(bool, connects);
        appendToIni(comGroup);
        makeWindow();
        QVERIFY(settle());

        QCOMPARE(ui->lCountError->text(), QStringLiteral(" Не подключена"));
        QCOMPARE(w->linkSupervision().linkUp, 0);
        QCOMPARE(connectionDialog(*w)->cBoxSelectPort->currentText(), QStringLiteral("COM1"));
        QVERIFY(!ui->paika->isEnabled());
        // Connecting at start is silent and leaves the dialog's buttons as they were.
        QCOMPARE(connectionDialog(*w)->textBrowser->toPlainText(), QString());
        QVERIFY(connectionDialog(*w)->pButtonConnect->isEnabled());
        QVERIFY(connectionDialog(*w)->pButtonDiConnect->isEnabled());
        if (!connects) {
            QVERIFY(checkedPorts().isEmpty());
            QVERIFY(noPortOpen());
            return;
        }
        QCOMPARE(checkedPorts(), QList<int>({1}));
        QVERIFY(w->findChild<PortMenu*>()->portOpen());
        awaitOwnTick();
        QVERIFY(tick());
        QCOMPARE(ui->lCountError->text(), QStringLiteral("Подключена"));
        QVERIFY(ui->paika->isEnabled());
    }

    void portMenu()
    {
        makeWindow();

        // A port that does not open is still stored and polled; the polls fail.
        comAction(3)->setEnabled(true);
        comAction(3)->trigger();
        QVERIFY(settle());
        QCOMPARE(storedPort(), 3);
        QCOMPARE(checkedPorts(), QList<int>({3}));
        QVERIFY(w->findChild<PortMenu*>()->portOpen());
        awaitOwnTick();
        QVERIFY(!tick());
        QVERIFY(connectionDialog(*w)->textBrowser->toPlainText().endsWith(
            QStringLiteral("Ошибка: Порт закрыт!!!\n")));
        QCOMPARE(w->linkSupervision().linkFailCount, 1);

        // The next choice starts afresh.
        comAction(1)->trigger();
        stopPolling();
        QCOMPARE(w->linkSupervision().linkFailCount, 0);
        QCOMPARE(w->linkSupervision().tickCount, 0);
        QCOMPARE(storedPort(), 1);
        QCOMPARE(checkedPorts(), QList<int>({1}));
        QVERIFY(tick());

        // Choosing the port in use closes and reopens it.
        comAction(1)->trigger();
        stopPolling();
        QVERIFY(tick());
        QCOMPARE(checkedPorts(), QList<int>({1}));

        // The next start reconnects to it; the dialog's list keeps its first item.
        w.reset();
        makeWindow();
        QCOMPARE(checkedPorts(), QList<int>({1}));
        QCOMPARE(connectionDialog(*w)->cBoxSelectPort->currentIndex(), 0);
        awaitOwnTick();
        QVERIFY(tick());
    }

    // Choosing a port keeps the rest of the settings file.
    void portChoiceKeepsOtherSettings()
    {
        makeWindow();
        comAction(1)->trigger();
        stopPolling();
        QSettings ini(fx->iniPath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Devices/COM1")).toString(), fx->devicePath());
        QCOMPARE(ini.value(QStringLiteral("Devices/COM2")).toString(), fx->missingPortPath(2));
        QCOMPARE(ini.value(QStringLiteral("COM/Port")).toInt(), 1);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_ports.moc"
