// Report files: the reader, the setpoint lists and the segment finder on any bytes; and a
// recording made of input-chosen samples reads back as it was saved.
#include "common/scanfields.h"
#include "fuzzsupport.h"
#include "record/recordbuffers.h"
#include "record/reportfile.h"
#include "record/reportrow.h"
#include "station/statusreply.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{

constexpr int kRows = kRecordCapacity; // the window's report table

// The reading the streaming reader is held to: every line whole, split at '\n' with a CR before
// it dropped, cut at its first zero byte; lines skipped up to the header, every later one a row
// as scanFields reads it. Returns the rows stored after the header.
int plainRead(const QByteArray& bytes, ReportRow* rows, int capacity, bool* headerFound, bool* more)
{
    const QByteArray header = reportHeaderBytes() + '\n';
    *headerFound = false;
    *more = false;
    int stored = 0;
    int from = 0;
    while (from < bytes.size()) {
        const int lf = bytes.indexOf('\n', from);
        const int to = lf < 0 ? bytes.size() : lf + 1;
        QByteArray line = bytes.mid(from, to - from);
        from = to;
        if (line.endsWith("\r\n"))
            line.replace(line.size() - 2, 2, "\n");
        line.truncate(int(qstrnlen(line.constData(), uint(line.size()))));
        if (!*headerFound) {
            *headerFound = line == header;
            if (*headerFound && capacity > 0)
                rows[stored++] = ReportRow();
            continue;
        }
        if (stored == capacity) {
            *more = true;
            break;
        }
        ScanOut fields;
        scanFields(line, "%s;%s;%s;%s;%s", &fields);
        rows[stored++] = {quint16(fields.fields[0].s), quint16(fields.fields[1].s),
                          quint16(fields.fields[2].s), quint16(fields.fields[3].s),
                          quint16(fields.fields[4].s)};
    }
    if (*headerFound && capacity < 1)
        *more = true;
    return stored > 0 ? stored - 1 : 0;
}

// Reads bytes as a report into a table of capacity rows (allocated to size, so ASan sees any
// write past it), then derives what the window draws from it.
ReportReadResult readAndDraw(const QByteArray& bytes, ReportRow* rows, int capacity)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    const ReportReadResult read = readReport(in, rows, capacity);
    require(read.rowCount >= 0 && read.rowCount <= capacity - 1);
    require(read.headerFound || read.rowCount == 0);
    // A refused file shows nothing, and only a file without the header is refused.
    require(read.problem == ReportProblem::None || (!read.headerFound && read.rowCount == 0));
    require((read.problem == ReportProblem::NoHeader) == !read.headerFound);

    // The same rows as the whole file read in memory, a line at a time.
    std::unique_ptr<ReportRow[]> plain(new ReportRow[size_t(capacity)]);
    bool plainHeader = false;
    bool plainMore = false;
    const int plainCount = plainRead(bytes, plain.get(), capacity, &plainHeader, &plainMore);
    require(read.headerFound == plainHeader && read.rowCount == plainCount &&
            read.moreRows == plainMore);
    for (int j = 1; j <= read.rowCount; ++j) {
        const ReportRow& a = rows[j];
        const ReportRow& b = plain[size_t(j)];
        require(a.time == b.time && a.bottomTemp == b.bottomTemp && a.boardTemp == b.boardTemp &&
                a.bottomJob == b.bottomJob && a.boardJob == b.boardJob);
    }

    QVector<SetpointPoint> board;
    QVector<SetpointPoint> bottom;
    collectSetpoints(rows, read.rowCount, &board, &bottom);
    for (const QVector<SetpointPoint>* list : {&board, &bottom}) {
        std::unique_ptr<SetpointSegment[]> segments(new SetpointSegment[kOverlaySteps]);
        const SegmentResult found = findSegments(*list, segments.get(), kOverlaySteps);
        require(found.count >= 0 && found.count <= kOverlaySteps);
        require(found.count <= list->size() / 2);
    }
    require(reportAxisMax(rows, read.rowCount) > 0);
    return read;
}

void readAnyBytes(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    std::unique_ptr<ReportRow[]> rows(new ReportRow[kRows]);
    readAndDraw(bytes, rows.get(), kRows);
    // A small table: the reader must stop at its end and say that rows were left.
    std::unique_ptr<ReportRow[]> few(new ReportRow[3]);
    readAndDraw(bytes, few.get(), 3);
    (void)suggestedReportName(QString::fromLatin1(bytes.left(64)), QDateTime());
}

// Input: step, then 8 bytes per sample (board, bottom, powers, status bits, time word).
void roundTrip(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    auto record = std::make_unique<RecordBuffers>();
    const int step = data[0] % 8;
    record->restartRecording();
    for (size_t p = 1; p + 8 <= size; p += 8) {
        StatusReply s;
        s.boardTemp = quint16(data[p] | data[p + 1] << 8);
        s.bottomTemp = quint16(data[p + 2] | data[p + 3] << 8);
        s.bottomPowerRaw = data[p + 4];
        s.topPowerRaw = data[p + 5];
        s.statusBits = data[p + 6];
        s.timeWord = quint16(data[p + 7] << 1);
        record->append(s);
    }
    for (int k = 0; k < kOverlaySteps; ++k) {
        record->jobBoard[k] = 100 + 10 * k;
        record->jobBottom[k] = k % 3 == 0 ? 0 : 200 + k;
    }

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    require(writeReportTo(out, *record, step, QStringLiteral("Профиль")));

    std::unique_ptr<ReportRow[]> rows(new ReportRow[kRows]);
    const ReportReadResult read = readAndDraw(out.data(), rows.get(), kRows);
    require(read.problem == ReportProblem::None && read.headerFound && !read.moreRows);
    const int a = step < 1 ? 1 : step;
    require(read.rowCount == (record->reportRowCount + a - 1) / a);
    for (int j = 1; j <= read.rowCount; ++j) {
        const int i = 1 + (j - 1) * a;
        const ReportRow& row = rows[j];
        require(row.time == quint16(int(record->timeSec[i])));
        require(row.bottomTemp == quint16(int(record->bottomTemp[i])));
        require(row.boardTemp == quint16(int(record->boardTemp[i])));
        const int s = record->stepIndex[i];
        const bool drawn = record->runFlag[i] != 0 && s >= 0 && s < kOverlaySteps;
        require(row.bottomJob == (drawn ? quint16(record->jobBottom[s]) : 0));
        require(row.boardJob == (drawn ? quint16(record->jobBoard[s]) : 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses: odd reads the rest as a report file, even builds a recording.
    if (size < 1)
        return 0;
    if (data[0] & 1)
        readAnyBytes(data + 1, size - 1);
    else
        roundTrip(data + 1, size - 1);
    return 0;
}
