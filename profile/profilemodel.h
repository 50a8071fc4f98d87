#pragma once

#include <QString>
#include <QtGlobal>

// One step of a thermal profile; field order is also the order of a ".prf" step line.
struct ProfileStep {
    quint16 bottomMode = 0;
    quint16 bottomSetpoint = 0; // FixedPower: percent x 100; BottomTemp/BoardTemp: whole degrees
    quint16 bottomRate = 0;     // tenths of a degree per second
    quint16 topMode = 0;
    quint16 topSetpoint = 0;
    quint16 topRate = 0;
    quint16 fan = 0;        // 0 off, 1 on
    quint16 signalCode = 0; // 0 none, 1 "1д", 2 "1к", 3 "2к"
    quint16 duration = 0;   // seconds
};

constexpr int kMaxSteps = 15;

// The widget-free part of the profile: step count and the sixteen step records
// (entry 15 is scratch space for row removal and never part of the profile).
struct ProfileData {
    quint8 stepCount = 0;
    ProfileStep steps[kMaxSteps + 1] = {};
};

enum HeaterMode : quint16 {
    Off = 0,
    Standby = 2,
    FixedPower = 3,
    BottomTemp = 4,
    BoardTemp = 5,
    Hold = 6,
};

// Choice index of the step table's mode combo boxes <-> mode code.
extern const quint16 bottomModeCodes[6];
extern const int bottomModeIndex[7];
extern const quint16 topModeCodes[4];
extern const int topModeIndex[7];

// Bounds-safe lookups: an unknown code (outside 0..6, from a damaged file or a station block)
// shows as the first choice, "Откл"; an unknown index gives code Off.
int bottomIndexForCode(int code);
int topIndexForCode(int code);
quint16 bottomCodeForIndex(int index);
quint16 topCodeForIndex(int index);

// Label of a mode code as the table shows it ("Tн"/"Tп" start with a Latin T); "Откл" when unknown.
QString modeLabel(int code);

constexpr int kPowerScale = 100; // stored = shown percent x 100
constexpr int kRateScale = 10;   // stored = shown degrees per second x 10

// Scaled values are rounded, not truncated: 1.4 held as 1.3999... must store 14.
quint16 scaleToStored(double shown, int scale);

// The step count and every field of the steps it counts agree (the scratch entry is not compared).
bool sameProfileData(const ProfileData& a, const ProfileData& b);

// The temperatures a step regulates on: the bottom line for a bottom-temperature bottom heater,
// the board line for a board-temperature one, and the top heater's setpoint replacing it when
// the top regulates on the board too. Power, standby and off regulate no temperature.
struct StepSetpoints {
    bool hasBoard = false;
    bool hasBottom = false;
    double board = 0.0;
    double bottom = 0.0;
};
StepSetpoints stepSetpoints(const ProfileStep& step);
