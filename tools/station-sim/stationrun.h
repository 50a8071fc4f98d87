#pragma once

#include "stationprofile.h"

#include <QVector>
#include <QtGlobal>

// The station working through a profile: heater control per mode, a first-order thermal model
// of the bottom heater and the board, the step timer and the run clock. Not thread-safe; the
// station model guards it.
//
// Thermal model (degrees C, per second, p = power level / 16):
//   bottom heater  dTb/dt = 4.0 p_bottom - 0.008 (Tb - 25)
//   board          dTp/dt = 3.0 p_top + 0.02 (Tb - Tp) - 0.004 (Tp - 25)   (x5 loss with the fan)
// Regulated modes (BottomTemp on Tb, BoardTemp on Tp) drive a proportional controller with a
// holding term toward a target that ramps from the step's starting temperature to the setpoint
// at the step's rate (rate 0: at once); the bottom heater in BoardTemp aims at the heater
// temperature that would hold the board there. Hold keeps the temperature the step started with.
class StationRun
{
public:
    static constexpr double kRoomTemp = 25.0;
    static constexpr int kTickMs = 100;
    // A regulated heater counts as at its setpoint within this band.
    static constexpr double kReachBand = 3.0;
    static constexpr int kFullPower = 16;

    // Starts the given profile from step 1; a profile without steps leaves the station idle.
    void start(const QVector<StationStep>& steps);
    void stop();
    // Moves the clock on; integration runs in whole ticks, a remainder carries over.
    void advance(qint64 ms);

    bool running() const { return m_step > 0; }
    int currentStep() const { return m_step; }
    bool stepTimerCounting() const { return m_counting; }
    // Seconds left in the step: the whole duration while waiting for the setpoint, 0 when idle.
    int timeLeftSeconds() const;
    qint64 runTimeMs() const { return m_runMs; }

    double boardTemp() const { return m_board; }
    double bottomTemp() const { return m_bottom; }
    void setTemperatures(double board, double bottom);
    int bottomPower() const { return m_bottomPower; }
    int topPower() const { return m_topPower; }
    bool fanOn() const;
    int signalCode() const;

private:
    struct Heater {
        double target = 0; // ramping target of a regulated or held mode
    };

    const StationStep& step() const { return m_steps[m_step - 1]; }
    void enterStep(int k);
    void tick();
    void control(double dt);
    bool atSetpoint() const;
    double boardLoss() const;
    static bool regulated(quint16 mode);

    QVector<StationStep> m_steps;
    int m_step = 0;
    bool m_counting = false;
    qint64 m_stepElapsedMs = 0;
    qint64 m_runMs = 0;
    qint64 m_pendingMs = 0;
    double m_board = kRoomTemp;
    double m_bottom = kRoomTemp;
    int m_bottomPower = 0;
    int m_topPower = 0;
    Heater m_bottomHeater;
    Heater m_topHeater;
};
