// Port discovery, the remembered port and the port menu against the simulated station.
#include "app/mainwindow.h"
#include "filebytes.h"
#include "heldterminal.h"
#include "link/portmenu.h"
#include "link/portnames.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QFile>
#include <QLabel>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <grp.h>
#include <linux/capability.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// Root, less its power to pass over file permissions, for this thread and the threads it
// starts from now (the station's among them): the program then meets a device as a user does.
// Restored for this thread on destruction.
class WithoutFileOverride
{
public:
    WithoutFileOverride()
    {
        if (::geteuid() != 0 || capget() != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::copy(std::begin(saved), std::end(saved), lowered);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        active = capset(lowered) == 0;
    }
    ~WithoutFileOverride()
    {
        if (active)
            capset(saved);
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

    bool isActive() const { return active; }

private:
    int capget()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return int(::syscall(SYS_capget, &header, saved));
    }
    static int capset(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return int(::syscall(SYS_capset, &header, data));
    }

    __user_cap_data_struct saved[2] = {};
    bool active = false;
};

} // namespace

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

    static ReportedPort reportedPort(const QString& name, const QString& device,
                                     const char* description)
    {
        ReportedPort port;
        port.name = name;
        port.device = device;
        port.description = QString::fromLatin1(description);
        return port;
    }

    QString statusText() const { return w->statusBar()->currentMessage(); }

    // "Zelvo.ini" in folder as the operator writes it: COM1 and COM3 on the devices given (an
    // empty one, like the other names, on a path that does not exist), then `com` as it stands.
    void writeHandIni(const QString& folder, const QString& com1, const QString& com3,
                      const QByteArray& com)
    {
        QByteArray ini = "[Devices]\n";
        for (int n = 1; n <= 10; ++n) {
            const QString device = n == 1 && !com1.isEmpty()   ? com1
                                   : n == 3 && !com3.isEmpty() ? com3
                                                               : fx->missingPortPath(n);
            ini += "COM" + QByteArray::number(n) + '=' + device.toUtf8() + '\n';
        }
        QFile file(QDir(folder).filePath(QString::fromLatin1(Ini::kFileName)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(ini + com) == ini.size() + com.size());
    }

    // The operator chooses port n in the menu, and the program ends.
    void chooseAndExit(int n)
    {
        makeWindow();
        comAction(n)->trigger();
        stopPolling();
        QCOMPARE(checkedPorts(), QList<int>({n}));
        w.reset();
    }

    // The requests a station received, taken out.
    static int requestsTo(SimServer& station)
    {
        const int count = station.model().requestLog().size();
        station.model().clearRequestLog();
        return count;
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
        comSetPortSource({});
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

    // An adapter plugged in after start appears when the port menu or the connection dialog
    // opens: it takes a name free, and the name already given keeps its device.
    void adapterPluggedInLater_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("port menu opens") << true;
        QTest::newRow("connection dialog opens") << false;
    }

    void adapterPluggedInLater()
    {
        QFETCH(bool, byMenu);
        // COM10 is left to its default, /dev/ttyS9: that must not be a device of this machine.
        if (QFileInfo::exists(QStringLiteral("/dev/ttyS9")))
            QSKIP("/dev/ttyS9 exists here; the test would touch it");
        {
            QSettings ini(fx->iniPath(), QSettings::IniFormat);
            ini.remove(QStringLiteral("Devices/COM1"));
            ini.remove(QStringLiteral("Devices/COM10"));
        }
        const ReportedPort first = reportedPort(QStringLiteral("ttyUSB1"), fx->devicePath(), "A");
        comSetReportedPorts({first});
        QVector<ReportedPort> system{first};
        comSetPortSource([&system] { return system; });
        makeWindow();
        QVERIFY(comAction(1)->isEnabled());
        QVERIFY(!comAction(10)->isEnabled());

        SimServer second;
        QVERIFY2(second.start(), qPrintable(second.errorString()));
        // Plugged in: the system lists it first.
        system = {reportedPort(QStringLiteral("ttyUSB0"), second.devicePath(), "B"), first};
        if (byMenu)
            emit ui->com_port->aboutToShow();
        else
            ui->connect__port->trigger();

        QCOMPARE(comAction(1)->toolTip(), fx->devicePath() + QStringLiteral(" — A"));
        QCOMPARE(comAction(10)->toolTip(), second.devicePath() + QStringLiteral(" — B"));
        QVERIFY(comAction(10)->isEnabled());
        QStringList listed;
        for (int i = 0; i < connectionDialog(*w)->cBoxSelectPort->count(); ++i)
            listed << connectionDialog(*w)->cBoxSelectPort->itemText(i);
        QCOMPARE(listed, QStringList({"COM1", "COM10"}));
        QCOMPARE(w->findChild<PortMenu*>()->portsFound(), 2);

        comAction(10)->trigger();
        stopPolling();
        requestsTo(fx->server());
        requestsTo(second);
        QVERIFY(tick());
        QVERIFY(requestsTo(second) > 0);
        QCOMPARE(requestsTo(fx->server()), 0);
        connectionDialog(*w)->hide();
        stop();
    }

    // Two adapters: the name remembered may stand for the other one at the next start. The
    // device chosen before is connected to, whatever its name now, and no other in its place;
    // "Zelvo.ini" is pinned anew by hand between the two starts, so nothing it held before
    // counts.
    void rememberedDevice_data()
    {
        QTest::addColumn<bool>("chosen"); // COM1 chosen in the menu before; else "Port" by hand
        QTest::addColumn<QString>("now"); // COM1's device at the next start: "first" or "second"
        QTest::addColumn<bool>("firstThere"); // "first" still has a name (COM3 when not COM1)
        QTest::addColumn<int>("port");
        QTest::newRow("the same device") << true << "first" << true << 1;
        QTest::newRow("nothing remembered: the name") << false << "second" << true << 1;
        QTest::newRow("the device now COM3") << true << "second" << true << 3;
        QTest::newRow("device gone") << true << "second" << false << 0;
    }

    void rememberedDevice()
    {
        QFETCH(bool, chosen);
        QFETCH(QString, now);
        QFETCH(bool, firstThere);
        QFETCH(int, port);
        SimServer second;
        QVERIFY2(second.start(), qPrintable(second.errorString()));
        if (chosen) {
            writeHandIni(fx->dir(), fx->devicePath(), second.devicePath(), QByteArray());
            chooseAndExit(1);
        }

        const bool swapped = now == QLatin1String("second");
        writeHandIni(fx->dir(), swapped ? second.devicePath() : fx->devicePath(),
                     !swapped     ? second.devicePath()
                     : firstThere ? fx->devicePath()
                                  : QString(),
                     "[COM]\nPort=1\n");
        makeWindow();
        QVERIFY(settle());
        QCOMPARE(checkedPorts(), port ? QList<int>({port}) : QList<int>());
        // The status bar names the device remembered when it is not where it was.
        if (chosen && swapped)
            QVERIFY2(statusText().contains(fx->devicePath()), qPrintable(statusText()));
        // Nothing chosen: the file keeps the operator's choice.
        QCOMPARE(storedPort(), 1);
        if (port == 0) {
            QVERIFY(noPortOpen());
            QCOMPARE(requestsTo(second), 0);
            return;
        }
        awaitOwnTick();
        requestsTo(fx->server());
        requestsTo(second);
        QVERIFY(tick());
        const bool toFirst = (port == 1) != swapped;
        QCOMPARE(requestsTo(fx->server()) > 0, toFirst);
        QCOMPARE(requestsTo(second) > 0, !toFirst);
    }

    // A "Zelvo.ini" an older version wrote holds the device beside the port. It counts until a
    // port is chosen in this folder, and a start and an exit leave it as it is.
    void olderVersionsDevice_data()
    {
        QTest::addColumn<bool>("chosenSince"); // COM1 (the first station) chosen here since
        QTest::addColumn<bool>("oldThere");    // the device in the file is COM3's, else gone
        QTest::addColumn<int>("port");
        QTest::newRow("its device now COM3") << false << true << 3;
        QTest::newRow("its device gone") << false << false << 0;
        QTest::newRow("a port chosen since") << true << true << 1;
    }

    void olderVersionsDevice()
    {
        QFETCH(bool, chosenSince);
        QFETCH(bool, oldThere);
        QFETCH(int, port);
        SimServer second;
        QVERIFY2(second.start(), qPrintable(second.errorString()));
        writeHandIni(fx->dir(), fx->devicePath(), second.devicePath(), QByteArray());
        if (chosenSince)
            chooseAndExit(1);
        const QString old =
            oldThere ? second.devicePath() : QStringLiteral("/dev/serial/by-id/usb-gone");
        writeHandIni(fx->dir(), fx->devicePath(), second.devicePath(),
                     "[COM]\nPort=1\nPortDevice=" + old.toUtf8() + '\n');
        const QByteArray before = readAll(fx->iniPath());

        makeWindow();
        QVERIFY(settle());
        QCOMPARE(checkedPorts(), port ? QList<int>({port}) : QList<int>());
        if (!chosenSince)
            QVERIFY2(statusText().contains(old), qPrintable(statusText()));
        if (port == 0) {
            QVERIFY(noPortOpen());
        } else {
            awaitOwnTick();
            requestsTo(fx->server());
            requestsTo(second);
            QVERIFY(tick());
            QCOMPARE(requestsTo(fx->server()) > 0, port == 1);
            QCOMPARE(requestsTo(second) > 0, port == 3);
        }
        QVERIFY(w->close());
        w.reset();
        QCOMPARE(readAll(fx->iniPath()), before);
    }

    // Two working folders whose "Zelvo.ini" give COM1 different stations: each remembers the
    // device chosen in it, and neither start is taken for a device that moved.
    void eachWorkingFolderKeepsItsDevice()
    {
        SimServer second;
        QVERIFY2(second.start(), qPrintable(second.errorString()));
        const QString other = QDir(fx->dir()).filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        writeHandIni(fx->dir(), fx->devicePath(), second.devicePath(), QByteArray());
        writeHandIni(other, second.devicePath(), fx->devicePath(), QByteArray());
        chooseAndExit(1);
        QVERIFY(QDir::setCurrent(other));
        chooseAndExit(1);

        for (const QString& folder : {fx->dir(), other}) {
            QVERIFY(QDir::setCurrent(folder));
            makeWindow();
            QVERIFY(settle());
            QCOMPARE(checkedPorts(), QList<int>({1}));
            QVERIFY2(!statusText().contains(fx->devicePath()) &&
                         !statusText().contains(second.devicePath()),
                     qPrintable(statusText()));
            awaitOwnTick();
            requestsTo(fx->server());
            requestsTo(second);
            QVERIFY(tick());
            const bool own = folder == fx->dir();
            QCOMPARE(requestsTo(fx->server()) > 0, own);
            QCOMPARE(requestsTo(second) > 0, !own);
            w.reset();
        }
        QVERIFY(QDir::setCurrent(fx->dir()));
    }

    // A port whose device is there but not the user's to open says why: in the menu's tips,
    // in the connection dialog and its log, and in the status bar on connecting.
    void noRightsToTheDevice()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to hand the device to another owner and group");
        const struct group* dialout = ::getgrnam("dialout");
        const gid_t group = dialout ? dialout->gr_gid : 20;
        const QByteArray path = QFile::encodeName(fx->devicePath());
        QVERIFY(::chown(path.constData(), 65534, group) == 0);
        QVERIFY(::chmod(path.constData(), 0660) == 0);
        const QString denied =
            QStringLiteral("Нет доступа к %1: добавьте пользователя в группу %2 "
                           "и войдите в систему заново")
                .arg(fx->devicePath(), dialout ? QStringLiteral("dialout") : QStringLiteral("20"));
        {
            QSettings ini(fx->iniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("COM/Port"), 1);
        }
        {
            WithoutFileOverride user;
            QVERIFY(user.isActive());
            makeWindow();
            QVERIFY(settle());
        }
        QVERIFY(!comAction(1)->isEnabled());
        QCOMPARE(comAction(1)->toolTip(), fx->devicePath() + QLatin1Char('\n') + denied);
        QCOMPARE(comAction(1)->statusTip(), denied);
        QCOMPARE(connectionDialog(*w)->cBoxSelectPort->count(), 0);
        QCOMPARE(connectionDialog(*w)->portDevice->toolTip(), denied);
        QVERIFY(checkedPorts().isEmpty());

        connectionDialog(*w)->pButtonConnect->click();
        QVERIFY(settle());
        QCOMPARE(connectionDialog(*w)->textBrowser->toPlainText(),
                 QStringLiteral("Подключиться не удалось: ни один порт не открывается\n") + denied +
                     QLatin1Char('\n'));
        QCOMPARE(statusText(), denied);
        stopPolling();
        QCOMPARE(fx->model().requestLog().size(), 0);
    }

    // A "Devices" key left naming a pseudo-terminal that is now someone's terminal: the
    // program neither opens nor sets up nor writes into it, and says why.
    void terminalOfAnotherProcess()
    {
        HeldTerminal terminal;
        QVERIFY(terminal.isValid());
        const QByteArray settings = terminal.settings();
        {
            QSettings ini(fx->iniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Devices/COM1"), terminal.path());
            ini.setValue(QStringLiteral("COM/Port"), 1);
        }
        makeWindow();
        QVERIFY(settle());
        QVERIFY(!comAction(1)->isEnabled());
        QVERIFY(checkedPorts().isEmpty());
        const QString why = QStringLiteral("(PID %1)").arg(terminal.holder());
        QVERIFY2(comAction(1)->toolTip().startsWith(terminal.path() + QLatin1Char('\n')),
                 qPrintable(comAction(1)->toolTip()));
        QVERIFY2(comAction(1)->statusTip().contains(why), qPrintable(comAction(1)->statusTip()));

        // Even when chosen.
        comAction(1)->setEnabled(true);
        comAction(1)->trigger();
        QVERIFY(settle());
        QVERIFY2(statusText().contains(why), qPrintable(statusText()));
        awaitOwnTick();
        QVERIFY(!tick());
        QVERIFY(noPortOpen());
        stop();
        QCOMPARE(terminal.written(), QByteArray());
        QCOMPARE(terminal.settings(), settings);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_ports.moc"
