#include "portnames.h"

#include "app/settingskeys.h"

#include <QSettings>

namespace
{

const char* const kPortNames[kPortCount] = {"COM1", "COM2", "COM3", "COM4", "COM5",
                                            "COM6", "COM7", "COM8", "COM9", "COM10"};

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

QString comDevicePath(const QString& name)
{
    const int n = comPortNumber(name);
    if (n == 0)
        return {};
#ifdef Q_OS_WIN
    return name;
#else
    // Read each time: the mapping belongs to the working directory the port is opened from.
    QSettings settings(QString::fromLatin1(Ini::kFileName), QSettings::IniFormat);
    settings.setIniCodec(Ini::kCodec);
    settings.beginGroup(QString::fromLatin1(Ini::kDevicesGroup));
    const QString mapped = settings.value(name).toString();
    settings.endGroup();
    if (!mapped.isEmpty())
        return mapped;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}
