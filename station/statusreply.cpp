/*
 * Turns a validated status frame into a StatusReply and builds the board and bottom temperature
 * readouts, with their blank forms. All of their wording and padding goes through Qt's
 * translation, so each language can lay the columns out its own way.
 */
#include "statusreply.h"

#include <QCoreApplication>

StatusReply decodeStatus(const quint8* f)
{
    StatusReply s;
    // Two-byte fields are little-endian, low byte first: f[2] = 0x2C and f[3] = 0x01 give 0x012C,
    // which is 300 degrees.
    s.boardTemp = quint16(f[2] | (f[3] << 8));
    s.bottomTemp = quint16(f[4] | (f[5] << 8));
    s.bottomPowerRaw = f[8];
    s.topPowerRaw = f[9];
    s.statusBits = f[11];
    s.timeWord = quint16(f[12] | (f[13] << 8));
    return s;
}

// The padding that keeps the Russian degree sign in one column lives in the translatable
// value texts: another language lays its readout out without it.
QString boardTempText(int degrees)
{
    // The comments "below 100" and "100 and above" keep the two paddings as separate entries for
    // translators. 95 takes the four-space form, and 100 takes the two-space form.
    return QCoreApplication::translate("StatusReply", "Термодатчик:    ") +
           (degrees < 100 ? QCoreApplication::translate("StatusReply", "%1    °C", "below 100")
                          : QCoreApplication::translate("StatusReply", "%1  °C", "100 and above"))
               .arg(degrees);
}

QString bottomTempText(int degrees)
{
    // The bottom readout uses its own paddings: three spaces below 100 and one space from 100
    // upwards.
    return QCoreApplication::translate("StatusReply", "Н.нагреватель:  ") +
           (degrees < 100 ? QCoreApplication::translate("StatusReply", "%1   °C", "below 100")
                          : QCoreApplication::translate("StatusReply", "%1 °C", "100 and above"))
               .arg(degrees);
}

QString boardTempBlankText()
{
    return QCoreApplication::translate("StatusReply", "Термодатчик:    ") +
           QCoreApplication::translate("StatusReply", "       °C", "board readout, no value");
}

QString bottomTempBlankText()
{
    return QCoreApplication::translate("StatusReply", "Н.нагреватель:  ") +
           QCoreApplication::translate("StatusReply", "      °C", "bottom readout, no value");
}
