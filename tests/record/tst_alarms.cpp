/*
 * Tests the alarm rules by feeding them hand-made samples and comparing the events they give,
 * written as lines such as "2 +BoardLimit". Status builds one sample with chainable setters,
 * heated builds a second-by-second run of them, and run feeds a sequence in order and turns each
 * event into text. Further tests check the reasons and standing list of active alarms, the stop
 * request on a new rise, and alarm settings kept in an INI file, including fallback to defaults on
 * damaged values. The last test builds recorded status replies and checks the sample AlarmFeed
 * derives from each. The tests run without an application object.
 */
#include "record/alarmfeed.h"
#include "record/alarms.h"

#include "profilebuilders.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace
{

// A running step 1 with its timer counting, no setpoint in force and both heaters off.
struct Status {
    // The sample being built; each setter returns *this, so a whole row reads as one expression.
    AlarmSample s;

    // The step's elapsed time equals the sample time, so the step began at 0 s; a duration of 1000
    // s lies far beyond every time used by rows that keep it, so StepOverTime stays quiet there.
    explicit Status(double time, double board)
    {
        s.time = time;
        s.board = board;
        s.step = 1;
        s.stepRunning = true;
        s.stepElapsed = time;
        s.stepDuration = 1000.0;
    }
    Status& setpoint(double value)
    {
        s.boardSetpoint = value;
        return *this;
    }
    // Replaces all step fields at once; only the "timer not counting" row passes running = false.
    Status& step(int step, double elapsed, double duration, bool running = true)
    {
        s.step = step;
        s.stepElapsed = elapsed;
        s.stepDuration = duration;
        s.stepRunning = running;
        return *this;
    }
    Status& power(int top, int bottom)
    {
        s.topPower = top;
        s.bottomPower = bottom;
        return *this;
    }
    // Lets a Status stand directly in Sequence initializer lists and in calls to feed().
    operator AlarmSample() const { return s; }
};

using Sequence = QVector<AlarmSample>;

// Seconds from..to, one sample a second, the board at a constant value under the given power.
Sequence heated(int from, int to, double board, int bottomPower)
{
    Sequence out;
    // The range is inclusive: heated(0, 40, ...) gives 41 samples, at 0 through 40 s.
    for (int t = from; t <= to; ++t)
        out.append(Status(t, board).power(0, bottomPower));
    return out;
}

const char* kindName(AlarmKind kind)
{
    // Indexed by the kind's integer value, so the order here has to follow the order of
    // AlarmKind's enumerators.
    static const char* const names[kAlarmKinds] = {"BoardLimit", "OverSetpoint", "StepOverTime",
                                                   "NoRise", "SensorRange"};
    return names[int(kind)];
}

// "12 +BoardLimit": raised by the sample at 12 s; "-" for cleared.
QStringList run(AlarmRules& rules, const Sequence& samples)
{
    QStringList out;
    // Samples go in one by one and in order, because the rules compare each sample with earlier
    // ones (NoRise looks 30 s back).
    for (const AlarmSample& sample : samples) {
        // Events from one sample keep the order feed returns them in; the "sensor over its range"
        // row expects BoardLimit before SensorRange.
        for (const AlarmEvent& e : rules.feed(sample))
            out << QStringLiteral("%1 %2%3")
                       .arg(e.time)
                       .arg(e.raised ? QLatin1Char('+') : QLatin1Char('-'))
                       .arg(QLatin1String(kindName(e.kind)));
    }
    return out;
}

} // namespace

// Custom column types must be metatypes for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(AlarmSettings)
Q_DECLARE_METATYPE(Sequence)

class AlarmsTest : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void reasonsAndStanding();
    void stopOnRaise();
    void settingsRoundTrip();
    void damagedSettings_data();
    void damagedSettings();
    void feedFromTheRecording_data();
    void feedFromTheRecording();

private:
    // Holds the INI files the settings tests write; it lives as long as the test object.
    QTemporaryDir m_dir;
};

void AlarmsTest::sequences_data()
{
    QTest::addColumn<AlarmSettings>("settings");
    QTest::addColumn<Sequence>("samples");
    QTest::addColumn<QStringList>("events");

    const AlarmSettings defaults;
    // The limit is strict: 260 raises nothing, 261 at 2 s raises, and 259 at 4 s clears.
    QTest::newRow("board over 260 °C and back")
        << defaults << Sequence{Status(1, 260), Status(2, 261), Status(3, 262), Status(4, 259)}
        << QStringList{"2 +BoardLimit", "4 -BoardLimit"};
    AlarmSettings lower = defaults;
    lower.rule(AlarmKind::BoardLimit).limit = 240.0;
    QTest::newRow("board limit 240 °C")
        << lower << Sequence{Status(1, 240), Status(2, 241)} << QStringList{"2 +BoardLimit"};
    AlarmSettings off = defaults;
    off.rule(AlarmKind::BoardLimit).enabled = false;
    QTest::newRow("board limit switched off")
        << off << Sequence{Status(1, 300), Status(2, 320)} << QStringList();

    // 215 against setpoint 200 is exactly 15 over and raises nothing; 216 raises, and falling back
    // to 215 clears.
    QTest::newRow("15 °C over the setpoint")
        << defaults
        << Sequence{Status(1, 215).setpoint(200), Status(2, 216).setpoint(200),
                    Status(3, 215).setpoint(200)}
        << QStringList{"2 +OverSetpoint", "3 -OverSetpoint"};
    QTest::newRow("no setpoint in force")
        << defaults << Sequence{Status(1, 230), Status(2, 240)} << QStringList();
    // Step 2's setpoint 245 puts the threshold at 260, so 221 clears the alarm raised under
    // setpoint 200.
    QTest::newRow("the next step's higher setpoint clears it")
        << defaults
        << Sequence{Status(1, 220).setpoint(200), Status(2, 221).setpoint(245).step(2, 0, 30)}
        << QStringList{"1 +OverSetpoint", "2 -OverSetpoint"};

    // Elapsed 90 on a 60 s step raises nothing, 91 raises, and moving to step 2 with elapsed 0
    // clears.
    QTest::newRow("a 60 s step still running after 90 s")
        << defaults
        << Sequence{Status(89, 150).step(1, 89, 60), Status(90, 150).step(1, 90, 60),
                    Status(91, 150).step(1, 91, 60), Status(92, 150).step(2, 0, 60)}
        << QStringList{"91 +StepOverTime", "92 -StepOverTime"};
    // Elapsed 100 on a 60 s step, yet nothing is raised, because the step timer is not counting.
    QTest::newRow("step timer not counting")
        << defaults << Sequence{Status(100, 150).step(1, 100, 60, false)} << QStringList();

    // Half power and a board that does not move: the 30 s are full at 30 s; 6 °C up on the
    // sample 30 s back clears it.
    {
        Sequence s = heated(0, 40, 100, 50);
        // Compared with the sample at 11 s (board 100), 106 is 6 °C up, which clears the alarm.
        s.append(Status(41, 106).power(0, 50));
        QTest::newRow("no rise under half power")
            << defaults << s << QStringList{"30 +NoRise", "41 -NoRise"};
    }
    {
        Sequence s;
        for (int t = 0; t <= 90; ++t)
            s.append(Status(t, 100 + t / 6).power(50, 0));
        QTest::newRow("5 °C in every 30 s is a rise") << defaults << s << QStringList();
    }
    // Bottom power 43 stays under half, so 61 s without a rise raise nothing.
    QTest::newRow("power under half") << defaults << heated(0, 60, 100, 43) << QStringList();
    {
        // The heater fell back for a second: the 30 s start again from 22 s.
        Sequence s = heated(0, 20, 100, 100);
        // Power drops to 0 at 21 s, so the count restarts at 22 s and fills at 22 + 30 = 52 s.
        s.append(Status(21, 100).power(0, 0));
        s += heated(22, 52, 100, 100);
        QTest::newRow("heating interrupted") << defaults << s << QStringList{"52 +NoRise"};
    }
    {
        Sequence s = heated(0, 40, 100, 50);
        // Switching the heater off at 41 s clears NoRise even though the board has not moved.
        s.append(Status(41, 100).power(0, 0));
        QTest::newRow("heater off clears no rise")
            << defaults << s << QStringList{"30 +NoRise", "41 -NoRise"};
    }

    // A reading of 0 is outside the sensor's range; 26 °C at 3 s clears.
    QTest::newRow("sensor reads 0")
        << defaults << Sequence{Status(1, 25), Status(2, 0), Status(3, 26)}
        << QStringList{"2 +SensorRange", "3 -SensorRange"};
    QTest::newRow("sensor over its range: two alarms")
        << defaults << Sequence{Status(1, 600), Status(2, 250)}
        << QStringList{"1 +BoardLimit", "1 +SensorRange", "2 -BoardLimit", "2 -SensorRange"};

    {
        Sequence s{Status(1, 270), Status(2, 270)};
        // Step 0 stands for an idle station, which clears every standing alarm.
        s[1].step = 0;
        QTest::newRow("station idle clears everything")
            << defaults << s << QStringList{"1 +BoardLimit", "2 -BoardLimit"};
    }
}

void AlarmsTest::sequences()
{
    QFETCH(AlarmSettings, settings);
    QFETCH(Sequence, samples);
    AlarmRules rules(settings);
    // QTEST compares the produced lines with the row's "events" column.
    QTEST(run(rules, samples), "events");
}

void AlarmsTest::reasonsAndStanding()
{
    AlarmRules rules;
    // 261 at 5 s raises BoardLimit; 280 at 6 s against setpoint 250 is 30 over and raises
    // OverSetpoint as well.
    run(rules, {Status(5, 261), Status(6, 280).setpoint(250)});
    QCOMPARE(rules.active().size(), 2);
    QCOMPARE(rules.active()[0].kind, AlarmKind::BoardLimit);
    QCOMPARE(rules.active()[0].raisedAt, 5.0);
    QCOMPARE(rules.active()[0].reason, QStringLiteral("Температура платы выше 260 °C"));
    QCOMPARE(rules.active()[1].kind, AlarmKind::OverSetpoint);
    QCOMPARE(rules.active()[1].raisedAt, 6.0);
    QCOMPARE(rules.active()[1].reason,
             QStringLiteral("Температура платы выше уставки 250 °C более чем на 15 °C"));

    // A clear carries the reason it was raised with.
    const QVector<AlarmEvent> events = rules.feed(Status(7, 240).setpoint(250));
    QCOMPARE(events.size(), 2);
    QCOMPARE(events[0].reason, QStringLiteral("Температура платы выше 260 °C"));
    QVERIFY(rules.active().isEmpty());

    run(rules, {Status(8, 300)});
    // reset drops the BoardLimit left standing from 8 s, so the same 300 °C raises anew at 1 s.
    rules.reset();
    QVERIFY(rules.active().isEmpty());
    QCOMPARE(run(rules, {Status(1, 300)}), QStringList{"1 +BoardLimit"});
}

void AlarmsTest::stopOnRaise()
{
    AlarmSettings settings;
    QVERIFY(!settings.stopRun);
    AlarmRules quiet(settings);
    QVERIFY(!quiet.stopRequested(quiet.feed(Status(1, 300))));

    settings.stopRun = true;
    AlarmRules stopping(settings);
    QVERIFY(!stopping.stopRequested(stopping.feed(Status(1, 250))));
    // A stop is asked for only by a sample that raises a new alarm while stopRun is set.
    QVERIFY(stopping.stopRequested(stopping.feed(Status(2, 300))));
    QVERIFY(!stopping.stopRequested(stopping.feed(Status(3, 301)))); // already standing
    QVERIFY(!stopping.stopRequested(stopping.feed(Status(4, 250)))); // a clear stops nothing
}

void AlarmsTest::settingsRoundTrip()
{
    // COM/Port is written beside the alarm keys to show that writing the alarms leaves other
    // settings in the file untouched.
    const QString path = m_dir.filePath(QStringLiteral("Zelvo.ini"));
    AlarmSettings own;
    own.rule(AlarmKind::BoardLimit).limit = 255.5;
    own.rule(AlarmKind::NoRise).enabled = false;
    own.rule(AlarmKind::StepOverTime).limit = 45.0;
    own.stopRun = true;
    {
        // The inner scope destroys this QSettings, writing the file out before it is read back.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("COM/Port"), 3);
        own.write(settings);
    }
    QSettings settings(path, QSettings::IniFormat);
    const AlarmSettings read = AlarmSettings::read(settings);
    for (int k = 0; k < kAlarmKinds; ++k) {
        QCOMPARE(read.rules[k].enabled, own.rules[k].enabled);
        QCOMPARE(read.rules[k].limit, own.rules[k].limit);
    }
    QVERIFY(read.stopRun);
    QCOMPARE(settings.value(QStringLiteral("COM/Port")).toInt(), 3);
}

void AlarmsTest::damagedSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row spoils one key; read must fall back to the defaults: limit 260, switch as default,
    // and no stop.
    QTest::newRow("limit not a number") << "BoardLimit"
                                        << "hot";
    QTest::newRow("limit zero") << "BoardLimit"
                                << "0";
    QTest::newRow("limit negative") << "BoardLimit"
                                    << "-260";
    QTest::newRow("limit absurd") << "BoardLimit"
                                  << "1e9";
    QTest::newRow("switch not a bool") << "BoardLimitOn"
                                       << "maybe";
    QTest::newRow("stop not a bool") << "StopRun"
                                     << "yes please";
}

void AlarmsTest::damagedSettings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString path = m_dir.filePath(QStringLiteral("damaged.ini"));
    // Removing the file keeps a value written by an earlier row out of this row.
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    // The alarm keys live in the "Alarms" group.
    settings.setValue(QStringLiteral("Alarms/") + key, value);
    const AlarmSettings read = AlarmSettings::read(settings);
    const AlarmSettings defaults;
    QCOMPARE(read.rule(AlarmKind::BoardLimit).limit, 260.0);
    QCOMPARE(read.rule(AlarmKind::BoardLimit).enabled,
             defaults.rule(AlarmKind::BoardLimit).enabled);
    QCOMPARE(read.stopRun, false);
}

// Recorded polls: `count` of them, one a second from `from`, in `step`, its timer counting or not.
struct Polls {
    int from;
    int count;
    int step;
    bool counting;
};
using PollList = QVector<Polls>;
Q_DECLARE_METATYPE(PollList)

void AlarmsTest::feedFromTheRecording_data()
{
    QTest::addColumn<PollList>("polls");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("running");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("setpoint");

    // Steps of 60, 40 and 30 s: board 150, no board setpoint (top at fixed power), board 217.
    QTest::newRow("counted from the step's first counting poll")
        << PollList{{0, 10, 1, false}, {10, 31, 1, true}} << 1 << true << 30.0 << 60.0 << 150.0;
    // Step 3 starts at 21 s and the last poll is at 50 s, so elapsed is 29 with step 3's 30 s and
    // 217 °C.
    QTest::newRow("the next step counts on its own")
        << PollList{{0, 21, 1, true}, {21, 30, 3, true}} << 3 << true << 29.0 << 30.0 << 217.0;
    // Step 2 holds the top at fixed power, so there is no board setpoint; elapsed 99 outruns its
    // 40 s.
    QTest::newRow("a step overrunning its time")
        << PollList{{0, 100, 2, true}} << 2 << true << 99.0 << 40.0 << 0.0;
    QTest::newRow("the timer not counting")
        << PollList{{5, 4, 2, false}} << 2 << false << 0.0 << 40.0 << 0.0;
    // The second run's time starts again at 3 s, so counting restarts there: the last poll at 10 s
    // gives 7.
    QTest::newRow("a new run, the run time back")
        << PollList{{0, 100, 1, true}, {3, 8, 1, true}} << 1 << true << 7.0 << 60.0 << 150.0;
    // The profile has three steps, so step 4 has neither time nor setpoint.
    QTest::newRow("a step past the profile's: no time, no setpoint")
        << PollList{{0, 5, 4, true}} << 4 << true << 4.0 << 0.0 << 0.0;
}

// What the rules are given for each recorded poll: the step's count is kept from the run time,
// the setpoint in force is the recording's, the step's time the profile's.
void AlarmsTest::feedFromTheRecording()
{
    QFETCH(PollList, polls);
    QFETCH(int, step);
    QFETCH(bool, running);
    QFETCH(double, elapsed);
    QFETCH(double, duration);
    QFETCH(double, setpoint);

    const ProfileData profile = profileOf({simpleStep(BottomTemp, 180, BoardTemp, 150, 60),
                                           simpleStep(BottomTemp, 200, FixedPower, 5000, 40),
                                           simpleStep(Off, 0, BoardTemp, 217, 30)});
    auto record = std::make_unique<RecordBuffers>();
    AlarmFeed feed;
    AlarmSample last;
    for (const Polls& p : polls) {
        for (int t = p.from; t < p.from + p.count; ++t) {
            StatusReply status;
            // The time word counts in half seconds: the check below reads 2t as t seconds.
            status.timeWord = quint16(2 * t);
            status.boardTemp = quint16(100 + t);
            status.topPowerRaw = 8;
            // The end checks read raw 8 as power 50 and raw 16 as power 100.
            status.bottomPowerRaw = 16;
            // Bit 0x40 marks the step timer counting; the low bits carry the step number.
            status.statusBits = quint8((p.counting ? 0x40 : 0) | p.step);
            const int index = record->append(status);
            if (index == 1) // the window takes them once the run's first sample is in
                record->takeSetpoints(profile, 0);
            // sampleAt gets the whole record and the index, so it can look back over earlier polls
            // of the step.
            last = feed.sampleAt(*record, index, profile);
            QCOMPARE(last.time, double(t));
            QCOMPARE(last.board, 100.0 + t);
        }
    }
    QCOMPARE(last.step, step);
    QCOMPARE(last.stepRunning, running);
    QCOMPARE(last.stepElapsed, elapsed);
    QCOMPARE(last.stepDuration, duration);
    QCOMPARE(last.boardSetpoint, setpoint);
    QCOMPARE(last.topPower, 50);
    QCOMPARE(last.bottomPower, 100);
}

QTEST_APPLESS_MAIN(AlarmsTest)
#include "tst_alarms.moc"
