// Damaged files and garbled replies fed to the whole window the way they reach it in use:
// ".prf" and ".csv" files through the open commands, "Zelvo.ini" at start-up, and station
// replies damaged in transit or carrying absurd values. Nothing may crash, read or write past a
// buffer, or leave the window unable to go on; each case prints what the window did
// ("BAD | kind | case | outcome") for the record of bad inputs.
#include "app/mainwindow.h"
#include "link/frame.h"
#include "link/portmenu.h"
#include "modalanswer.h"
#include "profile/profile.h"
#include "simfixture.h"
#include "simprofiles.h"
#include "station/profileblock.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTextCodec>
#include <QtTest>
#include <memory>
#include <qwt_plot.h>
#include <qwt_scale_div.h>

// Lets Fault serve as a QTest data column and as a QFETCH target in garbledReply.
Q_DECLARE_METATYPE(Fault)

namespace
{

QByteArray cp1251(const QString& text)
{
    // Produces the windows-1251 bytes used for the report's column header; the UTF-8 header row
    // covers the other encoding.
    return QTextCodec::codecForName("windows-1251")->fromUnicode(text);
}

// Fixed pseudo-random bytes, the same in every run.
QByteArray garbage(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    for (char& b : bytes) {
        // Each byte takes bits 16..23 of the next generator state, so one seed always gives the
        // same bytes and a row's input can be rebuilt exactly.
        seed = seed * 1103515245u + 12345u;
        b = char(seed >> 16);
    }
    return bytes;
}

QByteArray prf(const QByteArray& header, const QByteArray& steps)
{
    // Header lines are passed without a trailing line end, and this adds one before [Steps]; step
    // lines must bring their own line ends.
    return "[Header]\r\n" + header + "\r\n[Steps]\r\n" + steps;
}

ProfileData threeSteps()
{
    ProfileData p;
    p.stepCount = 3;
    // kThreeStepLines spells out these same steps in the file's number form, pairing with this CRC
    // in goodPrf.
    p.steps[0] = {BottomTemp, 150, 15, BoardTemp, 120, 10, 0, 0, 60};
    p.steps[1] = {BottomTemp, 200, 10, BoardTemp, 180, 10, 0, 1, 90};
    p.steps[2] = {Standby, 0, 0, Off, 0, 0, 1, 3, 30};
    return p;
}

// Quoted, as the settings writer stores a value with ';' (unquoted, ';' starts a comment).
const QByteArray kThreeStepLines = "1=\"4; 150; 15; 5; 120; 10; 0; 0; 60\"\r\n"
                                   "2=\"4; 200; 10; 5; 180; 10; 0; 1; 90\"\r\n"
                                   "3=\"2; 0; 0; 0; 0; 0; 1; 3; 30\"\r\n";

QByteArray goodPrf()
{
    // The CRC is computed from these three steps and the name, so goodPrf passes the check. Rows
    // that change the steps or the name but keep this CRC no longer match it.
    const int crc = profileBlockChecksum(threeSteps(), QStringLiteral("BGA1"));
    return prf("Name=BGA1\r\nCount=3\r\nCRC=" + QByteArray::number(crc), kThreeStepLines);
}

QByteArray reportHeader()
{
    return cp1251(QStringLiteral("Time;Тн;Tп;Job_Тн;Job_Tп;Pwr_Bot;Pwr_Top"));
}

QByteArray report(const QByteArray& rows)
{
    // A report consists of a Step/Name line, the column header, and then the data rows.
    return "Step=1;Name=BGA1\r\n" + reportHeader() + "\r\n" + rows;
}

QByteArray rows(int count, int segments)
{
    QByteArray out;
    for (int i = 1; i <= count; ++i) {
        // Rows fall into `segments` equal runs of setpoint, each 10 above the last. For example,
        // rows(6, 2) gives 100 for rows 1 to 3, since (i − 1) · 2 / 6 = 0, and 110 for rows 4 to
        // 6. With 0 segments, both setpoint fields are left empty.
        const int job = segments > 0 ? 100 + 10 * ((i - 1) * segments / count) : 0;
        // The second setpoint is 20 below the first. The two temperatures wrap through i % 200 and
        // i % 180, and the two power fields are always 50 and 25.
        out += QByteArray::number(i) + ';' + QByteArray::number(25 + i % 200) + ';' +
               QByteArray::number(25 + i % 180) + ';' + (job ? QByteArray::number(job) : "") + ';' +
               (job ? QByteArray::number(job - 20) : "") + ";50;25\r\n";
    }
    return out;
}

} // namespace

// Each data row builds a new simulated station and window in start, feeds it one bad input, checks
// the limits that must hold, and prints the outcome through record.
class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void profileFile_data();
    void profileFile();
    void reportFile_data();
    void reportFile();
    void iniFile_data();
    void iniFile();
    void garbledReply_data();
    void garbledReply();
    void absurdValues_data();
    void absurdValues();

private:
    // The window on a simulated station with the link up and diagnostics on; no mode chosen.
    bool start(bool selectPort = true);
    // One second of model time passes before each poll, so the simulated station moves on between
    // the window's polls.
    bool tick()
    {
        fx->model().advance(1000);
        return WindowFixture::tick();
    }
    // The editor shows the stored profile of that list row whole, as a completed read leaves it.
    bool showsStored(int row)
    {
        // Only the stored profile in the row's slot counts, and with no such slot the answer is
        // false. The name and all the steps must match, so a read that stopped part way fails.
        for (const StationProfile& p : fx->model().storedProfiles()) {
            if (p.slot == stationList()->slotOfRow(row))
                return profileEditor()->profileNameEdit()->text() ==
                           ui->tableProf->item(row, 1)->text() &&
                       sameSteps(*profileEditor()->profile(), profileDataOf(p));
        }
        return false;
    }
    // Clean polls: the link is back and the chosen mode re-applied.
    bool recovers()
    {
        // Faults are cleared first so that the three polls get clean replies. The link must then
        // be up and the status label back to its connected text.
        fx->model().clearFaults();
        for (int i = 0; i < 3; ++i)
            tick();
        return w->linkSupervision().linkUp == 1 &&
               ui->lCountError->text() == QStringLiteral("Подключена");
    }
    int requests(quint8 cmd) const
    {
        int n = 0;
        // Empty logged requests are skipped before their first byte is read.
        for (const QByteArray& r : fx->model().requestLog())
            n += !r.isEmpty() && quint8(r[0]) == cmd;
        return n;
    }
    // The diagnostics log's lines added since the last call, or "nothing".
    QString newLogLines()
    {
        const QString text = connectionDialog(*w)->textBrowser->toPlainText();
        // Only text past logSeen is new, so callers call this once before an action to move the
        // mark. The excerpt is squeezed to single spaces and cut to 160 characters.
        QString added = text.mid(logSeen).simplified();
        logSeen = text.size();
        if (added.size() > 160)
            added = added.left(160) + QStringLiteral("...");
        return added.isEmpty() ? QStringLiteral("nothing") : QStringLiteral("\"%1\"").arg(added);
    }
    QString boxes() const
    {
        return messages.isEmpty() ? QStringLiteral("no message")
                                  : QStringLiteral("message \"%1\"").arg(messages.join("\", \""));
    }
    static void record(const char* kind, const QString& outcome)
    {
        // One line per data row, tagged with the row's name, so all bad-input outcomes can be
        // picked out by the BAD prefix.
        qInfo("BAD | %s | %s | %s", kind, QTest::currentDataTag(), qPrintable(outcome));
    }

    // How many characters of the diagnostics log newLogLines has already returned.
    int logSeen = 0;
    QStringList messages; // texts of the message boxes the window showed, answered with Ok
    // Checks every 20 ms for a modal message box; see init.
    QTimer boxAnswerer;
};

void MainWindowTest::init()
{
    messages.clear();
    logSeen = 0;
    // A slot that opens a message box runs its own modal loop, but this timer still fires inside
    // it, notes the text and closes the box with Ok, so the slot returns. The connection is made
    // anew in every init and removed in cleanup, so handlers never pile up across rows.
    boxAnswerer.setInterval(20);
    connect(&boxAnswerer, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    boxAnswerer.start();
}

void MainWindowTest::cleanup()
{
    boxAnswerer.stop();
    boxAnswerer.disconnect();
    // The window, made after the fixture, is destroyed before it.
    w.reset();
    fx.reset();
}

bool MainWindowTest::start(bool selectPort)
{
    SimFixtureOptions options;
    options.selectPort = selectPort;
    fx = std::make_unique<SimFixture>(options);
    // An invalid fixture makes the caller's QVERIFY(start()) fail the row at once.
    if (!fx->isValid())
        return false;
    makeWindow();
    callSlot(*w, "ExchangeOff");
    connectionDialog(*w)->cBoxDiagn->setChecked(true);
    settle();
    // With selectPort false, the caller gets the window back before any poll, and the link is not
    // checked.
    if (!selectPort)
        return true;
    // Two polls, each advancing the model a second, must bring the link up.
    tick();
    tick();
    return w->linkSupervision().linkUp == 1;
}

void MainWindowTest::profileFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const int crc = profileBlockChecksum(threeSteps(), QStringLiteral("BGA1"));
    const QByteArray crcLine = "CRC=" + QByteArray::number(crc);
    QTest::newRow("valid, 3 steps (for comparison)") << goodPrf();
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("800 bytes of binary garbage") << garbage(800, 1);
    QTest::newRow("Count=200 with 3 step lines")
        << prf("Name=BGA1\r\nCount=200\r\n" + crcLine, kThreeStepLines);
    QTest::newRow("Count=-1") << prf("Name=BGA1\r\nCount=-1\r\n" + crcLine, kThreeStepLines);
    QTest::newRow("Count=abc") << prf("Name=BGA1\r\nCount=abc\r\n" + crcLine, kThreeStepLines);
    QTest::newRow("no Count key") << prf("Name=BGA1\r\n" + crcLine, kThreeStepLines);
    QTest::newRow("no [Steps] group")
        << QByteArray("[Header]\r\nName=BGA1\r\nCount=3\r\n" + crcLine + "\r\n");
    QTest::newRow("step lines without quotes (hand-edited)")
        << prf("Name=BGA1\r\nCount=3\r\n" + crcLine, QByteArray(kThreeStepLines).replace('"', ""));
    QTest::newRow("step line with words")
        << prf("Name=BGA1\r\nCount=2\r\n" + crcLine, "1=\"4; abc; 15\"\r\n2=hello\r\n");
    QTest::newRow("numbers out of every range")
        << prf("Name=BGA1\r\nCount=1\r\n" + crcLine,
               "1=\"99999; -5; 70000; 9; 65536; -1; 7; 9; 99999999999\"\r\n");
    // The CRC is computed for these very steps and this name, so the two unknown mode codes are
    // the only inconsistency in the file.
    QTest::newRow("unknown mode codes 9 and 7, matching CRC") << [] {
        ProfileData p;
        p.stepCount = 1;
        p.steps[0] = {9, 100, 10, 7, 100, 10, 0, 0, 60};
        return prf("Name=X\r\nCount=1\r\nCRC=" +
                       QByteArray::number(profileBlockChecksum(p, QStringLiteral("X"))),
                   "1=\"9; 100; 10; 7; 100; 10; 0; 0; 60\"\r\n");
    }();
    QTest::newRow("wrong CRC") << prf("Name=BGA1\r\nCount=3\r\nCRC=1", kThreeStepLines);
    QTest::newRow("CRC=abc") << prf("Name=BGA1\r\nCount=3\r\nCRC=abc", kThreeStepLines);
    QTest::newRow("name of 24 characters in UTF-8, not windows-1251") << prf(
        "Name=" + QStringLiteral("Профиль 中文 long name!").toUtf8() + "\r\nCount=3\r\n" + crcLine,
        kThreeStepLines);
    // The byte-order mark comes before [Header], so the file no longer starts with the group name.
    QTest::newRow("UTF-8 byte-order mark first") << "\xEF\xBB\xBF" + goodPrf();
    // Drops the last 20 bytes. The last step line with its line end is 32 bytes long, so only its
    // first 12, up to the third field, remain.
    QTest::newRow("cut in the middle of a step line") << goodPrf().left(goodPrf().size() - 20);
    QTest::newRow("NUL byte inside a step line") << [] {
        QByteArray b = goodPrf();
        // Finds the 2 of 200 in the second step line and overwrites the 0 after it, leaving 2,
        // NUL, 0.
        b[b.indexOf("200; 10") + 1] = '\0';
        return b;
    }();
    QTest::newRow("LF line ends only") << QByteArray(goodPrf()).replace("\r\n", "\n");
}

void MainWindowTest::profileFile()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(start());
    // The editor mode is switched on first; the bad file goes into its profiles folder.
    ui->redaktor->trigger();
    QVERIFY(settle());
    QVERIFY(ui->redaktor->isChecked());
    const QString path =
        QDir(profileEditor()->profilesFolder()).filePath(QStringLiteral("bad.prf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    // Clearing the request log makes the WriteBlock count cover this load only.
    fx->model().clearRequestLog();
    // The next file dialog is answered with the bad file's path; answered stays false if Load_File
    // never opened one.
    auto answer = answerNextFileDialog(path);
    callSlot(*w, "Load_File");
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QVERIFY(settle()); // the load into the station
    const int loaded = requests(Cmd::WriteBlock);

    // Whatever count the file gives, the editor never holds more than kMaxSteps steps.
    QVERIFY(profileEditor()->profile()->stepCount <= kMaxSteps);
    // The window's checksum-error message, whose text is compared exactly.
    const bool crcWarning = messages.contains(QStringLiteral("Ошибка контрольного кода"));
    if (crcWarning)
        QCOMPARE(loaded, 0); // a damaged profile never reaches the station
    // The window must still complete a poll after the load.
    QVERIFY(tick());
    record(".prf",
           QStringLiteral("%1 step(s) shown, name \"%2\", %3, %4")
               .arg(profileEditor()->profile()->stepCount)
               .arg(profileEditor()->profileNameEdit()->text())
               .arg(boxes())
               .arg(loaded ? QStringLiteral("loaded into the station (%1 blocks)").arg(loaded)
                           : QStringLiteral("not sent to the station")));
}

void MainWindowTest::reportFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("valid, 6 rows, 2 segments (for comparison)") << report(rows(6, 2));
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("4000 bytes of binary garbage") << garbage(4000, 2);
    QTest::newRow("no column header") << QByteArray("Step=1;Name=BGA1\r\n" + rows(6, 2));
    QTest::newRow("column header in UTF-8") << QByteArray(
        "Step=1;Name=BGA1\r\n" +
        QStringLiteral("Time;Тн;Tп;Job_Тн;Job_Tп;Pwr_Bot;Pwr_Top").toUtf8() + "\r\n" + rows(6, 2));
    QTest::newRow("LF line ends only") << QByteArray(report(rows(6, 2))).replace("\r\n", "\n");
    QTest::newRow("9000 data rows") << report(rows(9000, 5));
    QTest::newRow("40 setpoint segments in 400 rows") << report(rows(400, 40));
    QTest::newRow("words instead of numbers") << report("a;b;c;d;e;f;g\r\nx;y\r\n");
    QTest::newRow("rows of one or two fields") << report("5\r\n6;100\r\n;;;\r\n");
    QTest::newRow("negative and huge numbers")
        << report("-5;70000;99999999999;-1;65536;0;0\r\n10;-32768;32768;150;150;0;0\r\n");
    QTest::newRow("NUL byte inside a row") << [] {
        QByteArray b = report(rows(6, 2));
        b[b.lastIndexOf(";50;25")] = '\0';
        return b;
    }();
    QTest::newRow("every time 0") << report("0;100;90;150;;0;0\r\n0;110;95;150;;0;0\r\n");
    QTest::newRow("one data row") << report("12;150;96;;;6;0\r\n");
    QTest::newRow("one line of 1 MB without a line end") << report(QByteArray(1 << 20, '7'));
}

void MainWindowTest::reportFile()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(start());
    // Written into the reports folder under the same name for every row.
    const QString path = QDir(RunRecording::reportsFolder()).filePath(QStringLiteral("bad.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    // Moves the log mark so the record shows only lines from opening this file.
    newLogLines();
    auto answer = answerNextFileDialog(path);
    callSlot(*w, "Open_graph");
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QVERIFY(settle());

    // The drawn board curve holds at most kMaxSample points, even for the 9000-row file.
    const int points = int(w->findChild<ChartPanel*>()->boardCurve()->dataSize());
    QVERIFY(points <= kMaxSample);
    int segments[2] = {0, 0};
    // Each setpoint segment is an overlay curve of exactly two points. Counting such curves per
    // overlay gives the segments drawn, at most kOverlaySteps even for the 40-segment row.
    for (int k = 0; k < kOverlaySteps; ++k) {
        segments[0] += w->findChild<ChartPanel*>()->reportBoardCurve(k)->dataSize() == 2;
        segments[1] += w->findChild<ChartPanel*>()->reportBottomCurve(k)->dataSize() == 2;
    }
    QVERIFY(segments[0] <= kOverlaySteps && segments[1] <= kOverlaySteps);
    const double axis = ui->myPlot->axisScaleDiv(QwtPlot::xBottom).upperBound();
    // The time axis must end above zero even when nothing was drawn.
    QVERIFY(axis > 0);
    const QString log = newLogLines();
    QVERIFY(tick());
    record(".csv", QStringLiteral("%1 point(s) drawn, %2 board / %3 bottom segment(s), time "
                                  "axis to %4 s, %5, log: %6")
                       .arg(points)
                       .arg(segments[0])
                       .arg(segments[1])
                       .arg(axis)
                       .arg(boxes())
                       .arg(log));
}

void MainWindowTest::iniFile_data()
{
    QTest::addColumn<QByteArray>("com"); // the file before its "Devices" group
    QTest::addColumn<QString>("com1");   // what COM1 names ("sim": the station)
    QTest::newRow("Port=1 (for comparison)") << QByteArray("[COM]\nPort=1\n") << "sim";
    QTest::newRow("empty file (ports mapped only)") << QByteArray() << "sim";
    QTest::newRow("Port=abc") << QByteArray("[COM]\nPort=abc\n") << "sim";
    QTest::newRow("Port=1abc") << QByteArray("[COM]\nPort=1abc\n") << "sim";
    QTest::newRow("Port=0") << QByteArray("[COM]\nPort=0\n") << "sim";
    QTest::newRow("Port=11") << QByteArray("[COM]\nPort=11\n") << "sim";
    QTest::newRow("Port=-1") << QByteArray("[COM]\nPort=-1\n") << "sim";
    QTest::newRow("Port=15 (none chosen)") << QByteArray("[COM]\nPort=15\n") << "sim";
    QTest::newRow("Port=2, a device that does not exist") << QByteArray("[COM]\nPort=2\n") << "sim";
    QTest::newRow("[COM] twice, Port=3 then Port=1")
        << QByteArray("[COM]\nPort=3\n[COM]\nPort=1\n") << "sim";
    QTest::newRow("600 bytes of binary garbage, then the groups")
        << garbage(600, 3) + "\n[COM]\nPort=1\n"
        << "sim";
    // The length is given because the literal holds NUL bytes. Here "\0001" is a NUL followed by
    // the digit 1, since an octal escape takes at most three digits.
    QTest::newRow("in UTF-16") << QByteArray("\xFF\xFE[\0C\0O\0M\0]\0\n\0P\0o\0r\0t\0=\0001\0\n\0",
                                             29)
                               << "sim";
    // The last three rows keep Port=1 but point COM1 at something other than the station.
    QTest::newRow("Port=1, COM1 a regular file") << QByteArray("[COM]\nPort=1\n") << "file";
    QTest::newRow("Port=1, COM1 a directory") << QByteArray("[COM]\nPort=1\n") << "dir";
    QTest::newRow("Port=1, COM1 /dev/null") << QByteArray("[COM]\nPort=1\n") << "/dev/null";
}

void MainWindowTest::iniFile()
{
    QFETCH(QByteArray, com);
    QFETCH(QString, com1);
    SimFixtureOptions options;
    fx = std::make_unique<SimFixture>(options);
    QVERIFY(fx->isValid());
    QString device = fx->devicePath();
    // "file" makes a one-byte regular file, "dir" uses the fixture's folder, and any other value
    // except "sim" is used as the device path itself.
    if (com1 == QLatin1String("file")) {
        device = QDir(fx->dir()).filePath(QStringLiteral("plain-file"));
        QFile plain(device);
        QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("x") == 1);
    } else if (com1 == QLatin1String("dir")) {
        device = fx->dir();
    } else if (com1 != QLatin1String("sim")) {
        device = com1;
    }
    // The damaged part, then the port map (so no real port of the machine is probed).
    QByteArray ini = com + "\n[Devices]\nCOM1=" + device.toUtf8() + '\n';
    // COM2 to COM10 map to paths that do not exist, so at most COM1 can be found, which the found
    // <= 1 check relies on.
    for (int n = 2; n <= 10; ++n)
        ini += "COM" + QByteArray::number(n) + '=' + fx->missingPortPath(n).toUtf8() + '\n';
    QFile file(fx->iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size());
    file.close();

    makeWindow();
    // Read right after start-up: the number of ports the connection dialog lists and which menu
    // entry is checked.
    const int found = connectionDialog(*w)->cBoxSelectPort->count();
    QString checked = QStringLiteral("none");
    for (QAction* a : ui->com_port->actions()) {
        if (a->isChecked())
            checked = a->text();
    }
    // The poll timer is the station's: polling is what the window asked at start-up, seen as
    // a poll of its own within three poll intervals. Then the poll is switched off, and the
    // ticks it began are waited out before the test's own.
    quint64 lastPolled = 0;
    quint64 lastEnded = 0;
    const auto polled = connect(stationThread(), &StationThread::polled, this,
                                [&lastPolled](quint64 id) { lastPolled = id; });
    const auto ended = connect(stationThread(), &StationThread::tickEnded, this,
                               [&lastEnded](quint64 id) { lastEnded = id; });
    // True only if a poll came within three poll intervals of start-up.
    const bool polling =
        QTest::qWaitFor([&lastPolled] { return lastPolled > 0; }, 3 * kPollIntervalMs);
    callSlot(*w, "ExchangeOff");
    QVERIFY(settle());
    // Waiting until the last ended tick is at least the last polled one ensures no start-up poll
    // is still running when the test's own ticks begin.
    QVERIFY(QTest::qWaitFor([&] { return lastEnded >= lastPolled; }, kWaitMs));
    // Both lambdas hold references to locals of this function, so their connections are removed
    // before it returns.
    disconnect(polled);
    disconnect(ended);
    tick();
    tick();
    QVERIFY(found <= 1);
    record("Zelvo.ini", QStringLiteral("%1 port(s) found, port opened: %2, polling: %3, checked "
                                       "in the menu: %4, link after two polls: %5")
                            .arg(found)
                            .arg(w->findChild<PortMenu*>()->portOpen() ? "yes" : "no")
                            .arg(polling ? "yes" : "no")
                            .arg(checked)
                            .arg(w->linkSupervision().linkUp ? ui->lCountError->text()
                                                             : QStringLiteral("down")));
}

void MainWindowTest::garbledReply_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Fault>("fault");
    const char* const operations[] = {"status poll", "station list", "profile read", "profile load",
                                      "run start"};
    const Fault faults[] = {Fault::Silence, Fault::BadCrc, Fault::Short, Fault::Oversize,
                            Fault::Extra};
    // Every operation meets every fault, giving 5 × 5 = 25 rows, each tagged "operation: fault
    // name".
    for (const char* op : operations) {
        for (Fault f : faults) {
            QTest::addRow("%s: %s", op, qPrintable(faultName(f))) << QString::fromLatin1(op) << f;
        }
    }
}

void MainWindowTest::garbledReply()
{
    QFETCH(QString, operation);
    QFETCH(Fault, fault);
    QVERIFY(start());
    // The run start is tried in the paika mode, and every other operation in the editor mode.
    QAction* mode = operation == QLatin1String("run start") ? ui->paika : ui->redaktor;
    mode->trigger();
    QVERIFY(settle());
    QVERIFY(mode->isChecked());
    if (operation == QLatin1String("profile load") || operation == QLatin1String("run start")) {
        // Load and run need a profile in the editor, so list row 1 is read first and must show
        // whole.
        QVERIFY(readProfToBlock(*w, 1, 1));
        QVERIFY(settle());
        QVERIFY(showsStored(1));
    }

    // Both logs are reset so the record covers the faulted operation only.
    fx->model().clearRequestLog();
    newLogLines();
    fx->model().setFault(fault, 1); // the first reply of the operation
    bool ok = true;
    if (operation == QLatin1String("status poll")) {
        ok = tick();
    } else if (operation == QLatin1String("station list")) {
        fx->model().setListState(1);
        childOf<StationListPanel>(*w)->refresh();
        QVERIFY(settle());
        // The listing counts as completed if the last listed row is past row 0.
        ok = stationList()->lastListedRow() > 0;
    } else if (operation == QLatin1String("profile read")) {
        QVERIFY(readProfToBlock(*w, 2, 1));
        QVERIFY(settle());
        ok = showsStored(2);
    } else if (operation == QLatin1String("profile load")) {
        profileEditor()->setSkipNextRamLoad(0);
        callBoolSlot(*w, "RAM_prof_load");
        QVERIFY(settle());
        // The load counts as completed if the station's working profile now has the editor's step
        // count.
        ok = fx->model().workingProfile().stepCount() == profileEditor()->profile()->stepCount;
    } else {
        ui->PlayStop->trigger();
        QVERIFY(settle());
        ok = fx->model().isRunning();
    }
    const bool fellBack = w->linkSupervision().linkUp == 0;
    const QString log = newLogLines();
    const int steps = profileEditor()->profile()->stepCount;
    // Every fault except Extra must drop the link; with an extra byte, the record says whether the
    // link was kept.
    if (fault != Fault::Extra)
        QVERIFY(fellBack);
    QVERIFY(profileEditor()->profile()->stepCount <= kMaxSteps);
    // After clean polls, the link must be back, the mode must still be chosen, and its action must
    // be checked.
    QVERIFY(recovers());
    QVERIFY(mode->isChecked());
    const bool running = fx->model().isRunning();
    // In the paika mode, the run monitor's busy state must match whether the station is running,
    // however the faulted start ended.
    if (mode == ui->paika)
        QCOMPARE(runMonitorOf(*w).busy(RunMonitor::Mode::Paika),
                 running); // the window follows the station's run
    else
        QVERIFY(mode->isEnabled());
    QString after = QStringLiteral("link back after clean polls");
    if (mode == ui->paika)
        after += QStringLiteral(", station %1, Stop command %2")
                     .arg(running ? QStringLiteral("running") : QStringLiteral("idle"))
                     .arg(ui->PlayStop->isEnabled() ? QStringLiteral("enabled")
                                                    : QStringLiteral("disabled"));
    record("reply", QStringLiteral("%1, %2, %3 step(s) in the editor, log %4; %5")
                        .arg(ok ? QStringLiteral("completed") : QStringLiteral("not completed"))
                        .arg(fellBack ? QStringLiteral("link lost, offline editor")
                                      : QStringLiteral("link kept"))
                        .arg(steps)
                        .arg(log)
                        .arg(after));
}

void MainWindowTest::absurdValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("status: every field at its maximum (0xFF.., step 15)") << "status max";
    QTest::newRow("status: step 15 running while the profile has 4 steps") << "step beyond";
    QTest::newRow("list: 200 stored profiles") << "list 200";
    QTest::newRow("list: no profiles, list changed") << "list 0";
    QTest::newRow("list entry: name of six 0xFF bytes, slot 255") << "name ff";
    QTest::newRow("profile read: header says 20 steps") << "header 20";
    QTest::newRow("time left in step: 65535 s") << "time left";
}

void MainWindowTest::absurdValues()
{
    QFETCH(QString, kind);
    QVERIFY(start());
    QString outcome;
    if (kind == QLatin1String("status max") || kind == QLatin1String("step beyond") ||
        kind == QLatin1String("time left")) {
        // The maximal status is read in the paika mode, and the step and time cases in the
        // registrator mode.
        QAction* mode = kind == QLatin1String("status max") ? ui->paika : ui->registrator;
        mode->trigger();
        QVERIFY(settle());
        StatusOverride o;
        if (kind == QLatin1String("status max")) {
            // Every status field is set to the top of its range and stays the same on each poll.
            o = {65535, 65535, 255, 255, 0xFF, 0xFFFF};
        } else {
            // A real stored profile becomes the working one, so step 15 points past its steps.
            fx->model().setWorkingProfile(fx->model().storedProfiles().first());
            // The running flag 0x40 with step 15, and 200 half-seconds of run time.
            o.statusBits = 0x40 | 15;
            o.timeWord = 200;
            if (kind == QLatin1String("time left"))
                fx->model().setVariable(StationVar::StepTimeLeft, 65535);
        }
        fx->model().setStatusOverride(o);
        for (int i = 0; i < 3; ++i) {
            // The 200 set above is replaced before any poll. timeWord then grows by 2 half-seconds
            // per one-second tick, so the polls see 202, 204 and 206.
            if (o.timeWord && kind != QLatin1String("status max"))
                o.timeWord = *o.timeWord + 2;
            fx->model().setStatusOverride(o);
            QVERIFY(tick());
        }
        outcome = QStringLiteral("readouts \"%1\" / \"%2\", bars %3 / %4 %, %5 sample(s), "
                                 "highlighted row %6, step elapsed %7 s")
                      .arg(ui->Termo_1->text().simplified())
                      .arg(ui->Termo_2->text().simplified())
                      .arg(ui->PwrTop->value())
                      .arg(ui->PwrBot->value())
                      .arg(w->findChild<RunRecording*>()->live().sampleCount)
                      .arg(runMonitorOf(*w).highlightRow())
                      .arg(runMonitorOf(*w).stepElapsed());
        // Absurd values must not push the live recording past kMaxSample samples.
        QVERIFY(w->findChild<RunRecording*>()->live().sampleCount <= kMaxSample);
    } else if (kind.startsWith(QLatin1String("list"))) {
        // Either the stored profiles are emptied, or the list variable is set to 200 | 1 << 8.
        // That is 200 | 256, since << binds tighter than |, giving a low byte of 200 and a high
        // byte of 1.
        if (kind == QLatin1String("list 0"))
            fx->model().setStoredProfiles({});
        else
            fx->model().setVariable(StationVar::ProfileList, quint16(200 | 1 << 8));
        // The list is marked as changed before the poll that should list it.
        fx->model().setListState(1);
        newLogLines();
        QVERIFY(tick());
        outcome = QStringLiteral("%1 row(s) listed, log %2")
                      .arg(stationList()->lastListedRow())
                      .arg(newLogLines());
        // At most kStationListRows rows are listed, even when 200 are announced.
        QVERIFY(stationList()->lastListedRow() <= kStationListRows);
    } else {
        QVector<StationProfile> stored = fx->model().storedProfiles();
        // Header byte 0 holds the step count, which is what the header-20 row changes. Bytes 1 to
        // kNameBytes hold the name, here set to all 0xFF.
        if (kind == QLatin1String("name ff")) {
            stored[0].slot = 255;
            for (int i = 1; i <= kNameBytes; ++i)
                stored[0].header[size_t(i)] = 0xFF;
        } else {
            stored[0].header[0] = 20;
        }
        fx->model().setStoredProfiles(stored);
        fx->model().setListState(1);
        // The changed list is polled before row 1 is read from it.
        QVERIFY(tick());
        QVERIFY(readProfToBlock(*w, 1, 1));
        QVERIFY(settle());
        // The read counts as completed only if the name and steps match the stored profile; a
        // refusal is recorded, not failed.
        const bool ok = showsStored(1);
        outcome = QStringLiteral("list shows \"%1\" slot %2; read %3, %4 step(s), name \"%5\"")
                      .arg(ui->tableProf->item(1, 1)->text())
                      .arg(stationList()->slotOfRow(1))
                      .arg(ok ? QStringLiteral("completed") : QStringLiteral("refused"))
                      .arg(profileEditor()->profile()->stepCount)
                      .arg(profileEditor()->profileNameEdit()->text());
        QVERIFY(profileEditor()->profile()->stepCount <= kMaxSteps);
    }
    // Whatever the values, the link must still be up at the end.
    QCOMPARE(w->linkSupervision().linkUp, 1);
    record("values", outcome);
}

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_badinputs.moc"
