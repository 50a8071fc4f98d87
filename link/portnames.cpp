/*
 * Maps the ten names "COM1".."COM10" to system devices and keeps the state that mapping depends on
 * during a run: the ports the source last reported, the devices names took from those ports before
 * a rescan, and the source itself. comPortMap builds the mapping in layers: "Devices" keys from
 * "Zelvo.ini", then devices given earlier, then reported ports in sorted order, then /dev/ttySn.
 * comPortDevices and comPortDevice call it afresh each time, so the file is reread on every call.
 * comRescanPorts records what each name stands for before it replaces the reported list.
 * comSetReportedPorts starts that record over.
 */
#include "portnames.h"

#include "common/settingskeys.h"
#include "common/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <algorithm>

namespace
{

const char* const kPortNames[kPortCount] = {"COM1", "COM2", "COM3", "COM4", "COM5",
                                            "COM6", "COM7", "COM8", "COM9", "COM10"};

// Replaced by comSetReportedPorts and by each comRescanPorts that has a source; every mapping
// outside Windows is built from it.
QVector<ReportedPort> reportedPorts;
// Entry n-1 is the device COMn took from a reported port before a rescan; only comRescanPorts
// fills it, and comSetReportedPorts empties all ten.
QVector<QString> givenDevices(kPortCount);
PortSource portSource;

#ifndef Q_OS_WIN

// The same device under any of its paths: a by-id link and the node it points to compare equal.
QString sameDevice(const QString& path)
{
    // A path that resolves to nothing gives an empty canonical path, so a missing device is
    // compared by its cleaned spelling instead.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool isAdapter(const ReportedPort& port)
{
    // Judged by the reported name, not by the device path.
    return port.name.startsWith(QLatin1String("ttyUSB")) ||
           port.name.startsWith(QLatin1String("ttyACM"));
}

// Device names in the order a person counts them: ttyUSB2 before ttyUSB10.
bool deviceNameLess(const QString& a, const QString& b)
{
    // Index where the trailing run of digits starts: 6 for "ttyUSB10", the full length when there
    // are no digits.
    auto digitsFrom = [](const QString& s) {
        int i = s.size();
        while (i > 0 && s.at(i - 1).isDigit())
            --i;
        return i;
    };
    const int ia = digitsFrom(a);
    const int ib = digitsFrom(b);
    const int byStem = QString::compare(a.left(ia), b.left(ib));
    if (byStem != 0)
        return byStem < 0;
    const QString na = a.mid(ia);
    const QString nb = b.mid(ib);
    // Same stem, and a shorter number is smaller: "/dev/ttyUSB2" has digits "2" and
    // "/dev/ttyUSB10" has "10", so 2 sorts first. Numbers of equal length fall through to a plain
    // comparison, which orders them numerically.
    if (na.size() != nb.size())
        return na.size() < nb.size();
    return a < b;
}

#endif

} // namespace

QString comPortName(int n)
{
    if (n < 1 || n > kPortCount)
        return {};
    return QString::fromLatin1(kPortNames[n - 1]);
}

int comPortNumber(const QString& name)
{
    for (int n = 1; n <= kPortCount; ++n) {
        if (name == QLatin1String(kPortNames[n - 1]))
            return n;
    }
    return 0;
}

QVector<PortDevice> comPortMap(const DevicesGroup& devices, const QVector<ReportedPort>& reported)
{
    // No earlier run state: ten empty entries, so every name not set by a key is free.
    return comPortMap(devices, reported, QVector<QString>(kPortCount));
}

QVector<PortDevice> comPortMap(const DevicesGroup& devices, const QVector<ReportedPort>& reported,
                               const QVector<QString>& given)
{
    QVector<PortDevice> map(kPortCount);
#ifdef Q_OS_WIN
    // On Windows each name is its own device, so keys and earlier devices play no part.
    Q_UNUSED(devices)
    Q_UNUSED(given)
    for (int n = 1; n <= kPortCount; ++n) {
        map[n - 1].device = comPortName(n);
        for (const ReportedPort& port : reported) {
            // When several reported ports share the name, the last one's description is kept.
            if (port.name == map[n - 1].device)
                map[n - 1].description = port.description;
        }
    }
#else
    // Canonical forms of the devices already given a name, so one device never gets two names.
    QSet<QString> named;
    for (int n = 1; n <= kPortCount; ++n) {
        const QString key = devices.value(comPortName(n));
        if (!key.isEmpty()) {
            map[n - 1].device = key;
            named.insert(sameDevice(key));
        }
    }
    // An earlier device goes back to its name only if no key claims the name and no key names the
    // device; a given vector shorter than ten is read only as far as it goes.
    for (int n = 1; n <= kPortCount && n <= given.size(); ++n) {
        const QString& device = given.at(n - 1);
        if (map[n - 1].device.isEmpty() && !device.isEmpty() &&
            !named.contains(sameDevice(device))) {
            map[n - 1].device = device;
            named.insert(sameDevice(device));
        }
    }

    QVector<ReportedPort> offered;
    for (const ReportedPort& port : reported) {
        if (!port.device.isEmpty() && !named.contains(sameDevice(port.device)))
            offered << port;
    }
    // Adapters first, then device-name order; the stable sort keeps the reported order for ties.
    // Reported ttyS0, ttyUSB1 and ttyACM0 give ttyACM0, ttyUSB1, ttyS0.
    std::stable_sort(offered.begin(), offered.end(),
                     [](const ReportedPort& a, const ReportedPort& b) {
                         if (isAdapter(a) != isAdapter(b))
                             return isAdapter(a);
                         return deviceNameLess(a.device, b.device);
                     });
    int next = 0;
    // Free names take the offered ports in order, lowest name first; once ten names are used, the
    // remaining ports get none.
    for (int n = 1; n <= kPortCount && next < offered.size(); ++n) {
        if (map[n - 1].device.isEmpty()) {
            map[n - 1].device = offered.at(next++).device;
            named.insert(sameDevice(map[n - 1].device));
        }
    }

    for (int n = 1; n <= kPortCount; ++n) {
        // COM1 falls back to /dev/ttyS0. If that device already has another name, the entry stays
        // empty.
        const QString fallback = QStringLiteral("/dev/ttyS%1").arg(n - 1);
        if (map[n - 1].device.isEmpty() && !named.contains(sameDevice(fallback)))
            map[n - 1].device = fallback;
    }

    // Descriptions are matched by canonical path, so a by-id key still gets its adapter's
    // description.
    for (PortDevice& entry : map) {
        if (entry.device.isEmpty())
            continue;
        const QString device = sameDevice(entry.device);
        for (const ReportedPort& port : reported) {
            if (sameDevice(port.device) == device)
                entry.description = port.description;
        }
    }
#endif
    return map;
}

DevicesGroup comDevicesGroup()
{
    DevicesGroup group;
    // Read each time: the mapping belongs to the working directory the port is opened from.
    const std::unique_ptr<QSettings> settings = SettingsStore::readPortFile();
    settings->beginGroup(QString::fromLatin1(Ini::kDevicesGroup));
    for (int n = 1; n <= kPortCount; ++n) {
        const QString value = settings->value(comPortName(n)).toString();
        if (!value.isEmpty())
            group.insert(comPortName(n), value);
    }
    settings->endGroup();
    return group;
}

bool comAllNamesPinned(const DevicesGroup& devices)
{
    // A missing key counts the same as an empty value.
    for (int n = 1; n <= kPortCount; ++n) {
        if (devices.value(comPortName(n)).isEmpty())
            return false;
    }
    return true;
}

void comSetReportedPorts(const QVector<ReportedPort>& reported)
{
    reportedPorts = reported;
    givenDevices = QVector<QString>(kPortCount);
}

void comSetPortSource(PortSource source)
{
    portSource = std::move(source);
}

void comRescanPorts()
{
#ifndef Q_OS_WIN
    const DevicesGroup devices = comDevicesGroup();
    // With no source, or with every name fixed by a key, the reported list is not refreshed.
    if (!portSource || comAllNamesPinned(devices))
        return;
    // A name the system's port took keeps it, even while the adapter is out; the default
    // /dev/ttyS<n-1> of a name no port took leaves the name free.
    const QVector<PortDevice> map = comPortMap(devices, reportedPorts, givenDevices);
    // Only names without a key and without an earlier device are recorded, and only when their
    // device is among the reported ports. A /dev/ttySn fallback nobody reported is not recorded,
    // so a new adapter can still take that name.
    for (int n = 1; n <= kPortCount; ++n) {
        if (!givenDevices.at(n - 1).isEmpty() || devices.contains(comPortName(n)))
            continue;
        const QString device = sameDevice(map.at(n - 1).device);
        for (const ReportedPort& port : qAsConst(reportedPorts)) {
            if (!port.device.isEmpty() && sameDevice(port.device) == device)
                givenDevices[n - 1] = map.at(n - 1).device;
        }
    }
#endif
    if (portSource)
        reportedPorts = portSource();
}

QVector<PortDevice> comPortDevices()
{
#ifdef Q_OS_WIN
    const DevicesGroup devices;
#else
    const DevicesGroup devices = comDevicesGroup();
#endif
    return comPortMap(devices, reportedPorts, givenDevices);
}

QVector<ReportedPort> comReportedPorts()
{
    return reportedPorts;
}

PortDevice comPortDevice(const QString& name)
{
    const int n = comPortNumber(name);
    if (n == 0)
        return {};
#ifdef Q_OS_WIN
    const DevicesGroup devices;
#else
    const DevicesGroup devices = comDevicesGroup();
#endif
    // The whole map is built even for one name, because a name's device depends on every key and
    // port before it.
    return comPortMap(devices, reportedPorts, givenDevices).at(n - 1);
}

QString comDevicePath(const QString& name)
{
    return comPortDevice(name).device;
}

QString comDeviceIdentity(const QString& device, const QVector<ReportedPort>& reported,
                          const QString& byIdDir)
{
    if (device.isEmpty())
        return {};
#ifndef Q_OS_WIN
    const QString self = sameDevice(device);
    // The links are sorted by name, so if two links point at the device, the first alphabetically
    // is the identity.
    const QFileInfoList links =
        QDir(byIdDir).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        if (link.canonicalFilePath() == self)
            return link.absoluteFilePath();
    }
    for (const ReportedPort& port : reported) {
        if (!port.serialNumber.isEmpty() && sameDevice(port.device) == self)
            return QStringLiteral("serial:") + port.serialNumber;
    }
#else
    Q_UNUSED(reported)
    Q_UNUSED(byIdDir)
#endif
    return device;
}

int comRememberedPort(int stored, const QString& identity, const QVector<QString>& identities)
{
    if (stored < 1 || stored > kPortCount)
        return 0;
    // An empty identity (nothing remembered) trusts the stored number. So does a match at the
    // stored entry. identities.value gives an empty text past its end.
    if (identity.isEmpty() || identities.value(stored - 1) == identity)
        return stored;
    const int other = identities.indexOf(identity);
    // Example: stored 2 and identity "X", with entry 1 "Y" and entry 3 "X": the first match is
    // index 3, so 4 (COM4) is returned.
    return other >= 0 && other < kPortCount ? other + 1 : 0;
}

QString comDeviceText(const PortDevice& port)
{
    if (port.description.isEmpty())
        return port.device;
    return port.device + QStringLiteral(" — ") + port.description;
}
