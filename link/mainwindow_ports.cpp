// Port discovery at start-up, the port menu and the port remembered in "Zelvo.ini".
#include "app/mainwindow.h"
#include "common/filesave.h"
#include "common/settingskeys.h"
#include "link/portnames.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>

namespace
{

QAction* comAction(Ui_MainWindow* ui, int n)
{
    QAction* const actions[kPortCount] = {ui->COM1, ui->COM2, ui->COM3, ui->COM4, ui->COM5,
                                          ui->COM6, ui->COM7, ui->COM8, ui->COM9, ui->COM10};
    return n >= 1 && n <= kPortCount ? actions[n - 1] : nullptr;
}

QString iniPath()
{
    return QString::fromLatin1(Ini::kFileName);
}

// The device of the port chosen in the dialog: its path, under it the adapter's description,
// each cut to the label's width; the whole line as the tool tip.
void showChosenDevice(Connectport& dialog)
{
    const PortDevice port = comPortDevice(dialog.cBoxSelectPort->currentText());
    QLabel* label = dialog.portDevice;
    const QFontMetrics metrics = label->fontMetrics();
    QString text = metrics.elidedText(port.device, Qt::ElideMiddle, label->width());
    if (!port.description.isEmpty())
        text += QLatin1Char('\n') +
                metrics.elidedText(port.description, Qt::ElideRight, label->width());
    label->setText(text);
    label->setToolTip(comDeviceText(port));
}

} // namespace

void MainWindow::probePorts()
{
    // The operator sees which device each name is: in the menu as the action's tips.
    ui->com_port->setToolTipsVisible(true);
    // One reading of "Zelvo.ini" for all ten names.
    const QVector<PortDevice> devices = comPortMap(comDevicesGroup(), comReportedPorts());
    for (int n = 1; n <= kPortCount; ++n) {
        const QString name = comPortName(n);
        const QString device = comDeviceText(devices.at(n - 1));
        comAction(ui, n)->setToolTip(device);
        comAction(ui, n)->setStatusTip(device);
        portOpenResult = line.open(devices.at(n - 1).device) ? 0 : -1;
        if (portOpenResult != 0)
            continue;
        ++portsFound;
        connectport.cBoxSelectPort->addItem(name);
        comAction(ui, n)->setEnabled(true);
        line.close();
    }
    showChosenDevice(connectport);
    connect(connectport.cBoxSelectPort, &QComboBox::currentTextChanged, this,
            [this] { showChosenDevice(connectport); });
}

void MainWindow::autoConnect()
{
    if (portsFound == 0) {
        Redaktor();
    } else {
        QSettings settings(iniPath(), QSettings::IniFormat);
        settings.setIniCodec(Ini::kCodec);
        settings.beginGroup(QString::fromLatin1(Ini::kComGroup));
        bool isNumber = false;
        int port =
            settings.value(QString::fromLatin1(Ini::kPortKey), Ini::kNoPort).toInt(&isNumber);
        // Anything but a number that names a port (a damaged or hand-edited file) counts as
        // no port stored.
        if (!isNumber || comPortName(port).isEmpty())
            port = Ini::kNoPort;
        if (port == Ini::kNoPort || !line.open(comDevicePath(comPortName(port)))) {
            Redaktor();
        } else {
            ExchangeOn();
            selectComAction(port);
            supervision.linkUp = 0;
        }
        settings.endGroup();
    }
    ui->lCountError->setText(QStringLiteral(" Не подключена"));
}

void MainWindow::comSelected(int n)
{
    if (portOpenResult == 0) {
        ExchangeOff();
        line.close();
    }
    portOpenResult = line.open(comDevicePath(comPortName(n))) ? 0 : -1;
    savePort(n);
    ExchangeOn();
    selectComAction(n);
}

void MainWindow::Com_1()
{
    comSelected(1);
}

void MainWindow::Com_2()
{
    comSelected(2);
}

void MainWindow::Com_3()
{
    comSelected(3);
}

void MainWindow::Com_4()
{
    comSelected(4);
}

void MainWindow::Com_5()
{
    comSelected(5);
}

void MainWindow::Com_6()
{
    comSelected(6);
}

void MainWindow::Com_7()
{
    comSelected(7);
}

void MainWindow::Com_8()
{
    comSelected(8);
}

void MainWindow::Com_9()
{
    comSelected(9);
}

void MainWindow::Com_10()
{
    comSelected(10);
}

// The rest of the file (the devices named by hand) stays; a failed write leaves it as it was.
void MainWindow::savePort(int n)
{
    auto change = [n](QSettings& settings) {
        settings.beginGroup(QString::fromLatin1(Ini::kComGroup));
        settings.setValue(QString::fromLatin1(Ini::kPortKey), n);
        settings.endGroup();
    };
    FileSave::Error error;
    if (!FileSave::replaceIni(iniPath(), Ini::kCodec, true, change, &error))
        QMessageBox::warning(this, QStringLiteral("Предупреждение"), error.text(), QMessageBox::Ok);
}

void MainWindow::selectComAction(int n)
{
    portOpenResult = 0;
    for (int i = 1; i <= kPortCount; ++i)
        comAction(ui, i)->setChecked(false);
    if (QAction* action = comAction(ui, n))
        action->setChecked(true);
}
