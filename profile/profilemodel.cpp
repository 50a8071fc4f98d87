/*
 * Converts between heater mode codes and the choice indices of the step table's combo boxes, and
 * gives each code its table label. It also turns shown values into the stored integers, compares
 * two profiles field by field, and works out which temperatures a step regulates on. The
 * code-to-index tables are indexed by code 0..6, and the index-to-code tables by combo position.
 */
#include "profilemodel.h"

#include <QCoreApplication>

#include <cmath>
#include <tuple>

const quint16 bottomModeCodes[6] = {Off, Standby, FixedPower, BoardTemp, BottomTemp, Hold};
// Indexed by code, so code 1, which no HeaterMode has, shows as choice 0, "Откл". For example,
// code 5 (BoardTemp) gives index 3, and bottomModeCodes[3] is BoardTemp again.
const int bottomModeIndex[7] = {0, 0, 1, 2, 4, 3, 5};
const quint16 topModeCodes[4] = {Off, Standby, FixedPower, BoardTemp};
// The top heater has no BottomTemp or Hold choice, so codes 4 and 6 show as "Откл" and are saved
// back as Off.
const int topModeIndex[7] = {0, 0, 1, 2, 0, 3, 0};

int bottomIndexForCode(int code)
{
    return (code >= 0 && code < 7) ? bottomModeIndex[code] : 0;
}

int topIndexForCode(int code)
{
    return (code >= 0 && code < 7) ? topModeIndex[code] : 0;
}

quint16 bottomCodeForIndex(int index)
{
    return (index >= 0 && index < 6) ? bottomModeCodes[index] : quint16(Off);
}

quint16 topCodeForIndex(int index)
{
    return (index >= 0 && index < 4) ? topModeCodes[index] : quint16(Off);
}

QString modeLabel(int code)
{
    switch (code) {
    case Standby:
        return QCoreApplication::translate("ProfileModel", "Деж");
    case FixedPower:
        return QCoreApplication::translate("ProfileModel", "Фикс");
    case BottomTemp:
        return QCoreApplication::translate("ProfileModel", "Tн");
    case BoardTemp:
        return QCoreApplication::translate("ProfileModel", "Tп");
    case Hold:
        return QCoreApplication::translate("ProfileModel", "Удер");
    default:
        return QCoreApplication::translate("ProfileModel", "Откл");
    }
}

quint16 scaleToStored(double shown, int scale)
{
    // lround rounds half away from zero, so 1.4 × 10, computed as 13.999…, stores 14, and 2.5 × 10
    // stores 25.
    return quint16(std::lround(shown * scale));
}

bool sameProfileData(const ProfileData& a, const ProfileData& b)
{
    if (a.stepCount != b.stepCount)
        return false;
    // Comparing tuples compares all nine fields in ProfileStep order.
    const auto fields = [](const ProfileStep& s) {
        return std::make_tuple(s.bottomMode, s.bottomSetpoint, s.bottomRate, s.topMode,
                               s.topSetpoint, s.topRate, s.fan, s.signalCode, s.duration);
    };
    // The counts are already equal here. Clamping to 15 keeps a larger count from reaching the
    // scratch entry steps[15].
    for (int i = 0; i < qMin<int>(a.stepCount, kMaxSteps); ++i) {
        if (fields(a.steps[i]) != fields(b.steps[i]))
            return false;
    }
    return true;
}

StepSetpoints stepSetpoints(const ProfileStep& step)
{
    StepSetpoints s;
    if (step.bottomMode == BottomTemp) {
        s.hasBottom = true;
        s.bottom = step.bottomSetpoint;
    } else if (step.bottomMode == BoardTemp) {
        s.hasBoard = true;
        s.board = step.bottomSetpoint;
    }
    // The top heater's board setpoint wins over the bottom one. With bottom BoardTemp 200 and top
    // BoardTemp 180, board is 180.
    if (step.topMode == BoardTemp) {
        s.hasBoard = true;
        s.board = step.topSetpoint;
    }
    return s;
}
