/*
 * Loads and saves the alarm settings in the "Alarms" group, as an on flag and a limit per rule
 * plus the stop option. AlarmRules takes one sample at a time. It first updates the no-rise
 * history, then clears the alarms whose condition has ended, then raises the new ones, keeping
 * m_active in the order they rose. holds decides each condition, and reason writes the text once,
 * at rising.
 */
#include "alarms.h"

#include "common/settingskeys.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace
{

// Indexed by AlarmKind value, so the order must follow the enum.
constexpr const char* kRuleKeys[kAlarmKinds] = {Ini::kBoardLimitKey, Ini::kOverSetpointKey,
                                                Ini::kStepOverTimeKey, Ini::kNoRiseKey,
                                                Ini::kSensorRangeKey};
// No limit of any rule makes sense beyond this (degrees or seconds); more is a damaged file.
constexpr double kMaxLimit = 10000.0;
// A thermocouple in a room never reads below this; the station's 0 is a sensor gone.
constexpr double kSensorMin = 1.0;

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

QString onKey(const char* name)
{
    return key(name) + QLatin1String(Ini::kOnSuffix);
}

// Only "true", "1", "false" and "0" are accepted, after trimming and in any case. "yes", an empty
// value or a missing key gives the fallback.
bool readBool(const QSettings& settings, const QString& name, bool fallback)
{
    const QString text = settings.value(name).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

} // namespace

AlarmSettings AlarmSettings::read(QSettings& settings)
{
    AlarmSettings s;
    settings.beginGroup(key(Ini::kAlarmsGroup));
    for (int k = 0; k < kAlarmKinds; ++k) {
        AlarmRule& rule = s.rules[k];
        rule.enabled = readBool(settings, onKey(kRuleKeys[k]), rule.enabled);
        bool isNumber = false;
        const double limit = settings.value(key(kRuleKeys[k])).toDouble(&isNumber);
        // A limit is kept only when it is a finite number in (0, 10000]. "0", "abc" or "1e6" leave
        // the default.
        if (isNumber && std::isfinite(limit) && limit > 0.0 && limit <= kMaxLimit)
            rule.limit = limit;
    }
    s.stopRun = readBool(settings, key(Ini::kStopRunKey), s.stopRun);
    settings.endGroup();
    return s;
}

void AlarmSettings::write(QSettings& settings) const
{
    settings.beginGroup(key(Ini::kAlarmsGroup));
    for (int k = 0; k < kAlarmKinds; ++k) {
        settings.setValue(onKey(kRuleKeys[k]), rules[k].enabled);
        settings.setValue(key(kRuleKeys[k]), QString::number(rules[k].limit));
    }
    settings.setValue(key(Ini::kStopRunKey), stopRun);
    settings.endGroup();
}

AlarmRules::AlarmRules(const AlarmSettings& settings) : m_settings(settings) {}

void AlarmRules::reset()
{
    m_active.clear();
    m_heating.clear();
}

bool AlarmRules::holds(AlarmKind kind, const AlarmSample& s) const
{
    const double limit = m_settings.rule(kind).limit;
    switch (kind) {
    case AlarmKind::BoardLimit:
        return s.board > limit;
    case AlarmKind::OverSetpoint:
        // A setpoint of 0 means none is regulated, so the rule cannot hold. With setpoint 220 and
        // limit 15, it holds from 235.1 °C.
        return s.boardSetpoint > 0.0 && s.board > s.boardSetpoint + limit;
    case AlarmKind::StepOverTime:
        // A step with a profile time of 0 never overruns. With duration 60 and limit 30, it holds
        // once elapsed passes 90 s.
        return s.stepRunning && s.stepDuration > 0.0 && s.stepElapsed > s.stepDuration + limit;
    case AlarmKind::NoRise: {
        // m_heating[0] is the latest sample at least kNoRiseSeconds old, when there is one.
        if (m_heating.size() < 2 || s.time - m_heating.first().time < kNoRiseSeconds)
            return false;
        // With the first point at t=100 and 120 °C, now t=131 and 124 °C, and limit 5, the rise of
        // 4 holds the alarm.
        return s.board - m_heating.first().board < limit;
    }
    case AlarmKind::SensorRange:
        // The low bound is fixed and the high one is the rule's limit, so the station's 0 reading
        // raises this alarm.
        return s.board < kSensorMin || s.board > limit;
    }
    return false;
}

QString AlarmRules::reason(AlarmKind kind, const AlarmSample& s) const
{
    const double limit = m_settings.rule(kind).limit;
    switch (kind) {
    case AlarmKind::BoardLimit:
        return tr("Температура платы выше %1 °C").arg(limit);
    case AlarmKind::OverSetpoint:
        return tr("Температура платы выше уставки %1 °C более чем на %2 °C")
            .arg(s.boardSetpoint)
            .arg(limit);
    case AlarmKind::StepOverTime:
        return tr("Шаг %1 идет дольше своего времени более чем на %2 с").arg(s.step).arg(limit);
    case AlarmKind::NoRise:
        return tr("Термодатчик: нет роста на %1 °C за %2 с при мощности нагревателя от %3 %")
            .arg(limit)
            .arg(kNoRiseSeconds)
            .arg(kNoRisePower);
    case AlarmKind::SensorRange:
        return tr("Показание термодатчика вне диапазона: %1 °C").arg(s.board);
    }
    return QString();
}

QVector<AlarmEvent> AlarmRules::feed(const AlarmSample& s)
{
    // The no-rise history: samples while a heater stays at kNoRisePower or more, kept back to
    // the latest one at least kNoRiseSeconds old. A run time going back starts it afresh.
    const bool heating = s.step != 0 && std::max(s.topPower, s.bottomPower) >= kNoRisePower;
    // The history restarts when no heater is at 50 % or more, or when the time does not move
    // forward.
    if (!heating || (!m_heating.isEmpty() && s.time <= m_heating.last().time)) {
        m_heating.clear();
    }
    if (heating) {
        m_heating.append({s.time, s.board});
        // Front points are dropped while the second one is also at least 30 s old. With times 0,
        // 10, 35 and 40 and now 40, the point at 0 goes and the one at 10 becomes the reference.
        while (m_heating.size() > 2 && s.time - m_heating[1].time >= kNoRiseSeconds)
            m_heating.removeFirst();
    }

    QVector<AlarmEvent> events;
    for (int k = 0; k < kAlarmKinds; ++k) {
        const AlarmKind kind = AlarmKind(k);
        // With step 0 no rule holds, so an idle sample clears everything standing.
        const bool on = s.step != 0 && m_settings.rules[k].enabled && holds(kind, s);
        const auto it = std::find_if(m_active.begin(), m_active.end(),
                                     [kind](const ActiveAlarm& a) { return a.kind == kind; });
        if (!on && it != m_active.end()) {
            // A clear reuses the text written at rising, so the setpoint it names is the one in
            // force then.
            events.append({kind, false, s.time, it->reason});
            m_active.erase(it);
        }
    }
    for (int k = 0; k < kAlarmKinds; ++k) {
        const AlarmKind kind = AlarmKind(k);
        const bool on = s.step != 0 && m_settings.rules[k].enabled && holds(kind, s);
        const bool standing = std::any_of(m_active.begin(), m_active.end(),
                                          [kind](const ActiveAlarm& a) { return a.kind == kind; });
        // A rule is raised only when it is not already standing, so a condition that keeps holding
        // raises one event, not one per sample.
        if (on && !standing) {
            const QString text = reason(kind, s);
            m_active.append({kind, s.time, text});
            events.append({kind, true, s.time, text});
        }
    }
    return events;
}

bool AlarmRules::stopRequested(const QVector<AlarmEvent>& events) const
{
    return m_settings.stopRun &&
           std::any_of(events.begin(), events.end(), [](const AlarmEvent& e) { return e.raised; });
}
