#pragma once

#include "profile/profilemodel.h"
#include "record/alarmfeed.h"
#include "record/alarms.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>

class AlarmStrip;
class QWidget;
class RunRecording;

// The alarms of the run being followed: each sample the recording stores in soldering or
// recorder mode goes to the alarm rules once the poll's work is done (the setpoints and the
// running profile are in by then). A raised alarm shows in red over the chart with its reason
// and time, beeps, goes into the log and the run's journal, and, with the option on, stops the
// run as the operator's stop does; it goes when its condition ends, or with the run.
class AlarmPanel : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(const AlarmEvent&)> record; // into the run's journal
        std::function<void()> stopRun;                 // the operator's stop command
    };

    // profile: the editor's profile, which is the running one in both modes (the steps' times).
    AlarmPanel(QWidget* chartCanvas, RunRecording* recording, const ProfileData* profile,
               const AlarmSettings& settings, Hooks hooks, QObject* parent);

    // A valid poll's work is done: its sample, when it stored one, to the rules; a poll without
    // one (the station idle, no mode following it) ends the alarms of the run.
    void afterPoll();

    // New rules from the next sample on; the alarms standing are cleared first.
    void setSettings(const AlarmSettings& settings);
    const AlarmSettings& settings() const { return rules.settings(); }

    // What the strip over the chart shows, one line per standing alarm.
    QStringList shownLines() const;
    static QString lineText(const AlarmEvent& event, const QDateTime& at);

signals:
    void logLine(const QString& text);
    // How far down the chart's canvas the standing alarms reach; 0 when none stands.
    void chartTopTaken(int pixels);

private:
    void apply(const QVector<AlarmEvent>& events);
    void endAll();
    void showStanding();

    AlarmRules rules;
    AlarmFeed feed;
    RunRecording* recording;
    const ProfileData* profile;
    Hooks hooks;
    AlarmStrip* strip;
    int pendingIndex = 0;            // the sample stored since the last poll, 0 none
    double lastTime = 0.0;           // the run time of the last sample fed
    QDateTime raisedAt[kAlarmKinds]; // the clock when each standing alarm rose
};
