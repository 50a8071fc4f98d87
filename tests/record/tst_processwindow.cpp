/*
 * Checks the reflow process windows: the SAC305 and Sn63Pb37 presets and their ranges, how
 * judgeRun scores a RunResults against a window, and how a custom window, the rate window and the
 * chosen preset are stored in an INI file through QSettings. A stored value that is missing or
 * damaged falls back to a default. It also checks the preset kept in a side file next to a
 * profile, the result lines shown for a run, the semicolon-separated summary with its alarm lines,
 * and the names that link a report to its summary. Settings tests share one temporary folder held
 * by the test object, so a test that reuses a file name removes that file first.
 */
#include "record/processwindow.h"
#include "record/resultssummary.h"
#include "record/resultstable.h"

#include <QBuffer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Registering both types lets them travel through the data columns that addColumn and QFETCH use.
Q_DECLARE_METATYPE(ProcessPreset)
Q_DECLARE_METATYPE(RunResults)

namespace
{

// Results that sit in the middle of every SAC305 range.
RunResults middleOfSac305()
{
    // Each figure is the midpoint of its SAC305 range, for example peak (235 + 250) / 2 = 242.5,
    // time above liquidus (45 + 90) / 2 = 67.5 and soak (60 + 120) / 2 = 90, so every result of
    // this run scores 0.
    RunResults r;
    r.sampleCount = 200;
    r.peak = 242.5;
    r.aboveLiquidus = 67.5;
    // With hasRates set, the rise and fall figures are judged; the "no rates" row shows that
    // judgeRun leaves them out otherwise.
    r.hasRates = true;
    r.maxRise = 1.5;
    r.maxFall = 3.0;
    r.soak = 90.0;
    return r;
}

// Turns a judgement into one character per judged result, in the order of judged.results, so an
// empty string means nothing was judged.
QString flags(const RunJudgement& judged)
{
    QString out;
    for (const Judgement& j : judged.results)
        out += j.inside ? QLatin1Char('+') : QLatin1Char('-');
    return out;
}

} // namespace

class ProcessWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void presets_data();
    void presets();
    void judgement_data();
    void judgement();
    void customWindowRoundTrip();
    void damagedCustomWindow_data();
    void damagedCustomWindow();
    void rateWindowSetting_data();
    void rateWindowSetting();
    void chosenWindowSetting_data();
    void chosenWindowSetting();
    void profilePresetBesideTheProfile();
    void resultTable_data();
    void resultTable();
    void summary();
    void summaryPath_data();
    void summaryPath();
    void reportOfASummary_data();
    void reportOfASummary();

private:
    // One temporary folder serves every test and is removed with the test object, so a test that
    // reuses a file name inside it deletes that file before use.
    QTemporaryDir m_dir;
};

void ProcessWindowTest::presets_data()
{
    QTest::addColumn<ProcessPreset>("preset");
    QTest::addColumn<double>("liquidus");
    QTest::addColumn<double>("peakLow");
    QTest::addColumn<double>("peakHigh");
    QTest::addColumn<double>("bandLow");
    QTest::addColumn<double>("bandHigh");
    // Only the liquidus, peak and soak band differ between the pastes; presets() checks the other
    // windows as shared.
    QTest::newRow("SAC305") << ProcessPreset::Sac305 << 217.0 << 235.0 << 250.0 << 150.0 << 200.0;
    QTest::newRow("Sn63Pb37") << ProcessPreset::Sn63Pb37 << 183.0 << 205.0 << 225.0 << 100.0
                              << 150.0;
}

void ProcessWindowTest::presets()
{
    QFETCH(ProcessPreset, preset);
    const ProcessWindow w = ProcessWindow::preset(preset);
    QTEST(w.liquidus, "liquidus");
    QTEST(w.peak.low, "peakLow");
    QTEST(w.peak.high, "peakHigh");
    QTEST(w.soakBand.low, "bandLow");
    QTEST(w.soakBand.high, "bandHigh");
    // Both pastes share the time and rate windows.
    QCOMPARE(w.aboveLiquidus.low, 45.0);
    QCOMPARE(w.aboveLiquidus.high, 90.0);
    QCOMPARE(w.rise.low, 0.0);
    QCOMPARE(w.rise.high, 3.0);
    QCOMPARE(w.fall.low, 0.0);
    QCOMPARE(w.fall.high, 6.0);
    QCOMPARE(w.soak.low, 60.0);
    QCOMPARE(w.soak.high, 120.0);
    QVERIFY(w.valid());
    // The name of each preset must map back to the same preset.
    QCOMPARE(presetFromName(presetName(preset)), preset);

    // The options the results are computed with follow the paste.
    const RunResultsOptions o = w.options(7.0);
    // options() carries the paste's liquidus and soak band into the results calculation and passes
    // the rate window through unchanged, here 7 s.
    QCOMPARE(o.liquidus, w.liquidus);
    QCOMPARE(o.soakLow, w.soakBand.low);
    QCOMPARE(o.soakHigh, w.soakBand.high);
    QCOMPARE(o.rateWindow, 7.0);
}

void ProcessWindowTest::judgement_data()
{
    QTest::addColumn<ProcessPreset>("preset");
    QTest::addColumn<RunResults>("results");
    QTest::addColumn<QString>("inside"); // peak, TAL, rise, fall, soak: + inside, - outside
    // In each row, pwi is |value − window middle| / half-width × 100 for the one result moved off
    // the middle, so a run with every result at its middle scores 0.
    QTest::addColumn<double>("pwi");

    const RunResults middle = middleOfSac305();
    QTest::newRow("every result in the middle")
        << ProcessPreset::Sac305 << middle << "+++++" << 0.0;
    RunResults r = middle;
    r.peak = 250.0;
    // A peak of 250 sits 7.5 above the middle of 242.5, one full half-width, so it is still inside
    // and scores 100.
    QTest::newRow("peak on the upper edge") << ProcessPreset::Sac305 << r << "+++++" << 100.0;
    r.peak = 255.0;
    // 12.5 / 7.5 = 1.667 gives 500/3, and the peak's flag turns to '-'.
    QTest::newRow("peak 5 °C over") << ProcessPreset::Sac305 << r << "-++++" << 500.0 / 3.0;
    r = middle;
    r.aboveLiquidus = 30.0; // |30 - 67.5| / 22.5
    QTest::newRow("TAL short") << ProcessPreset::Sac305 << r << "+-+++" << 500.0 / 3.0;
    r = middle;
    r.maxRise = 3.6; // |3.6 - 1.5| / 1.5
    r.maxFall = 0.0; // a one-sided window: no fall sits on its edge
    QTest::newRow("rise too steep") << ProcessPreset::Sac305 << r << "++-++" << 140.0;
    r = middle;
    r.soak = 125.0;
    // A soak of 125 is 35 s past the middle of 90 in a half-width of 30: 35 / 30 × 100 = 700/6.
    QTest::newRow("soak long") << ProcessPreset::Sac305 << r << "++++-" << 700.0 / 6.0;
    r = middle;
    r.hasRates = false;
    r.maxRise = 10.0;
    // With hasRates false only three results are judged, so a rise of 10 leaves no trace in the
    // flags or in the score.
    QTest::newRow("no rates: rates not judged") << ProcessPreset::Sac305 << r << "+++" << 0.0;
    // Against tin-lead the peak window is 205–225: 242.5 lies 27.5 above its middle of 215, which
    // is 2.75 half-widths and scores 275. The other windows are shared, and the run sits in their
    // middle.
    QTest::newRow("a SAC305 run judged as tin-lead")
        << ProcessPreset::Sn63Pb37 << middle << "-++++" << 275.0;
    // A default RunResults has no samples, so judgeRun judges nothing and scores 0.
    QTest::newRow("no samples: nothing judged")
        << ProcessPreset::Sac305 << RunResults() << "" << 0.0;
}

void ProcessWindowTest::judgement()
{
    QFETCH(ProcessPreset, preset);
    QFETCH(RunResults, results);
    QFETCH(double, pwi);
    const RunJudgement judged = judgeRun(results, ProcessWindow::preset(preset));
    QTEST(flags(judged), "inside");
    // The score is compared with a tolerance because values such as 500/3 are not exact in binary;
    // the message shows the score that was reached.
    QVERIFY2(qAbs(judged.pwi - pwi) < 1e-9, qPrintable(QString::number(judged.pwi)));
    // allInside() must agree with the flags: it is true exactly when no judged result is outside,
    // and this includes the empty judgement.
    QCOMPARE(judged.allInside(), !flags(judged).contains(QLatin1Char('-')));
}

void ProcessWindowTest::customWindowRoundTrip()
{
    // The custom window shares its INI file with an unrelated key, which must survive writeCustom
    // and writeRateWindow.
    const QString path = m_dir.filePath(QStringLiteral("Zelvo.ini"));
    // Starting from a preset and changing a few ranges checks that readCustom returns what was
    // written, not a preset.
    ProcessWindow own = ProcessWindow::preset(ProcessPreset::Sn63Pb37);
    own.liquidus = 179.5;
    own.peak = {200.0, 215.5};
    own.rise = {0.5, 2.5};
    {
        // This QSettings is scoped so that it is destroyed, and its values written to the file,
        // before a second QSettings reads the file back.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Window/ReportStep"), 10);
        own.writeCustom(settings);
        writeRateWindow(settings, 8.0);
    }
    QSettings settings(path, QSettings::IniFormat);
    // ok starts false so that the test can see readCustom set it to true.
    bool ok = false;
    QVERIFY(sameWindow(ProcessWindow::readCustom(settings, &ok), own));
    QVERIFY(ok);
    QCOMPARE(readRateWindow(settings), 8.0);
    QCOMPARE(settings.value(QStringLiteral("Window/ReportStep")).toInt(), 10);
}

void ProcessWindowTest::damagedCustomWindow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row damages one key of a valid window in one way. The key is removed, cannot be parsed,
    // has one number where two are needed, has its low value above its high one, holds a negative
    // rate, or has a temperature out of range.
    QTest::newRow("missing") << "Peak" << QString();
    QTest::newRow("not a number") << "Peak"
                                  << "235 abc";
    QTest::newRow("one number") << "AboveLiquidus"
                                << "45";
    QTest::newRow("reversed") << "Soak"
                              << "120 60";
    QTest::newRow("negative rate") << "Fall"
                                   << "-6 0";
    QTest::newRow("liquidus off the scale") << "Liquidus"
                                            << "5000";
    QTest::newRow("soak band off the scale") << "SoakBand"
                                             << "150 900";
}

void ProcessWindowTest::damagedCustomWindow()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString path = m_dir.filePath(QStringLiteral("damaged.ini"));
    // The rows reuse damaged.ini, so the file is removed to leave nothing from an earlier row.
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    ProcessWindow own = ProcessWindow::preset(ProcessPreset::Sn63Pb37);
    own.writeCustom(settings);
    // A custom window lives under the ProcessWindow group, with one key per range.
    const QString full = QStringLiteral("ProcessWindow/") + key;
    // A null value removes the key instead of writing it.
    if (value.isNull())
        settings.remove(full);
    else
        settings.setValue(full, value);

    // A damaged window is none of the operator's: all of it falls back to SAC305.
    bool ok = true;
    // ok starts true so that the test can see readCustom set it to false. The whole window must
    // match SAC305, not only the damaged key.
    QVERIFY(sameWindow(ProcessWindow::readCustom(settings, &ok),
                       ProcessWindow::preset(ProcessPreset::Sac305)));
    QVERIFY(!ok);
}

void ProcessWindowTest::rateWindowSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("seconds");
    // The rate window is read from Results/RateWindow. A missing, zero, 600 s or non-numeric value
    // falls back to 5 s, while a fraction such as 2.5 is kept.
    QTest::newRow("missing") << QString() << 5.0;
    QTest::newRow("3") << "3" << 3.0;
    QTest::newRow("2.5") << "2.5" << 2.5;
    QTest::newRow("zero") << "0" << 5.0;
    QTest::newRow("too long") << "600" << 5.0;
    QTest::newRow("text") << "five" << 5.0;
}

void ProcessWindowTest::rateWindowSetting()
{
    QFETCH(QString, value);
    const QString path = m_dir.filePath(QStringLiteral("rate.ini"));
    // The rows reuse rate.ini, so the file is removed to leave no value from an earlier row.
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    if (!value.isNull())
        settings.setValue(QStringLiteral("Results/RateWindow"), value);
    QTEST(readRateWindow(settings), "seconds");
}

void ProcessWindowTest::chosenWindowSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<ProcessPreset>("preset");
    // A missing or unknown Results/Window value falls back to SAC305, and Custom selects the
    // operator's own window.
    QTest::newRow("missing") << QString() << ProcessPreset::Sac305;
    QTest::newRow("Sn63Pb37") << "Sn63Pb37" << ProcessPreset::Sn63Pb37;
    QTest::newRow("own") << "Custom" << ProcessPreset::Custom;
    QTest::newRow("unknown") << "lead" << ProcessPreset::Sac305;
}

void ProcessWindowTest::chosenWindowSetting()
{
    QFETCH(QString, value);
    QFETCH(ProcessPreset, preset);
    const QString path = m_dir.filePath(QStringLiteral("chosen.ini"));
    // The file is removed so that each row starts from only the value it stores.
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    if (!value.isNull())
        settings.setValue(QStringLiteral("Results/Window"), value);
    QCOMPARE(readChosenPreset(settings), preset);
    // After any read, a written preset must read back the same, over whatever value the row
    // stored.
    writeChosenPreset(settings, ProcessPreset::Sn63Pb37);
    QCOMPARE(readChosenPreset(settings), ProcessPreset::Sn63Pb37);
}

void ProcessWindowTest::resultTable_data()
{
    QTest::addColumn<RunResults>("results");
    QTest::addColumn<bool>("judged");
    QTest::addColumn<QString>("values"); // "|"-joined value texts
    QTest::addColumn<QString>("states"); // per line: + inside, - outside, . not judged

    // inside starts from the SAC305 middle with the peak at 243: 0.5 above 242.5 is 0.5 / 7.5 ≈ 7
    // %, the last value.
    RunResults inside = middleOfSac305();
    inside.peak = 243;
    inside.timeToPeak = 180;
    inside.nearPeak = 20;
    inside.bottomPeak = 262;
    // The ten lines are, in order: peak, time above liquidus, soak, rise, fall, time to peak, time
    // near peak, bottom peak, setpoint gap and PWI. A TAL of 67.5 is shown rounded to 68, and the
    // gap is '—' because the run is not regulated.
    const QString insideValues =
        QStringLiteral("243 °C|68 с|90 с|1.5 °C/с|3.0 °C/с|180 с|20 с|262 °C|—|7 %");
    // Only the five window results and the PWI get a state; the four informative figures stay
    // unjudged.
    QTest::newRow("ended, every figure inside") << inside << true << insideValues << "+++++....+";
    // With judged false nothing gets a state, and the PWI is shown as '—' instead of 7 %.
    QTest::newRow("still going: nothing judged yet")
        << inside << false
        << QString(insideValues).replace(QStringLiteral("7 %"), QStringLiteral("—"))
        << "..........";
    RunResults hot = inside;
    hot.peak = 262;
    hot.regulated = true;
    hot.setpointGap = 17;
    // A peak of 262 is 19.5 above the middle, 2.6 half-widths, which gives 260 %. regulated makes
    // the setpoint gap appear with its sign.
    QTest::newRow("too hot, over its setpoint")
        << hot << true << "262 °C|68 с|90 с|1.5 °C/с|3.0 °C/с|180 с|20 с|262 °C|+17 °C|260 %"
        << "-++++....-";
    RunResults shortRun = inside;
    shortRun.hasRates = false;
    // Without rates the rise and fall values read '—' and are left unjudged.
    QTest::newRow("too short for a rate")
        << shortRun << true << "243 °C|68 с|90 с|—|—|180 с|20 с|262 °C|—|7 %"
        << "+++......+";
    // A run without samples shows '—' everywhere and judges nothing, even with judged true.
    QTest::newRow("no samples") << RunResults() << true << "—|—|—|—|—|—|—|—|—|—"
                                << "..........";
}

// What the panel and the picture show: values with their units, "—" for a figure the run does
// not give, windows one- or two-sided, and in/out only once the run is judged.
void ProcessWindowTest::resultTable()
{
    QFETCH(RunResults, results);
    QFETCH(bool, judged);
    QFETCH(QString, values);
    QFETCH(QString, states);
    const QVector<ResultLine> lines =
        resultLines(results, ProcessWindow::preset(ProcessPreset::Sac305), 5.0, judged);
    QStringList shownValues;
    QString shownStates;
    for (const ResultLine& line : lines) {
        shownValues << line.value;
        shownStates += line.state == ResultState::Inside    ? QLatin1Char('+')
                       : line.state == ResultState::Outside ? QLatin1Char('-')
                                                            : QLatin1Char('.');
    }
    QCOMPARE(shownValues.join(QLatin1Char('|')), values);
    QCOMPARE(shownStates, states);
    // Line names carry the liquidus and the rate window. A window is shown as a range, as an upper
    // bound for a one-sided rate window, or empty for a figure without a window.
    QCOMPARE(lines[1].name, QStringLiteral("Выше 217 °C"));
    QCOMPARE(lines[3].name, QStringLiteral("Нагрев за 5 с"));
    QCOMPARE(lines[0].window, QStringLiteral("235–250 °C"));
    QCOMPARE(lines[3].window, QStringLiteral("≤ 3.0 °C/с"));
    QCOMPARE(lines[5].window, QString());
}

void ProcessWindowTest::profilePresetBesideTheProfile()
{
    const QString prf = m_dir.filePath(QStringLiteral("BGA1.prf"));
    // The profile's bytes are compared at the end to prove that storing a preset never touches the
    // profile itself.
    const QByteArray prfBytes("[Header]\r\nName=BGA1\r\nCount=0\r\n");
    {
        QFile file(prf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(prfBytes);
    }
    // Without a side file the profile has no preset.
    QCOMPARE(readProfilePreset(prf), ProcessPreset::None);
    QVERIFY(writeProfilePreset(prf, ProcessPreset::Sn63Pb37));
    QCOMPARE(readProfilePreset(prf), ProcessPreset::Sn63Pb37);
    QVERIFY(writeProfilePreset(prf, ProcessPreset::Custom));
    QCOMPARE(readProfilePreset(prf), ProcessPreset::Custom);
    // The preset is kept in a side file named after the profile with .paste appended.
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("BGA1.prf.paste"))));

    QFile file(prf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), prfBytes);

    // Writing None removes the side file instead of storing a value.
    QVERIFY(writeProfilePreset(prf, ProcessPreset::None));
    QVERIFY(!QFile::exists(presetSidePath(prf)));
    QCOMPARE(readProfilePreset(prf), ProcessPreset::None);

    // A side file someone else wrote names no preset.
    QFile junk(presetSidePath(prf));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("SAC305 or so\r\n");
    junk.close();
    QCOMPARE(readProfilePreset(prf), ProcessPreset::None);
}

void ProcessWindowTest::summary()
{
    // A peak of 255 is outside SAC305, so Inside is 0. Its PWI of 500/3 prints as 166.7 and
    // nearPeak 33.75 prints as 33.8, since every number carries one decimal.
    RunResults r = middleOfSac305();
    r.peak = 255.0;
    r.peakTime = 110.0;
    r.timeToPeak = 109.0;
    r.nearPeak = 33.75;
    r.bottomPeak = 265.0;
    // writeResultsSummary writes to an open QIODevice, and a buffer lets the exact bytes be
    // compared.
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(writeResultsSummary(buffer, r, ProcessWindow::preset(ProcessPreset::Sac305),
                                ProcessPreset::Sac305, 5.0));
    // Rows are Result;Value;Low;High;Inside with CRLF endings. A row without a window leaves Low,
    // High and Inside empty, and Inside is 1 or 0.
    QCOMPARE(buffer.data(), QByteArray("Result;Value;Low;High;Inside\r\n"
                                       "Window;SAC305;;;\r\n"
                                       "Liquidus;217.0;;;\r\n"
                                       "RateWindow;5.0;;;\r\n"
                                       "Peak;255.0;235.0;250.0;0\r\n"
                                       "TimeAboveLiquidus;67.5;45.0;90.0;1\r\n"
                                       "MaxRise;1.5;0.0;3.0;1\r\n"
                                       "MaxFall;3.0;0.0;6.0;1\r\n"
                                       "Soak;90.0;60.0;120.0;1\r\n"
                                       "PeakTime;110.0;;;\r\n"
                                       "TimeToPeak;109.0;;;\r\n"
                                       "TimeNearPeak;33.8;;;\r\n"
                                       "BottomPeak;265.0;;;\r\n"
                                       "PWI;166.7;;;\r\n"));

    // The run's alarms follow, each rise with the clear that ended it, in the order they rose.
    const QVector<AlarmEvent> alarms = {{AlarmKind::BoardLimit, true, 26.0, QString()},
                                        {AlarmKind::StepOverTime, true, 30.0, QString()},
                                        {AlarmKind::BoardLimit, false, 41.0, QString()},
                                        {AlarmKind::BoardLimit, true, 60.0, QString()},
                                        {AlarmKind::StepOverTime, false, 65.0, QString()}};
    // With alarms, the output must start with the same summary. The rises at 26 and 30 pair with
    // the clears of their own kind at 41 and 65, and the BoardLimit rise at 60 has no clear, so
    // its end stays empty.
    const QByteArray withAlarms = resultsSummaryBytes(
        r, ProcessWindow::preset(ProcessPreset::Sac305), ProcessPreset::Sac305, 5.0, alarms);
    QVERIFY(withAlarms.startsWith(buffer.data()));
    QCOMPARE(withAlarms.mid(buffer.data().size()), QByteArray("Alarm;BoardLimit;26.0;41.0;\r\n"
                                                              "Alarm;StepOverTime;30.0;65.0;\r\n"
                                                              "Alarm;BoardLimit;60.0;;\r\n"));
}

void ProcessWindowTest::summaryPath_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("summary");
    // The last extension, in any letter case, gives way to .results.txt. A name without an
    // extension gets it appended, and dots inside the name stay.
    QTest::newRow("report") << "/r/BGA1_2026-12-13_10-00.csv"
                            << "/r/BGA1_2026-12-13_10-00.results.txt";
    QTest::newRow("upper-case extension") << "/r/A.CSV"
                                          << "/r/A.results.txt";
    QTest::newRow("dots in the name") << "/r/v1.2.csv"
                                      << "/r/v1.2.results.txt";
    QTest::newRow("no extension") << "/r/run"
                                  << "/r/run.results.txt";
}

void ProcessWindowTest::summaryPath()
{
    QFETCH(QString, report);
    QTEST(resultsSummaryPath(report), "summary");
}

// The report a summary chosen in a report dialog stands for, by its name.
void ProcessWindowTest::reportOfASummary_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("report");
    // Both .results.txt and .results.csv endings, in any letter case, map to the report's .csv.
    // Any other name, or an ending with nothing before it, gives an empty path.
    QTest::newRow("summary") << "/r/BGA1_2026-12-13_10-00.results.txt"
                             << "/r/BGA1_2026-12-13_10-00.csv";
    QTest::newRow("an earlier version's name") << "/r/BGA1_2026-12-13_10-00.results.csv"
                                               << "/r/BGA1_2026-12-13_10-00.csv";
    QTest::newRow("upper case") << "/r/v1.2.RESULTS.CSV"
                                << "/r/v1.2.csv";
    QTest::newRow("another name") << "/r/notes.csv"
                                  << "";
    QTest::newRow("no name before the ending") << "/r/.results.csv"
                                               << "";
}

void ProcessWindowTest::reportOfASummary()
{
    QFETCH(QString, summary);
    QTEST(reportOfResultsSummary(summary), "report");
}

// The tests run without an application object.
QTEST_APPLESS_MAIN(ProcessWindowTest)
#include "tst_processwindow.moc"
