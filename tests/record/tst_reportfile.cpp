/*
 * Checks the CSV report of a recording. reportBytes and writeReportTo write a Step and Name line,
 * a fixed header in exact bytes, and one semicolon-separated row per kept sample. readReport reads
 * such a file back into a ReportRow table from index 1. Reading is tested against damaged,
 * oversized and generated files: GeneratedFile produces up to 64 MiB on demand, and PeakMemory
 * measures how far resident memory rose, so the reader must find the header in one pass with
 * bounded memory. collectSetpoints and findSegments turn read rows into setpoint lists and
 * constant-value segments, and the last tests cover the axis length, suggested report names and
 * the first free report path.
 */
#include "record/reportfile.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <vector>

namespace
{

// These are the exact header bytes every report carries; the reader refuses a header that differs
// in any byte.
const QByteArray kHeader = "Time;\xD2\xED;T\xEF;Job_\xD2\xED;Job_T\xEF;Pwr_Bot;Pwr_Top";

// Twelve samples one second apart; sample i has time 10 + i, temperatures 90 + i (bottom) and
// 80 + i (board), all in step 0, which has both setpoints.
std::unique_ptr<RecordBuffers> twelveSamples()
{
    // Built without restartRecording(), with the fields a report reads set directly: step 0 holds
    // bottom setpoint 200 and board setpoint 150.
    auto r = std::make_unique<RecordBuffers>();
    for (int i = 1; i <= 12; ++i) {
        r->timeSec[i] = 10 + i;
        r->bottomTemp[i] = 90 + i;
        r->boardTemp[i] = 80 + i;
        r->bottomPower[i] = 50;
        r->topPower[i] = 6;
        r->runFlag[i] = 1;
        r->stepIndex[i] = 0;
    }
    r->sampleCount = 12;
    r->reportRowCount = 12;
    r->jobBottom[0] = 200;
    r->jobBoard[0] = 150;
    return r;
}

QByteArray dataRows(const QByteArray& bytes)
{
    // Finds the end of the second line, after the Step;Name line and the header, and returns the
    // rows that follow; both line ends are CRLF here.
    const int second = bytes.indexOf("\r\n", bytes.indexOf("\r\n") + 2);
    return bytes.mid(second + 2);
}

// A report whose rows are given as "time;bottom;board;bottomJob;boardJob".
QByteArray reportText(const QList<QByteArray>& rows, const QByteArray& eol = "\r\n")
{
    // Each row gets ";0;0" for the two power columns.
    QByteArray text = "Step=5;Name=X" + eol + kHeader + eol;
    for (const QByteArray& row : rows)
        text += row + ";0;0" + eol;
    return text;
}

ReportReadResult read(const QByteArray& text, ReportRow* rows, int capacity)
{
    QBuffer buffer;
    // The buffer is opened read-only over the text, so readReport reads it as it would read a
    // file.
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return readReport(buffer, rows, capacity);
}

// A file of head, fill repeated up to fillBytes, and tail, made as it is read (from its start
// on, as a reader reads a file), so a file of any size costs the test no memory; generated() is
// how far it was read.
class GeneratedFile : public QIODevice
{
public:
    // fillBytes is zeroed for an empty fill, so readData never takes a remainder by zero.
    GeneratedFile(const QByteArray& head, const QByteArray& fill, qint64 fillBytes,
                  const QByteArray& tail)
        : head(head), tail(tail), fillBytes(fill.isEmpty() ? 0 : fillBytes)
    {
        // Whole periods of the fill, some 64 KiB of them, so that a read copies in large pieces.
        if (!fill.isEmpty())
            this->fill = fill.repeated(qMax(1, (64 << 10) / fill.size()));
        // Unbuffered keeps QIODevice from reading ahead, so at, and with it generated(), counts
        // only what the reader asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return head.size() + fillBytes + tail.size(); }
    qint64 generated() const { return at; }

protected:
    // Copies from whichever part at lies in, as much as that part has left, until maxSize bytes
    // are copied or the end is reached. Within the fill, at modulo the repeated buffer's length
    // picks the spot; because the buffer holds whole periods, the pattern runs on unbroken, for
    // example fill "x" repeated 65536 times.
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 done = 0;
        while (done < maxSize && at < size()) {
            const char* from;
            qint64 left;
            if (at < head.size()) {
                from = head.constData() + at;
                left = head.size() - at;
            } else if (at < head.size() + fillBytes) {
                const qint64 into = at - head.size();
                from = fill.constData() + into % fill.size();
                // The piece ends at the end of the repeated buffer or at the end of fillBytes,
                // whichever comes first.
                left = qMin(fill.size() - into % fill.size(), fillBytes - into);
            } else {
                from = tail.constData() + (at - head.size() - fillBytes);
                left = size() - at;
            }
            const qint64 n = qMin(left, maxSize - done);
            memcpy(data + done, from, size_t(n));
            done += n;
            at += n;
        }
        return done;
    }

    // Writing is refused; the device is opened read-only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray head;
    QByteArray fill;
    QByteArray tail;
    qint64 fillBytes = 0;
    qint64 at = 0;
};

// A field of /proc/self/status in KiB; -1 where there is none.
qint64 statusKb(const char* field)
{
    // Reads the process status file; on a system without it, every field reads -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// How much the process's resident memory rose above where it stood at construction, at its
// peak (Linux: VmHWM, reset by writing 5 to clear_refs); -1 where that cannot be measured,
// which small() lets pass.
class PeakMemory
{
public:
    // Writing 5 to clear_refs resets the high-water mark to the current resident size, which
    // becomes the base. If the write fails, base stays -1 and no growth is measured.
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly) && reset.write("5") == 1) {
            reset.close();
            base = statusKb("VmRSS");
        }
    }

    qint64 growthKb() const
    {
        const qint64 peak = statusKb("VmHWM");
        // The growth is the peak minus the base, or -1 whenever either figure is missing.
        return base < 0 || peak < 0 ? -1 : peak - base;
    }

    // What a reading of any file may cost the reader: a block and a few short lines, nothing
    // that grows with the file or its lines.
    bool small() const { return growthKb() < 16 << 10; }
    QString said() const { return QStringLiteral("%1 KiB more at the peak").arg(growthKb()); }

private:
    qint64 base = -1;
};

// 64 MiB is far more than the 16 MiB that small() allows, so a reader that held a whole line or
// file would fail the memory check.
constexpr qint64 k64MB = qint64(64) << 20;

// Pairs each time with the value at the same index, so values must be at least as long as times.
QVector<SetpointPoint> points(const QList<int>& times, const QList<int>& values)
{
    QVector<SetpointPoint> out;
    for (int k = 0; k < times.size(); ++k)
        out.append({times[k], values[k]});
    return out;
}

} // namespace

class ReportFileTest : public QObject
{
    Q_OBJECT

private slots:
    void headerBytes() { QCOMPARE(reportHeaderBytes(), kHeader); }

    void wholeReport()
    {
        auto r = twelveSamples();
        // Sample 6 is changed to show that times and temperatures are written as whole numbers,
        // with the fraction dropped.
        r->timeSec[6] = 12.0;
        r->bottomTemp[6] = 96.0;
        r->boardTemp[6] = 96.7; // truncated, not rounded
        // With step 5 the rows are samples 1, 6 and 11, at times 11, 12 and 21. Each row then
        // gives bottom, board, bottom setpoint, board setpoint, bottom power and top power.
        QCOMPARE(reportBytes(*r, 5, QStringLiteral("BGA1")), "Step=5;Name=BGA1\r\n" + kHeader +
                                                                 "\r\n"
                                                                 "11;91;81;200;150;50;6\r\n"
                                                                 "12;96;96;200;150;50;6\r\n"
                                                                 "21;101;91;200;150;50;6\r\n");
    }

    void reportStepThinsTheSamples_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("samples");
        // Rows are samples 1, 1 + step, 1 + 2·step and so on, up to reportRowCount; for step 5
        // that is 1, 6 and 11.
        QTest::newRow("1") << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        QTest::newRow("5") << 5 << QList<int>{1, 6, 11};
        QTest::newRow("10") << 10 << QList<int>{1, 11};
        // A step of 0 writes every sample, the same as a step of 1.
        QTest::newRow("0 counts as 1") << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }

    void reportStepThinsTheSamples()
    {
        QFETCH(int, step);
        QFETCH(QList<int>, samples);
        auto r = twelveSamples();
        QByteArray expected;
        for (int i : samples)
            expected += QByteArray::number(10 + i) + ';' + QByteArray::number(90 + i) + ';' +
                        QByteArray::number(80 + i) + ";200;150;50;6\r\n";
        QCOMPARE(dataRows(reportBytes(*r, step, QStringLiteral("P"))), expected);
    }

    void setpointColumns_data()
    {
        QTest::addColumn<int>("runFlag");
        QTest::addColumn<double>("board");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<int>("stepIndex");
        QTest::addColumn<QByteArray>("row");
        // Setpoints are written only while the run flag is set and the step index names a step,
        // and a zero setpoint leaves its field empty; a board setpoint of 150.9 is truncated to
        // 150.
        QTest::newRow("both") << 1 << 150.0 << 200.0 << 3 << QByteArray("7;97;87;200;150;50;6");
        QTest::newRow("bottom only") << 1 << 0.0 << 200.0 << 3 << QByteArray("7;97;87;200;;50;6");
        QTest::newRow("board only") << 1 << 150.9 << 0.0 << 3 << QByteArray("7;97;87;;150;50;6");
        QTest::newRow("neither") << 1 << 0.0 << 0.0 << 3 << QByteArray("7;97;87;;;50;6");
        QTest::newRow("step timer not counting")
            << 0 << 150.0 << 200.0 << 3 << QByteArray("7;97;87;;;50;6");
        QTest::newRow("step index outside the profile")
            << 1 << 150.0 << 200.0 << -1 << QByteArray("7;97;87;;;50;6");
    }

    void setpointColumns()
    {
        QFETCH(int, runFlag);
        QFETCH(double, board);
        QFETCH(double, bottom);
        QFETCH(int, stepIndex);
        QFETCH(QByteArray, row);
        auto r = std::make_unique<RecordBuffers>();
        r->reportRowCount = 1;
        r->timeSec[1] = 7;
        r->bottomTemp[1] = 97;
        r->boardTemp[1] = 87;
        r->bottomPower[1] = 50;
        r->topPower[1] = 6;
        r->runFlag[1] = runFlag;
        r->stepIndex[1] = stepIndex;
        // The step setpoints are set only for a valid index; -1 leaves them untouched.
        if (stepIndex >= 0) {
            r->jobBoard[stepIndex] = board;
            r->jobBottom[stepIndex] = bottom;
        }
        // Written with step 1 and an empty name; only the single data row is compared.
        QCOMPARE(dataRows(reportBytes(*r, 1, QString())), row + "\r\n");
    }

    void headerOnlyWithoutSamples()
    {
        auto r = twelveSamples();
        r->reportRowCount = 0;
        // The name is written as one byte per character, not as UTF-8, and no rows follow the
        // header when reportRowCount is 0.
        QCOMPARE(reportBytes(*r, 5, QStringLiteral("Плата")),
                 "Step=5;Name=\xCF\xEB\xE0\xF2\xE0\r\n" + kHeader + "\r\n");
    }

    void rowCountBeyondTheChannelsStopsAtTheirEnd()
    {
        auto r = std::make_unique<RecordBuffers>();
        // A row count past the channels is cut to kMaxSample rows.
        r->reportRowCount = 100000;
        QCOMPARE(dataRows(reportBytes(*r, 1, QString())).count("\r\n"), kMaxSample);
    }

    void writerReportsADeviceThatRefuses()
    {
        auto r = twelveSamples();
        QBuffer closed;
        // A device that was never opened makes the writer return false, while an open one receives
        // exactly reportBytes.
        QVERIFY(!writeReportTo(closed, *r, 5, QString()));
        QBuffer open;
        open.open(QIODevice::WriteOnly);
        QVERIFY(writeReportTo(open, *r, 5, QString()));
        QCOMPARE(open.data(), reportBytes(*r, 5, QString()));
    }

    void readBackWhatWasWritten_data()
    {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF only") << QByteArray("\n");
    }

    void readBackWhatWasWritten()
    {
        QFETCH(QByteArray, eol);
        auto r = twelveSamples();
        // Sample 11 has its run flag cleared, so its setpoint fields are written empty and read
        // back as 0.
        r->runFlag[11] = 0;
        QByteArray text = reportBytes(*r, 5, QStringLiteral("BGA1"));
        // The reader must accept LF line ends as well as CRLF.
        text.replace("\r\n", eol);

        ReportRow rows[8];
        // Rows fill from index 1, and rows[0] keeps its default time of 0.
        const ReportReadResult result = read(text, rows, 8);
        QVERIFY(result.headerFound);
        // Step 5 keeps samples 1, 6 and 11, so there are three rows and nothing left over.
        QCOMPARE(result.rowCount, 3);
        QVERIFY(!result.moreRows);
        QCOMPARE(rows[0].time, quint16(0));
        const int samples[] = {1, 6, 11};
        for (int k = 1; k <= 3; ++k) {
            const int i = samples[k - 1];
            QCOMPARE(rows[k].time, quint16(10 + i));
            QCOMPARE(rows[k].bottomTemp, quint16(90 + i));
            QCOMPARE(rows[k].boardTemp, quint16(80 + i));
            QCOMPARE(rows[k].bottomJob, quint16(i == 11 ? 0 : 200));
            QCOMPARE(rows[k].boardJob, quint16(i == 11 ? 0 : 150));
        }
    }

    void headerMustMatchExactly_data()
    {
        QTest::addColumn<QByteArray>("header");
        // Each row differs from the header in one way: a single byte, a UTF-8 spelling, a trailing
        // blank, or no line end at the end of the file. None of them counts as the header.
        QTest::newRow("Cyrillic Те in Tп")
            << QByteArray("Time;\xD2\xED;\xD2\xEF;Job_\xD2\xED;Job_T\xEF;Pwr_Bot;Pwr_Top\r\n");
        QTest::newRow("Latin T in Тн")
            << QByteArray("Time;T\xED;T\xEF;Job_\xD2\xED;Job_T\xEF;Pwr_Bot;Pwr_Top\r\n");
        QTest::newRow("UTF-8") << QByteArray("Time;Тн;Tп;Job_Тн;Job_Tп;Pwr_Bot;Pwr_Top\r\n");
        QTest::newRow("trailing blank") << kHeader + " \r\n";
        QTest::newRow("no line end") << kHeader;
    }

    void headerMustMatchExactly()
    {
        QFETCH(QByteArray, header);
        ReportRow rows[4];
        const ReportReadResult result =
            read("Step=5;Name=X\r\n" + header + (header.endsWith('\n') ? "1;2;3;4;5;0;0\r\n" : ""),
                 rows, 4);
        QVERIFY(!result.headerFound);
        QCOMPARE(result.rowCount, 0);
    }

    void linesOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("boardJob");
        // Lines before the header are skipped. A zero byte ends the line, so the board setpoint
        // after it reads 0, and missing fields read 0. The values -1 and -2 wrap to 65535 and
        // 65534 in 16 bits, and empty setpoint fields read 0.
        QTest::newRow("lines before the header are skipped")
            << "garbage\n\n" + reportText({"5;1;2;3;4"}) << 1 << 5 << 4;
        QTest::newRow("a zero byte ends the line")
            << reportText({QByteArray("5;1;2;3\0;4", 10)}) << 1 << 5 << 0;
        QTest::newRow("a row cut short reads 0") << reportText({"9"}) << 1 << 9 << 0;
        QTest::newRow("negative values read as unsigned")
            << reportText({"-1;1;2;3;-2"}) << 1 << 65535 << 65534;
        QTest::newRow("empty setpoint fields") << reportText({"12;150;96;;"}) << 1 << 12 << 0;
    }

    void linesOfTheFile()
    {
        QFETCH(QByteArray, text);
        ReportRow rows[4];
        const ReportReadResult result = read(text, rows, 4);
        QVERIFY(result.headerFound);
        QTEST(result.rowCount, "rowCount");
        // Only the first row's time and board setpoint are checked.
        QTEST(int(rows[1].time), "time");
        QTEST(int(rows[1].boardJob), "boardJob");
    }

    // A file is refused only when no line is the header; the search goes as far as the file
    // does, in one pass that holds no line whole.
    void aFileWithoutTheHeaderIsRefused_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("fill"); // repeated after the head, 64 MB
        QTest::addColumn<QByteArray>("tail");
        // The random fill uses a fixed seed, so every run of the test reads the same bytes.
        QByteArray random(4096, '\0');
        QRandomGenerator generator(23);
        for (char& c : random)
            c = char(generator.bounded(256));
        // No row holds a usable header. The rows give long data without a line end, random bytes,
        // text lines, empty lines, one short line, an empty file, the header as the last bytes
        // without a line end, or the header followed by a zero byte.
        QTest::newRow("64 MB without a line end")
            << QByteArray() << QByteArray("x") << QByteArray();
        QTest::newRow("64 MB of random bytes") << QByteArray() << random << QByteArray();
        QTest::newRow("64 MB of text lines")
            << QByteArray() << QByteArray("Time;Tn;Tp;1;2;3\r\n") << QByteArray();
        QTest::newRow("64 MB of empty lines") << QByteArray() << QByteArray("\n") << QByteArray();
        QTest::newRow("one line") << QByteArray("Step=5\r\n") << QByteArray() << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("the header last, without its line end")
            << QByteArray("Step=5;Name=X\r\n") << QByteArray("1;2;3\r\n") << kHeader;
        QTest::newRow("the header cut by a zero byte")
            << QByteArray("Step=5;Name=X\r\n") << QByteArray("1;2;3\r\n")
            << kHeader + QByteArray("\0\r\n1;2;3;4;5\r\n", 15);
    }

    void aFileWithoutTheHeaderIsRefused()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, fill);
        QFETCH(QByteArray, tail);
        // The fill repeats up to 64 MiB, or adds nothing when the fill is empty.
        GeneratedFile file(head, fill, k64MB, tail);
        std::vector<ReportRow> rows(kRecordCapacity);
        const PeakMemory peak;
        // The table holds kRecordCapacity entries, filled from index 1 on.
        const ReportReadResult result = readReport(file, rows.data(), kRecordCapacity);
        QCOMPARE(int(result.problem), int(ReportProblem::NoHeader));
        QVERIFY(!result.headerFound);
        QCOMPARE(result.rowCount, 0);
        // The refusal must come only after the whole file was read, so the header was looked for
        // everywhere.
        QCOMPARE(file.generated(), file.size());
        // Memory may not rise with the size of the file.
        QVERIFY2(peak.small(), qPrintable(peak.said()));
    }

    // The header is found wherever it lies, and every line after it is a row as the field
    // parser reads it, however long: rows 1 and 2 as "time;bottom;board;bottomJob;boardJob".
    void linesOfAnyLengthAnywhere_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("fill");
        QTest::addColumn<qint64>("fillBytes");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QList<int>>("first");
        const QByteArray header = kHeader + "\r\n";
        const QByteArray rows = "5;130;110;200;150;0;0\r\n7;8;9;10;11;0;0\r\n";
        const QList<int> five{5, 130, 110, 200, 150};
        QByteArray junk = "Step=5;Name=X\r\n";
        for (int k = 2; k <= 19; ++k)
            junk += "junk line " + QByteArray::number(k) + "\r\n";
        QTest::newRow("the header on line 20")
            << junk + header + rows << QByteArray() << qint64(0) << QByteArray() << five;
        QTest::newRow("a line of 5000 bytes ahead of the header")
            << QByteArray("Step=5;Name=X\r\n") << QByteArray("x") << qint64(5000)
            << "\r\n" + header + rows << five;
        QTest::newRow("a line of 64 MB ahead of the header")
            << QByteArray("Step=5;Name=X\r\n") << QByteArray("x") << k64MB << "\r\n" + header + rows
            << five;
        const QByteArray line = "Time;Tn;Tp;1;2;3\r\n";
        // Dividing k64MB by 18 and multiplying back rounds the fill down to 3728270 whole lines,
        // so the header starts a line of its own.
        QTest::newRow("64 MB of lines ahead of the header")
            << QByteArray() << line << k64MB / line.size() * line.size() << header + rows << five;
        // The 5000 x's run on from 150 in the first row; the reader stops there, and the next row
        // reads as usual.
        QTest::newRow("a row of 5000 bytes")
            << header + "5;130;110;200;150" << QByteArray("x") << qint64(5000)
            << QByteArray("\r\n7;8;9;10;11\r\n") << five;
        // After the five fields the row goes on with 64 MiB of further fields, which the reader
        // passes over.
        QTest::newRow("a row of 64 MB") << header + "5;130;110;200;150;" << QByteArray("50;25;")
                                        << k64MB << QByteArray("\r\n7;8;9;10;11\r\n") << five;
        // 99...990001 modulo 2^16: 10^n is 0 there for n >= 16.
        QTest::newRow("a field of 64 MB of digits")
            << header + "1;2;" << QByteArray("9") << k64MB
            << QByteArray("0001;4;5\r\n7;8;9;10;11\r\n") << QList<int>{1, 2, 55537, 4, 5};
        // Blanks before a field are skipped however many there are, so 2 is still read as the
        // bottom temperature.
        QTest::newRow("a field after 64 MB of blanks")
            << header + "1;" << QByteArray(" ") << k64MB << QByteArray("2;3;4;5\r\n7;8;9;10;11\r\n")
            << QList<int>{1, 2, 3, 4, 5};
    }

    void linesOfAnyLengthAnywhere()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, fill);
        QFETCH(qint64, fillBytes);
        QFETCH(QByteArray, tail);
        QFETCH(QList<int>, first);
        GeneratedFile file(head, fill, fillBytes, tail);
        std::vector<ReportRow> rows(kRecordCapacity);
        const PeakMemory peak;
        // Each field list holds the time, bottom, board, bottom setpoint and board setpoint.
        const ReportReadResult result = readReport(file, rows.data(), kRecordCapacity);
        QCOMPARE(int(result.problem), int(ReportProblem::None));
        QVERIFY(result.headerFound);
        QCOMPARE(result.rowCount, 2);
        const auto fields = [](const ReportRow& r) {
            return QList<int>{r.time, r.bottomTemp, r.boardTemp, r.bottomJob, r.boardJob};
        };
        QCOMPARE(fields(rows[1]), first);
        QCOMPARE(fields(rows[2]), (QList<int>{7, 8, 9, 10, 11}));
        QVERIFY2(peak.small(), qPrintable(peak.said()));
    }

    // A row is whatever the line holds, read as far as the field parser goes: what it did not
    // reach reads 0, and the next row is read as usual.
    void rowsAsTheFieldParserReadsThem_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QList<int>>("fields");
        // The parser reads each field as far as it is a number and stops the row at the first
        // character it cannot use, so "13x0" gives 13 and the fields after it read 0. Blanks
        // around a field are allowed but a tab is not, and a sign without digits reads 0 while
        // parsing goes on.
        QTest::newRow("a letter after the fields")
            << QByteArray("5;130;110;200;150x;0;0") << QList<int>{5, 130, 110, 200, 150};
        QTest::newRow("a letter in a field")
            << QByteArray("5;13x0;110;200;150;0;0") << QList<int>{5, 13, 0, 0, 0};
        QTest::newRow("a tab before a separator")
            << QByteArray("5;130\t;110;200;150;0;0") << QList<int>{5, 130, 0, 0, 0};
        QTest::newRow("a tab ahead of a field")
            << QByteArray("5;\t130;110;200;150;0;0") << QList<int>{5, 0, 0, 0, 0};
        QTest::newRow("blanks around the fields")
            << QByteArray("  5 ; 130 ;110;  200 ;150 ;0;0") << QList<int>{5, 130, 110, 200, 150};
        QTest::newRow("signs without digits")
            << QByteArray("-;+;110;200;150;0;0") << QList<int>{0, 0, 110, 200, 150};
        QTest::newRow("text") << QByteArray("<html>") << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("empty") << QByteArray() << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("a decimal point")
            << QByteArray("5.5;130;110;200;150;0;0") << QList<int>{5, 0, 0, 0, 0};
    }

    void rowsAsTheFieldParserReadsThem()
    {
        QFETCH(QByteArray, row);
        QFETCH(QList<int>, fields);
        ReportRow rows[4];
        const ReportReadResult result =
            read("Step=5;Name=X\r\n" + kHeader + "\r\n" + row + "\r\n7;8;9;10;11;0;0\r\n", rows, 4);
        QCOMPARE(int(result.problem), int(ReportProblem::None));
        QCOMPARE(result.rowCount, 2);
        const auto of = [](const ReportRow& r) {
            return QList<int>{r.time, r.bottomTemp, r.boardTemp, r.bottomJob, r.boardJob};
        };
        QCOMPARE(of(rows[1]), fields);
        QCOMPARE(of(rows[2]), (QList<int>{7, 8, 9, 10, 11}));
    }

    // What the writer writes, a report cut short by the end of the file and blank lines are
    // no reason to refuse it.
    void reportsAreNotRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("rowCount");
        QTest::newRow("header only") << "Step=5;Name=X\r\n" + kHeader + "\r\n" << 0;
        QTest::newRow("header on line 16") << QByteArray("x\n").repeated(15) + kHeader + "\n1;2;3\n"
                                           << 1;
        // chopped(4) cuts the last row to "6;7;8;;0" without a line end, and it still counts as a
        // row.
        QTest::newRow("cut in a row") << reportText({"1;2;3;4;5", "6;7;8;"}).chopped(4) << 2;
        // A blank line after the rows is counted as a row of its own.
        QTest::newRow("blank line") << reportText({"1;2;3;4;5"}) + "\r\n" << 2;
        QTest::newRow("negative and signed") << reportText({"-1;+2;3;4;5"}) << 1;
    }

    void reportsAreNotRefused()
    {
        QFETCH(QByteArray, text);
        std::vector<ReportRow> rows(8);
        const ReportReadResult result = read(text, rows.data(), 8);
        QCOMPARE(int(result.problem), int(ReportProblem::None));
        QVERIFY(result.headerFound);
        QTEST(result.rowCount, "rowCount");
    }

    void rowsBeyondTheTableAreCounted_data()
    {
        QTest::addColumn<int>("rowsInFile");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<bool>("more");
        // With a capacity of 7600 the rows go to indices 1 to 7599, so 7599 rows fit, and any row
        // beyond that sets moreRows.
        QTest::newRow("exactly full") << 7599 << 7599 << false;
        QTest::newRow("one more") << 7600 << 7599 << true;
        QTest::newRow("far more") << 9000 << 7599 << true;
    }

    void rowsBeyondTheTableAreCounted()
    {
        QFETCH(int, rowsInFile);
        QList<QByteArray> lines;
        for (int k = 1; k <= rowsInFile; ++k)
            lines << QByteArray::number(k) + ";1;2;3;4";
        std::vector<ReportRow> rows(7600);
        const ReportReadResult result = read(reportText(lines), rows.data(), 7600);
        QTEST(result.rowCount, "rowCount");
        QTEST(result.moreRows, "more");
        // The last index holds row 7599 in every case, so extra rows never overwrite it.
        QCOMPARE(rows[7599].time, quint16(7599));
    }

    // Once the table is full the rest of the file is not read.
    void aLongFileIsReadAsFarAsItsRowsFit()
    {
        QByteArray head = "Step=5;Name=X\r\n" + kHeader + "\r\n";
        for (int k = 1; k <= kMaxSample; ++k)
            head += QByteArray::number(k) + ";1;2;3;4;0;0\r\n";
        // The head holds exactly kMaxSample rows after the header, and 64 MiB of further rows
        // follow it.
        GeneratedFile file(head, "9999;1;2;3;4;0;0\r\n", k64MB, QByteArray());
        std::vector<ReportRow> rows(kReportRows);
        const ReportReadResult result = readReport(file, rows.data(), kReportRows);
        // rows[kMaxSample] holds time kMaxSample, so the last row kept comes from the head, not
        // from the fill.
        QCOMPARE(result.rowCount, kMaxSample);
        QVERIFY(result.moreRows);
        QCOMPARE(rows[kMaxSample].time, quint16(kMaxSample));
        // The reader may read ahead, but it must stop within 1 MiB of the head once the table is
        // full.
        QVERIFY2(file.generated() < head.size() + (1 << 20),
                 qPrintable(QString::number(file.generated())));
    }

    void setpointLists()
    {
        ReportRow rows[5];
        // Fields are time, bottom, board, bottom setpoint and board setpoint, and zero setpoints
        // are spread over rows 2 to 4.
        rows[1] = {0, 1, 2, 200, 150};
        rows[2] = {5, 1, 2, 0, 150};
        rows[3] = {10, 1, 2, 210, 0};
        rows[4] = {15, 1, 2, 0, 0};
        QVector<SetpointPoint> board{{99, 99}};
        QVector<SetpointPoint> bottom;
        // board ends with two entries although it started with one and two rows carry a board
        // setpoint, so the earlier entry is not kept. The second entries come from the later
        // nonzero rows, at times 5 and 10.
        collectSetpoints(rows, 4, &board, &bottom);
        QCOMPARE(board.size(), 2);
        QCOMPARE(board[1].time, 5);
        QCOMPARE(board[1].value, 150);
        QCOMPARE(bottom.size(), 2);
        QCOMPARE(bottom[1].time, 10);
        QCOMPARE(bottom[1].value, 210);
    }

    // Expected segments as "start..end@value".
    void segments_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("expected");
        // A segment spans a run of two or more equal values, from its first time to its last; with
        // times 5 s apart, 150 at 0, 5 and 10 gives 0..10.
        QTest::newRow("two steps")
            << QList<int>{150, 150, 150, 180, 180} << QStringList{"0..10@150", "15..20@180"};
        QTest::newRow("a single value in between is no segment")
            << QList<int>{150, 150, 170, 180, 180} << QStringList{"0..5@150", "15..20@180"};
        // A leading single value must not pair its end with the next run's start.
        QTest::newRow("a single value first")
            << QList<int>{100, 150, 150, 180, 180} << QStringList{"5..10@150", "15..20@180"};
        // Without two equal neighbours there is no segment.
        QTest::newRow("all different") << QList<int>{1, 2, 3} << QStringList{};
        QTest::newRow("one entry") << QList<int>{150} << QStringList{};
        QTest::newRow("none") << QList<int>{} << QStringList{};
    }

    void segments()
    {
        QFETCH(QList<int>, values);
        QFETCH(QStringList, expected);
        QList<int> times;
        for (int k = 0; k < values.size(); ++k)
            times << 5 * k;
        SetpointSegment out[kOverlaySteps];
        const SegmentResult result = findSegments(points(times, values), out, kOverlaySteps);
        QStringList found;
        for (int k = 0; k < result.count; ++k) {
            // A segment always holds one value from its start to its end.
            QCOMPARE(out[k].startValue, out[k].endValue);
            found << QStringLiteral("%1..%2@%3")
                         .arg(out[k].startTime)
                         .arg(out[k].endTime)
                         .arg(out[k].startValue);
        }
        QCOMPARE(found, expected);
        QVERIFY(!result.more);
    }

    void segmentsBeyondTheTableAreCounted_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("more");
        QTest::newRow("15") << 15 << 15 << false;
        QTest::newRow("16") << 16 << 15 << true;
        QTest::newRow("40") << 40 << 15 << true;
    }

    void segmentsBeyondTheTableAreCounted()
    {
        QFETCH(int, runs);
        QVector<SetpointPoint> list;
        // Each run is two points of one value 2 s apart and 4 s from the next run, so run k spans
        // 4k..4k+2; the fifteenth run, k = 14, spans 56..58.
        for (int k = 0; k < runs; ++k)
            list << SetpointPoint{4 * k, 100 + k} << SetpointPoint{4 * k + 2, 100 + k};
        // One entry past the table is marked -1 to show that findSegments writes no more than the
        // capacity it is given.
        SetpointSegment out[kOverlaySteps + 1];
        out[kOverlaySteps].startTime = -1;
        const SegmentResult result = findSegments(list, out, kOverlaySteps);
        QTEST(result.count, "count");
        QTEST(result.more, "more");
        QCOMPARE(out[14].startTime, 56);
        QCOMPARE(out[14].endTime, 58);
        QCOMPARE(out[kOverlaySteps].startTime, -1);
    }

    void axisOfAnOpenedReport_data()
    {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<double>("axisMax");
        QTest::newRow("five rows 5 s apart") << QList<int>{0, 5, 10, 15, 20} << 20.0;
        QTest::newRow("rows 1 s apart, first at 3") << QList<int>{3, 4, 5} << 8.0;
        QTest::newRow("one row") << QList<int>{30} << 30.0;
        // With no rows, or a single row at time 0, the axis falls back to 120.
        QTest::newRow("one row at 0") << QList<int>{0} << 120.0;
        QTest::newRow("no rows") << QList<int>{} << 120.0;
        QTest::newRow("second row at 0") << QList<int>{0, 0, 7} << 7.0;
    }

    void axisOfAnOpenedReport()
    {
        QFETCH(QList<int>, times);
        ReportRow rows[8];
        for (int k = 0; k < times.size(); ++k)
            rows[k + 1].time = quint16(times[k]);
        QTEST(reportAxisMax(rows, times.size()), "axisMax");
    }

    // Each run proposes a name of its own: the profile's and the run's start.
    void suggestedName_data()
    {
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QDateTime>("runStart");
        QTest::addColumn<QString>("expected");
        const QDateTime start(QDate(2026, 12, 13), QTime(14, 5, 31));
        // The name keeps the profile's first six characters, trimmed, and replaces with '_' any
        // folder separator, any character a file name cannot hold and any character outside
        // windows-1251. An empty or blank name gets a default name, and a valid run start adds its
        // date and minute.
        QTest::newRow("short") << "AB" << QDateTime() << "AB.csv";
        QTest::newRow("first six bytes") << "ABCDEFGH" << QDateTime() << "ABCDEF.csv";
        QTest::newRow("Cyrillic") << "Пайка BGA" << QDateTime() << "Пайка.csv";
        QTest::newRow("folder separators") << "../a\\b" << QDateTime() << ".._a_b.csv";
        QTest::newRow("characters not allowed") << "a:*?\"<" << QDateTime() << "a_____.csv";
        QTest::newRow("not in windows-1251") << "ab\u263A" << QDateTime() << "ab_.csv";
        QTest::newRow("empty") << "" << QDateTime() << "Отчет.csv";
        QTest::newRow("blanks") << "   " << QDateTime() << "Отчет.csv";
        QTest::newRow("with the run's start") << "Sn63" << start << "Sn63_2026-12-13_14-05.csv";
        QTest::newRow("Cyrillic with the start")
            << "Пайка BGA" << start << "Пайка_2026-12-13_14-05.csv";
        QTest::newRow("empty with the start") << "" << start << "Отчет_2026-12-13_14-05.csv";
    }

    void suggestedName()
    {
        QFETCH(QString, profileName);
        QFETCH(QDateTime, runStart);
        QTEST(suggestedReportName(profileName, runStart), "expected");
    }

    // A report kept without asking takes the first name no file holds: never one written over.
    void freeReportPath_data()
    {
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        // Seconds are dropped from the start time, so 9:41:59 gives minute 41.
        const QString sn = QStringLiteral("Sn63_2026-12-13_09-41");
        QTest::newRow("folder empty") << "Sn63" << QStringList() << sn + ".csv";
        // A taken name gets _2, _3 and so on, using the first free number, even inside a gap.
        QTest::newRow("name taken") << "Sn63" << QStringList{sn + ".csv"} << sn + "_2.csv";
        QTest::newRow("two taken")
            << "Sn63" << QStringList{sn + ".csv", sn + "_2.csv"} << sn + "_3.csv";
        QTest::newRow("a gap is used")
            << "Sn63" << QStringList{sn + ".csv", sn + "_3.csv"} << sn + "_2.csv";
        // A folder or a link to nowhere under that name also counts as taken.
        QTest::newRow("a folder of that name")
            << "Sn63" << QStringList{sn + ".csv/"} << sn + "_2.csv";
        QTest::newRow("a dangling link") << "Sn63" << QStringList{sn + ".csv@"} << sn + "_2.csv";
        QTest::newRow("other minutes do not count")
            << "Sn63" << QStringList{"Sn63_2026-12-13_09-42.csv", "Sn63.csv"} << sn + ".csv";
        // " a/b:c" is the first six characters; trimmed and with its characters replaced it
        // becomes a_b_c.
        QTest::newRow("six characters, trimmed, replaced")
            << " a/b:cdefgh" << QStringList{"a_b_c_2026-12-13_09-41.csv"}
            << "a_b_c_2026-12-13_09-41_2.csv";
    }

    void freeReportPath()
    {
        QFETCH(QString, profileName);
        QFETCH(QStringList, present);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (QString name : present) {
            // A trailing '/' makes a folder and a trailing '@' a link to a missing file, and any
            // other name becomes an empty file.
            if (name.endsWith('/')) {
                QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            } else if (name.endsWith('@')) {
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")),
                                    dir.filePath(name.chopped(1))));
            } else {
                QFile file(dir.filePath(name));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        const QDateTime start(QDate(2026, 12, 13), QTime(9, 41, 59));
        // Only the part after the folder and its separator is compared.
        QTEST(::freeReportPath(dir.path(), profileName, start).mid(dir.path().size() + 1),
              "expected");
    }
};

QTEST_APPLESS_MAIN(ReportFileTest)
#include "tst_reportfile.moc"
