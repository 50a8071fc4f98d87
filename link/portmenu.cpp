// Port discovery at start-up, the port menu and the port remembered in "Zelvo.ini".
#include "link/portmenu.h"

#include "common/settingskeys.h"
#include "common/settingsstore.h"
#include "link/connectport.h"
#include "link/portaccess.h"
#include "link/portnames.h"
#include "link/remembereddevice.h"
#include "link/serialline.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

namespace
{

// Whether the device can be opened now: tried here and released at once, before the station
// opens it on its own thread.
bool canOpen(const QString& device)
{
    SerialLine probe;
    return probe.open(device);
}

} // namespace

PortMenu::PortMenu(const Widgets& widgets, QWidget* window)
    : QObject(window), ui(widgets), window(window)
{
    setObjectName(QStringLiteral("portMenu"));
}

QAction* PortMenu::comAction(int n) const
{
    return n >= 1 && n <= ui.actions.size() ? ui.actions.at(n - 1) : nullptr;
}

void PortMenu::probePorts()
{
    // The operator sees which device each name is: in the menu as the action's tips.
    ui.menu->setToolTipsVisible(true);
    probe(true);
    connect(ui.dialog->cBoxSelectPort, &QComboBox::currentTextChanged, this,
            &PortMenu::showChosenDevice);
    connect(ui.menu, &QMenu::aboutToShow, this, &PortMenu::rescanPorts);
}

void PortMenu::rescanPorts()
{
    comRescanPorts();
    probe(false);
}

void PortMenu::probe(bool atStart)
{
    // One reading of "Zelvo.ini" for all ten names.
    const QVector<PortDevice> devices = comPortDevices();
    portProblems.clear();
    for (int n = 1; n <= kPortCount; ++n) {
        const QString name = comPortName(n);
        const QString device = comDeviceText(devices.at(n - 1));
        // A port listed already may be the one open now, which no second open would get.
        if (!atStart && comAction(n)->isEnabled()) {
            comAction(n)->setToolTip(device);
            comAction(n)->setStatusTip(device);
            continue;
        }
        const bool opens = canOpen(devices.at(n - 1).device);
        if (atStart)
            opened = opens;
        const QString problem = opens ? QString() : portProblem(devices.at(n - 1).device);
        comAction(n)->setToolTip(problem.isEmpty() ? device : device + QLatin1Char('\n') + problem);
        comAction(n)->setStatusTip(problem.isEmpty() ? device : problem);
        if (!problem.isEmpty() && !portProblems.contains(problem))
            portProblems << problem;
        if (!opens)
            continue;
        ++found;
        QComboBox* list = ui.dialog->cBoxSelectPort;
        int at = 0;
        while (at < list->count() && comPortNumber(list->itemText(at)) < n)
            ++at;
        list->insertItem(at, name);
        comAction(n)->setEnabled(true);
    }
    showChosenDevice();
}

int PortMenu::autoConnectPort()
{
    if (found == 0)
        return 0;
    const std::unique_ptr<QSettings> settings = SettingsStore::readPortFile();
    settings->beginGroup(QString::fromLatin1(Ini::kComGroup));
    bool isNumber = false;
    const int stored =
        settings->value(QString::fromLatin1(Ini::kPortKey), Ini::kNoPort).toInt(&isNumber);
    // Anything but a number that names a port (a damaged or hand-edited file) counts as no
    // port stored.
    if (!isNumber || comPortName(stored).isEmpty())
        return 0;
    const QString identity = comRememberedDevice(stored);
    const QVector<PortDevice> devices = comPortDevices();
    QVector<QString> identities;
    for (const PortDevice& port : devices)
        identities << comDeviceIdentity(port.device, comReportedPorts());
    const int port = comRememberedPort(stored, identity, identities);
    if (port == 0) {
        emit notice(tr("%1 теперь %2, а не запомненное устройство %3: порт не открыт")
                        .arg(comPortName(stored), devices.at(stored - 1).device, identity));
        return 0;
    }
    if (port != stored)
        emit notice(
            tr("Запомненное устройство %1 теперь %2: открыт %2").arg(identity, comPortName(port)));
    if (!canOpen(devices.at(port - 1).device)) {
        const QString problem = portProblem(devices.at(port - 1).device);
        if (!problem.isEmpty())
            emit notice(problem);
        return 0;
    }
    return port;
}

void PortMenu::comSelected(int n)
{
    if (opened)
        emit closeRequested();
    emit openRequested(comDevicePath(comPortName(n)));
    savePort(n);
    emit pollRequested();
    selectComAction(n);
}

// "Zelvo.ini" gets the port alone: the devices named by hand stay, and the device an older
// version wrote beside the port goes, as the per-user settings remember it from now on. A failed
// write leaves the file as it was.
void PortMenu::savePort(int n)
{
    auto change = [n](QSettings& settings) {
        settings.beginGroup(QString::fromLatin1(Ini::kComGroup));
        settings.setValue(QString::fromLatin1(Ini::kPortKey), n);
        settings.remove(QString::fromLatin1(Ini::kOldPortDeviceKey));
        settings.endGroup();
    };
    FileSave::Error error;
    if (!SettingsStore::changePortFile(change, &error) ||
        !comRememberDevice(n, comDeviceIdentity(comDevicePath(comPortName(n)), comReportedPorts()),
                           &error))
        QMessageBox::warning(window, tr("Предупреждение"), error.text(), QMessageBox::Ok);
}

void PortMenu::selectComAction(int n)
{
    opened = true;
    for (int i = 1; i <= kPortCount; ++i)
        comAction(i)->setChecked(false);
    if (QAction* action = comAction(n))
        action->setChecked(true);
}

// The device of the port chosen in the dialog: its path, under it the adapter's description,
// each cut to the label's width; the whole line as the tool tip.
void PortMenu::showChosenDevice()
{
    const PortDevice port = comPortDevice(ui.dialog->cBoxSelectPort->currentText());
    QLabel* label = ui.dialog->portDevice;
    const QFontMetrics metrics = label->fontMetrics();
    // No port to choose: the label says why the first port there did not open.
    if (ui.dialog->cBoxSelectPort->count() == 0 && !portProblems.isEmpty()) {
        label->setText(metrics.elidedText(portProblems.first(), Qt::ElideRight, label->width()));
        label->setToolTip(problems());
        return;
    }
    QString text = metrics.elidedText(port.device, Qt::ElideMiddle, label->width());
    if (!port.description.isEmpty())
        text += QLatin1Char('\n') +
                metrics.elidedText(port.description, Qt::ElideRight, label->width());
    label->setText(text);
    label->setToolTip(comDeviceText(port));
}
