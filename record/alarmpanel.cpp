/*
 * Connects the run recording to the alarm rules and to the strip drawn over the chart.
 * sampleStored notes the index, and afterPoll turns it into an AlarmSample through AlarmFeed and
 * feeds it to AlarmRules. apply then logs each event, passes it to the journal hook, redraws the
 * strip, beeps when one rose and may call the stop hook. A poll that stored nothing ends every
 * standing alarm and resets the feed.
 */
#include "alarmpanel.h"

#include "record/alarmstrip.h"
#include "record/runrecording.h"
#include "station/runprogress.h"

#include <QApplication>
#include <utility>

namespace
{

QString clockOf(const QDateTime& at)
{
    return at.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

AlarmPanel::AlarmPanel(QWidget* chartCanvas, RunRecording* recording, const ProfileData* profile,
                       const AlarmSettings& settings, Hooks hooks, QObject* parent)
    : QObject(parent), rules(settings), recording(recording), profile(profile),
      hooks(std::move(hooks)), strip(new AlarmStrip(chartCanvas))
{
    setObjectName(QStringLiteral("alarmPanel"));
    connect(strip, &AlarmStrip::reaches, this, &AlarmPanel::chartTopTaken);
    // Only the latest stored index is kept, so when several samples are stored between polls, only
    // the last is fed.
    connect(recording, &RunRecording::sampleStored, this,
            [this](int index) { pendingIndex = index; });
}

QString AlarmPanel::lineText(const AlarmEvent& event, const QDateTime& at)
{
    return tr("%1 (время процесса %2, %3)")
        .arg(event.reason, clockText(int(event.time)), clockOf(at));
}

void AlarmPanel::afterPoll()
{
    // Taking the index and zeroing it means a later poll with no new sample sees 0.
    const int index = std::exchange(pendingIndex, 0);
    if (index == 0) {
        // endAll runs before feed.reset, so the cleared events still carry the run time of the
        // last sample fed.
        endAll();
        feed.reset();
        return;
    }
    const AlarmSample sample = feed.sampleAt(recording->live(), index, *profile);
    lastTime = sample.time;
    apply(rules.feed(sample));
}

void AlarmPanel::apply(const QVector<AlarmEvent>& events)
{
    if (events.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    bool rose = false;
    for (const AlarmEvent& event : events) {
        if (event.raised) {
            rose = true;
            // This wall-clock time is what the strip shows for the alarm while it stands.
            raisedAt[int(event.kind)] = now;
            emit logLine(tr("Аварийный сигнал: %1").arg(lineText(event, now)));
        } else {
            emit logLine(tr("Аварийный сигнал снят: %1").arg(lineText(event, now)));
        }
        if (hooks.record)
            hooks.record(event);
    }
    // The strip is rebuilt after every non-empty batch, so it always matches rules.active().
    showStanding();
    if (rose)
        QApplication::beep();
    // Only a raised event with stopRun on stops the run; clearing events never do.
    if (rules.stopRequested(events)) {
        emit logLine(tr("Процесс остановлен по аварийному сигналу"));
        hooks.stopRun();
    }
}

// What stands goes, told as cleared at the last sample's time; the rules start afresh.
void AlarmPanel::endAll()
{
    QVector<AlarmEvent> cleared;
    for (const ActiveAlarm& a : rules.active())
        cleared.append({a.kind, false, lastTime, a.reason});
    // The rules are reset before apply, so showStanding finds nothing active and empties the
    // strip. The events are all clears, so no beep or stop follows.
    rules.reset();
    apply(cleared);
}

void AlarmPanel::setSettings(const AlarmSettings& settings)
{
    endAll();
    // endAll uses the old rules' standing alarms. The new AlarmRules starts with no history.
    rules = AlarmRules(settings);
}

QStringList AlarmPanel::shownLines() const
{
    return strip->lines();
}

void AlarmPanel::showStanding()
{
    QStringList lines;
    for (const ActiveAlarm& a : rules.active())
        lines.append(lineText({a.kind, true, a.raisedAt, a.reason}, raisedAt[int(a.kind)]));
    strip->setLines(lines);
}
