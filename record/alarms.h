#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVector>

class QSettings;

enum class AlarmKind {
    BoardLimit,   // the board above an absolute limit, °C
    OverSetpoint, // the board more than the limit over the setpoint it is regulated to, °C
    StepOverTime, // a step running longer than its time by more than the limit, s
    NoRise,       // a heater at 50 % or more and the board not up by the limit in 30 s, °C
    SensorRange,  // the board reading below 1 °C or above the limit, °C
};
constexpr int kAlarmKinds = 5;

struct AlarmRule {
    bool enabled = true;
    double limit = 0.0;
};

// The rules, group "Alarms" of the per-user settings; a missing or damaged value gives its default.
struct AlarmSettings {
    AlarmRule rules[kAlarmKinds] = {
        {true, 260.0}, {true, 15.0}, {true, 30.0}, {true, 5.0}, {true, 500.0}};
    bool stopRun = false; // stop the run when an alarm rises

    AlarmRule& rule(AlarmKind kind) { return rules[int(kind)]; }
    const AlarmRule& rule(AlarmKind kind) const { return rules[int(kind)]; }

    static AlarmSettings read(QSettings& settings);
    void write(QSettings& settings) const;
};

// One status sample with what the run monitor knows about it.
struct AlarmSample {
    double time = 0.0; // station run time, seconds
    double board = 0.0;
    double boardSetpoint = 0.0; // the setpoint in force (stepSetpoints), 0: none regulated
    int step = 0;               // 1-based, 0 idle
    bool stepRunning = false;   // the step timer counts
    double stepElapsed = 0.0;   // seconds spent in the step
    double stepDuration = 0.0;  // the step's time in the profile
    int topPower = 0;           // percent
    int bottomPower = 0;        // percent
};

struct AlarmEvent {
    AlarmKind kind = AlarmKind::BoardLimit;
    bool raised = true; // false: cleared
    double time = 0.0;  // run time of the sample that raised or cleared it
    QString reason;     // for the operator, as raised
};

struct ActiveAlarm {
    AlarmKind kind = AlarmKind::BoardLimit;
    double raisedAt = 0.0;
    QString reason;
};

// The alarm rules of one run, fed one status sample at a time. An alarm is raised by the first
// sample its condition holds for and cleared by the first sample it no longer holds for; a rule
// switched off raises nothing. The unit only reports: the window shows, sounds, records and,
// with stopRun, sends the stop command.
class AlarmRules
{
    Q_DECLARE_TR_FUNCTIONS(AlarmRules)

public:
    explicit AlarmRules(const AlarmSettings& settings = AlarmSettings());

    // What this sample raised and cleared, clears first.
    QVector<AlarmEvent> feed(const AlarmSample& sample);
    // The alarms standing now, in the order they rose.
    const QVector<ActiveAlarm>& active() const { return m_active; }
    // True when these events raise an alarm and the settings ask to stop the run then.
    bool stopRequested(const QVector<AlarmEvent>& events) const;
    // A new run: nothing standing and no history.
    void reset();

    const AlarmSettings& settings() const { return m_settings; }

    static constexpr double kNoRiseSeconds = 30.0;
    static constexpr int kNoRisePower = 50;

private:
    bool holds(AlarmKind kind, const AlarmSample& sample) const;
    QString reason(AlarmKind kind, const AlarmSample& sample) const;

    struct Point {
        double time;
        double board;
    };

    AlarmSettings m_settings;
    QVector<ActiveAlarm> m_active;
    QVector<Point> m_heating; // samples since a heater went to kNoRisePower or more
};
