#include "statusreply.h"

#include <QCoreApplication>

StatusReply decodeStatus(const quint8* f)
{
    StatusReply s;
    s.boardTemp = quint16(f[2] | (f[3] << 8));
    s.bottomTemp = quint16(f[4] | (f[5] << 8));
    s.bottomPowerRaw = f[8];
    s.topPowerRaw = f[9];
    s.statusBits = f[11];
    s.timeWord = quint16(f[12] | (f[13] << 8));
    return s;
}

QString boardTempText(int degrees)
{
    return QCoreApplication::translate("StatusReply", "Термодатчик:    ") +
           QString::number(degrees) +
           (degrees < 100 ? QStringLiteral("    °C") : QStringLiteral("  °C"));
}

QString bottomTempText(int degrees)
{
    return QCoreApplication::translate("StatusReply", "Н.нагреватель:  ") +
           QString::number(degrees) +
           (degrees < 100 ? QStringLiteral("   °C") : QStringLiteral(" °C"));
}
