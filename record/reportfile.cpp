#include "reportfile.h"

#include "common/scanfields.h"
#include "common/settingskeys.h"
#include "station/profileblock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTextCodec>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

QTextCodec* codec1251()
{
    return QTextCodec::codecForName(Ini::kCodec);
}

// Truncation toward zero, kept inside int so that no value can overflow the conversion.
QByteArray truncated(double value)
{
    const double limit = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return QByteArray("0"); // no whole number stands for it; converting it is undefined
    return QByteArray::number(int(std::clamp(value, -limit, limit)));
}

// The device's lines a block at a time, each handed over in pieces without its '\n', so that a
// line of any length costs no more memory than the block.
class LineStream
{
public:
    explicit LineStream(QIODevice& in) : in(in), block(kBlockBytes, Qt::Uninitialized) {}

    // Gives the next line to piece(const char*, int), in one call or more; false when the
    // device has no line left. ended: the line ended in '\n' rather than at the end of the file.
    template <typename Piece> bool next(Piece&& piece, bool* ended)
    {
        if (!fill())
            return false;
        for (;;) {
            const char* start = block.constData() + pos;
            const auto* lf = static_cast<const char*>(memchr(start, '\n', size_t(end - pos)));
            if (lf != nullptr) {
                piece(start, int(lf - start));
                pos += int(lf - start) + 1;
                *ended = true;
                return true;
            }
            piece(start, end - pos);
            pos = end;
            if (!fill()) {
                *ended = false;
                return true;
            }
        }
    }

    bool atEnd() { return !fill(); }

private:
    static constexpr int kBlockBytes = 64 * 1024;

    bool fill()
    {
        if (pos < end)
            return true;
        const qint64 got = in.read(block.data(), block.size());
        pos = 0;
        end = got > 0 ? int(got) : 0;
        return end > 0;
    }

    QIODevice& in;
    QByteArray block;
    int pos = 0;
    int end = 0;
};

// The start of a line, as much of it as could still be the header: a longer line is none.
class LineHead
{
public:
    explicit LineHead(int room) : bytes(room, Qt::Uninitialized) {}

    void clear()
    {
        used = 0;
        longer = false;
    }

    void add(const char* p, int n)
    {
        if (longer || n == 0)
            return;
        if (n > bytes.size() - used) {
            longer = true;
            return;
        }
        memcpy(bytes.data() + used, p, size_t(n));
        used += n;
    }

    bool is(const QByteArray& text) const
    {
        return !longer && used == text.size() &&
               memcmp(bytes.constData(), text.constData(), size_t(used)) == 0;
    }

private:
    QByteArray bytes;
    int used = 0;
    bool longer = false;
};

// What scanFields can reach of a row of integer fields, in bounded memory, giving the same
// values as the whole line: blanks are skipped before each format character, so a run of them
// reads as one; an integer keeps its low 32 bits and 10^32 is 0 modulo 2^32, so only a run's
// last 32 digits count; five fields and their separators then reach at most 5 * 34 + 4 * 2
// bytes; and a zero byte ends the line.
class RowReach
{
public:
    void add(const char* p, int n)
    {
        for (int k = 0; k < n && !done; ++k) {
            const char c = p[k];
            if (c >= '0' && c <= '9') {
                bytes += c;
                if (++digits == 2 * kRunDigits) {
                    bytes.remove(bytes.size() - digits, kRunDigits);
                    digits = kRunDigits;
                }
                continue;
            }
            endRun();
            if (c == '\0' || bytes.size() >= kReach) {
                done = true;
            } else if (c != ' ' || !bytes.endsWith(' ')) {
                bytes += c;
            }
        }
    }

    QByteArray take()
    {
        endRun();
        return bytes;
    }

private:
    static constexpr int kRunDigits = 32;
    static constexpr int kReach = 256;

    void endRun()
    {
        if (digits > kRunDigits)
            bytes.remove(bytes.size() - digits, digits - kRunDigits);
        digits = 0;
    }

    QByteArray bytes;
    int digits = 0; // length of the run of digits the bytes end in
    bool done = false;
};

} // namespace

QByteArray reportHeaderBytes()
{
    return codec1251()->fromUnicode(QString::fromUtf8(Report::kHeaderLine));
}

QByteArray reportBytes(const RecordBuffers& record, int step, const QString& profileName)
{
    const QByteArray crlf("\r\n");
    QByteArray out;
    out += "Step=" + QByteArray::number(step) + ";Name=" + codec1251()->fromUnicode(profileName) +
           crlf;
    out += reportHeaderBytes() + crlf;

    const int a = std::max(step, 1);
    const int last = std::min(record.reportRowCount, kMaxSample);
    for (int i = 1; i <= last; i += a) {
        const int s = record.stepIndex[i];
        const bool known = s >= 0 && s < kOverlaySteps;
        const double board = known ? record.jobBoard[s] : 0.0;
        const double bottom = known ? record.jobBottom[s] : 0.0;
        const bool running = record.runFlag[i] != 0;

        out += truncated(record.timeSec[i]) + ';';
        out += truncated(record.bottomTemp[i]) + ';';
        out += truncated(record.boardTemp[i]) + ';';
        if (running && bottom > 0)
            out += truncated(bottom);
        out += ';';
        if (running && board > 0)
            out += truncated(board);
        out += ';';
        out += QByteArray::number(record.bottomPower[i]) + ';';
        out += QByteArray::number(record.topPower[i]) + crlf;
    }
    return out;
}

bool writeReportTo(QIODevice& out, const RecordBuffers& record, int step,
                   const QString& profileName)
{
    const QByteArray bytes = reportBytes(record, step, profileName);
    return out.write(bytes) == bytes.size();
}

ReportReadResult readReport(QIODevice& in, ReportRow* rows, int capacity)
{
    ReportReadResult result;
    LineStream lines(in);
    const QByteArray header = reportHeaderBytes();
    const QByteArray headerCr = header + '\r'; // a CR LF line end reads as LF
    LineHead head(headerCr.size());
    while (!result.headerFound) {
        head.clear();
        bool ended = false;
        if (!lines.next([&head](const char* p, int n) { head.add(p, n); }, &ended)) {
            result.problem = ReportProblem::NoHeader;
            return result;
        }
        // The header counts with its line end only, as the writer leaves it.
        result.headerFound = ended && (head.is(header) || head.is(headerCr));
    }
    if (capacity < 1) {
        result.moreRows = true;
        return result;
    }
    rows[0] = ReportRow(); // the header reads 0 and stops at its first letter
    int stored = 1;
    bool ended = false;
    while (stored < capacity) {
        RowReach reach;
        if (!lines.next([&reach](const char* p, int n) { reach.add(p, n); }, &ended))
            break;
        ScanOut fields;
        scanFields(reach.take(), Report::kRowScan, &fields);
        ReportRow& row = rows[stored++];
        row.time = quint16(fields.fields[0].s);
        row.bottomTemp = quint16(fields.fields[1].s);
        row.boardTemp = quint16(fields.fields[2].s);
        row.bottomJob = quint16(fields.fields[3].s);
        row.boardJob = quint16(fields.fields[4].s);
    }
    result.rowCount = stored - 1;
    result.moreRows = stored == capacity && !lines.atEnd();
    return result;
}

void collectSetpoints(const ReportRow* rows, int rowCount, QVector<SetpointPoint>* board,
                      QVector<SetpointPoint>* bottom)
{
    board->clear();
    bottom->clear();
    for (int j = 1; j <= rowCount; ++j) {
        if (rows[j].boardJob != 0)
            board->append({rows[j].time, rows[j].boardJob});
        if (rows[j].bottomJob != 0)
            bottom->append({rows[j].time, rows[j].bottomJob});
    }
}

SegmentResult findSegments(const QVector<SetpointPoint>& list, SetpointSegment* out, int capacity)
{
    SegmentResult result;
    bool inRun = false;
    SetpointSegment current;
    const int m = list.size();
    for (int k = 0; k < m; ++k) {
        const bool sameNext = k + 1 < m && list[k + 1].value == list[k].value;
        if (sameNext && !inRun) {
            current.startTime = list[k].time;
            current.startValue = list[k].value;
            inRun = true;
        }
        // Only an open run can end: a single leading value must not pair with a later start.
        if (!sameNext && inRun) {
            current.endTime = list[k].time;
            current.endValue = list[k].value;
            inRun = false;
            if (result.count == capacity) {
                result.more = true;
                break;
            }
            out[result.count++] = current;
        }
    }
    return result;
}

double reportAxisMax(const ReportRow* rows, int rowCount)
{
    if (rowCount >= 2) {
        const double end = double(rowCount - 1) * rows[2].time;
        if (end > 0)
            return end;
    }
    if (rowCount >= 1 && rows[rowCount].time > 0)
        return rows[rowCount].time;
    return 120.0;
}

QString suggestedReportName(const QString& profileName, const QDateTime& runStart)
{
    const QByteArray six = nameBytes6(profileName);
    QString name =
        codec1251()->toUnicode(six.left(int(qstrnlen(six.constData(), uint(six.size())))));
    for (QChar& c : name) {
        if (c < QChar(0x20) || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Отчет");
    if (runStart.isValid())
        name += runStart.toString(QStringLiteral("_yyyy-MM-dd_HH-mm"));
    return name + QStringLiteral(".csv");
}

QString freeReportPath(const QString& folder, const QString& profileName, const QDateTime& runStart)
{
    const QDir dir(folder);
    const QString name = suggestedReportName(profileName, runStart);
    const QString base = name.left(name.size() - int(qstrlen(".csv")));
    for (int n = 1; n < 1000; ++n) {
        const QString path = dir.filePath(n == 1 ? name : base + QStringLiteral("_%1.csv").arg(n));
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink()) // a dangling link names a file too
            return path;
    }
    return QString();
}
