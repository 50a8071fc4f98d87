/*
 * Plays the station's side of the protocol. handleRequest checks a frame, asks the fault plan for
 * this reply's fault, lets answer() carry out the command on the working and stored profiles,
 * variables and run, and frames the reply in the set dialect. All state sits behind m_mutex:
 * public members take it, while answer() and the Locked helpers expect it held. Stray bytes of a
 * Late fault wait in m_lateBytes for the next non-empty reply, and a written header's check code
 * is verified later, once m_checkDue is set.
 */
#include "stationmodel.h"

#include "stationprotocol.h"

#include <algorithm>
#include <cmath>

namespace
{

// Every header, step and list-entry block carries this many bytes.
constexpr int kEntryPayload = 8;
// Slots run from 1 to this value; setStoredProfiles keeps no more profiles than that.
constexpr quint8 kMaxSlot = 255;
constexpr int kMessageCapacity = 1000;

void putWord(QByteArray& b, int value)
{
    // The value is clamped, then written low byte first: 300 gives 2C 01, -5 gives 00 00, 70000
    // gives FF FF.
    const quint16 v = quint16(qBound(0, value, 0xFFFF));
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

template <size_t N> QByteArray bytes(const std::array<quint8, N>& a)
{
    return QByteArray(reinterpret_cast<const char*>(a.data()), int(N));
}

QString hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' '));
}

// A list that crosses between the server thread and a test is copied whole under the lock.
// Shared, the server would later change it in place after a reference-count check that Qt 5
// loads relaxed, which orders nothing against what the other thread read of it.
template <typename List> List unshared(List list)
{
    list.detach();
    return list;
}

} // namespace

StationModel::StationModel() : m_stored(defaultStationProfiles())
{
    // A station that was just switched on has its first stored profile ready to run.
    m_working = m_stored.first();
    // Slot 0 is the one slot StoreWorking refuses and freeSlot never hands out.
    m_working.slot = 0;
}

int StationModel::replyLength(quint8 cmd)
{
    const StationCommand* c = stationCommand(cmd);
    // The 3 bytes are the command, len and CRC.
    return 3 + (c ? c->replyPayload : 0);
}

QByteArray StationModel::handleRequest(const QByteArray& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Logged before any check, so malformed and lost requests appear too; only the newest
    // kLogCapacity are kept.
    m_log.push_back(request);
    if (int(m_log.size()) > kLogCapacity)
        m_log.pop_front();

    // A non-empty result is the reason; such requests return before the fault plan, so they never
    // use up a counted fault.
    const QByteArray fault = requestFault(request);
    if (!fault.isEmpty()) {
        malformedLocked(request, fault.constData());
        return {};
    }
    const Fault f = m_faults.next();
    // Returning before answer() leaves the model untouched, though the request still counted in
    // the plan.
    if (f == Fault::Lost)
        return {};

    const auto* r = reinterpret_cast<const quint8*>(request.constData());
    // answer() reads fixed offsets for each command, so bytes past len read as zeros rather than
    // past the frame.
    quint8 payload[kMaxRequestPayload] = {};
    std::copy_n(r + 2, r[1], payload);
    QByteArray reply = applyFault(f, answer(r[0], payload));
    // Stray bytes held back from an earlier reply reach the line just ahead of this one.
    if (!reply.isEmpty()) {
        // Held stray bytes wait through silent replies and ride only on a reply that goes out.
        reply.prepend(m_lateBytes);
        m_lateBytes.clear();
    }
    // Set after the prepend, so a Late reply carries earlier stray bytes ahead of it but never its
    // own; two Late replies in a row leave one pair waiting.
    if (f == Fault::Late)
        m_lateBytes = strayBytes();
    return reply;
}

// The caller holds m_mutex and the sink runs under it, so a sink must not call this model's public
// members, which lock it again.
void StationModel::report(const QString& line)
{
    m_messages.append(line);
    if (m_messages.size() > kMessageCapacity)
        m_messages.removeFirst();
    if (m_sink)
        m_sink(line);
}

void StationModel::malformedLocked(const QByteArray& bytes, const char* why)
{
    ++m_malformed;
    report(QStringLiteral("malformed request (%1): %2").arg(QLatin1String(why), hex(bytes)));
}

void StationModel::noteMalformed(const QByteArray& bytes, const char* why)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    malformedLocked(bytes, why);
}

// The due flag is cleared before comparing, so one header write is reported at most once,
// whichever trigger comes first.
void StationModel::checkWorkingCodeLocked()
{
    if (!m_checkDue)
        return;
    m_checkDue = false;
    const quint8 expected = m_working.checkCode();
    if (m_working.header[7] == expected)
        return;
    ++m_mismatches;
    report(QStringLiteral("header block check code 0x%1 does not match the blocks held (0x%2): %3")
               .arg(m_working.header[7], 2, 16, QLatin1Char('0'))
               .arg(expected, 2, 16, QLatin1Char('0'))
               .arg(hex(bytes(m_working.header))));
}

QByteArray StationModel::answer(quint8 cmd, const quint8* p)
{
    using namespace StationCmd;
    QByteArray out;
    switch (cmd) {
    case Status:
        out = statusPayload();
        break;
    case Run:
        // A run payload of 1 starts only when idle and 0 stops; other values do nothing. A
        // mismatched header is reported, but the run still starts with the blocks held.
        if (p[0] == 1 && !m_run.running()) {
            checkWorkingCodeLocked();
            m_run.start(m_working.decodedSteps());
        } else if (p[0] == 0) {
            m_run.stop();
        }
        break;
    case ReadVariable:
        // Variable number and value arrive low byte first.
        putWord(out, variableLocked(quint16(p[0] | p[1] << 8)));
        break;
    case WriteVariable:
        writeVariable(quint16(p[0] | p[1] << 8), quint16(p[2] | p[3] << 8));
        break;
    case ReadWorkingBlock:
        checkWorkingCodeLocked();
        // Block 0 is the header, 1 to kStationMaxSteps are steps, and higher numbers read as
        // zeros.
        if (p[0] == 0)
            out = bytes(m_working.header);
        else if (p[0] <= kStationMaxSteps)
            out = bytes(m_working.steps[p[0] - 1]);
        else
            out = QByteArray(kEntryPayload, '\0');
        break;
    case SelectStored: {
        // An unknown slot leaves the working profile as it was, yet the reply still carries its
        // header; a loaded stored profile needs no check.
        const int i = findSlot(p[0]);
        if (i >= 0) {
            m_working = m_stored[i];
            m_checkDue = false;
        }
        out = bytes(m_working.header);
        break;
    }
    case ReadListEntry: {
        out = QByteArray(kEntryPayload, '\0');
        // List entries are numbered from 1: header bytes 0 to 6 (count and name), with the slot
        // number where the check code would be.
        const int i = p[0] - 1;
        if (i >= 0 && i < m_stored.size()) {
            const StationProfile& sp = m_stored[i];
            std::copy_n(sp.header.data(), 7, reinterpret_cast<quint8*>(out.data()));
            out[7] = char(sp.slot);
        }
        break;
    }
    case WriteWorkingBlock:
        // A header write restarts the tracking; step k sets bit k, so bit 0 stays unused.
        if (p[0] == 0) {
            std::copy_n(p + 1, kEntryPayload, m_working.header.data());
            m_checkDue = true;
            m_writtenSteps = 0;
        } else if (p[0] <= kStationMaxSteps) {
            std::copy_n(p + 1, kEntryPayload, m_working.steps[p[0] - 1].data());
            m_writtenSteps |= 1u << p[0];
        }
        if (m_checkDue) {
            const int n = qMin(m_working.stepCount(), kStationMaxSteps);
            // Mask of bits 1..n: n = 3 gives (1 << 4) - 1 = 0b1111, minus bit 0 = 0b1110. With n =
            // 0 the mask is empty and the check runs at the header write itself.
            const quint32 all = ((1u << (n + 1)) - 1) & ~1u;
            if ((m_writtenSteps & all) == all)
                checkWorkingCodeLocked();
        }
        break;
    case StoreWorking:
        checkWorkingCodeLocked();
        if (p[0] != 0) {
            StationProfile sp = m_working;
            sp.slot = p[0];
            // Step blocks past the count are zeroed in the stored copy, so it holds only the
            // counted steps whatever was written before.
            for (int k = qMin(sp.stepCount(), kStationMaxSteps); k < kStationMaxSteps; ++k)
                sp.steps[size_t(k)] = {};
            const int i = findSlot(p[0]);
            if (i >= 0)
                m_stored[i] = sp;
            else
                m_stored.append(sp);
            // List state 1 shows in the high byte of variable ListInfo until the program writes it
            // back.
            m_listState = 1;
        }
        break;
    case FreeSlot:
        out.append(char(freeSlot()));
        break;
    case DeleteStored: {
        const int i = findSlot(p[0]);
        if (i >= 0)
            m_stored.remove(i);
        // The list state is set even when the slot was not found.
        m_listState = 1;
        break;
    }
    default:
        break;
    }
    // Spare bytes are capped so the payload stays within kStationMaxReplyPayload: the 12-byte
    // status payload gets none, a 2-byte variable read gets at most 10.
    const int spare = qBound(0, m_dialect.spareBytes, kStationMaxReplyPayload - out.size());
    out.append(QByteArray(spare, char(ReplyDialect::kSpareByte)));
    // With ownCode, command 0x05 is answered as 0x85.
    return stationFrame(m_dialect.ownCode ? quint8(cmd ^ 0x80) : cmd, out);
}

void StationModel::setDialect(const ReplyDialect& dialect)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dialect = dialect;
}

ReplyDialect StationModel::dialect() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dialect;
}

QByteArray StationModel::statusPayload() const
{
    const StationStatus s = statusLocked();
    QByteArray b;
    putWord(b, s.boardTemp);
    putWord(b, s.bottomTemp);
    putWord(b, 0);
    b.append(char(s.bottomPowerRaw));
    b.append(char(s.topPowerRaw));
    b.append(char(s.signalCode));
    b.append(char(s.statusBits));
    putWord(b, s.timeWord);
    return b;
}

StationStatus StationModel::statusLocked() const
{
    StationStatus s;
    s.signalCode = quint8(m_run.signalCode());
    // Temperatures are rounded to whole numbers and clamped to the 16-bit word.
    s.boardTemp = quint16(qBound(0L, std::lround(m_run.boardTemp()), 0xFFFFL));
    s.bottomTemp = quint16(qBound(0L, std::lround(m_run.bottomTemp()), 0xFFFFL));
    s.bottomPowerRaw = quint8(m_run.bottomPower());
    s.topPowerRaw = quint8(m_run.topPower());
    s.statusBits = quint8((m_run.fanOn() ? 0x80 : 0) | (m_run.stepTimerCounting() ? 0x40 : 0) |
                          (m_run.currentStep() & 0x0F));
    // Half-second units: 7300 ms gives 14.
    s.timeWord = quint16(m_run.runTimeMs() / 500);

    // Overrides replace the computed fields after the fact and are cut to the field's width, not
    // clamped.
    const StatusOverride& o = m_override;
    if (o.boardTemp)
        s.boardTemp = quint16(*o.boardTemp);
    if (o.bottomTemp)
        s.bottomTemp = quint16(*o.bottomTemp);
    if (o.bottomPower)
        s.bottomPowerRaw = quint8(*o.bottomPower);
    if (o.topPower)
        s.topPowerRaw = quint8(*o.topPower);
    if (o.statusBits)
        s.statusBits = quint8(*o.statusBits);
    if (o.timeWord)
        s.timeWord = quint16(*o.timeWord);
    return s;
}

quint16 StationModel::variableLocked(quint16 number) const
{
    // A pinned value wins even over the variables computed below.
    if (m_pinned.contains(number))
        return m_pinned.value(number);
    switch (number) {
    case StationVariable::ListInfo:
        // Low byte is the stored count, high byte the list state: 4 profiles with state 1 read
        // 0x0104.
        return quint16((m_stored.size() & 0xFF) | (m_listState & 0xFF) << 8);
    case StationVariable::StepLeft:
        // One byte's worth: longer remainders read as 255 until they fit.
        return quint16(qMin(m_run.timeLeftSeconds(), 255));
    default:
        return m_variables.value(number, 0);
    }
}

void StationModel::writeVariable(quint16 number, quint16 value)
{
    // Only the low byte becomes the list state; the count cannot be written, and writes to
    // StepLeft are dropped.
    if (number == StationVariable::ListInfo)
        m_listState = value & 0xFF; // the program writes 0 once it has read the list
    else if (number != StationVariable::StepLeft)
        m_variables.insert(number, value);
}

int StationModel::findSlot(quint8 slot) const
{
    for (int i = 0; i < m_stored.size(); ++i) {
        if (m_stored[i].slot == slot)
            return i;
    }
    return -1;
}

quint8 StationModel::freeSlot() const
{
    // Returns the lowest slot no stored profile uses; the default profiles in slots 1, 2, 4 and 7
    // give 3.
    for (int s = 1; s <= kMaxSlot; ++s) {
        if (findSlot(quint8(s)) < 0)
            return quint8(s);
    }
    return 0; // memory full
}

void StationModel::advance(qint64 ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_run.advance(ms);
}

void StationModel::startRun()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_run.running())
        m_run.start(m_working.decodedSteps());
}

void StationModel::stopRun()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_run.stop();
}

bool StationModel::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_run.running();
}

int StationModel::timeLeftSeconds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_run.timeLeftSeconds();
}

StationStatus StationModel::status() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return statusLocked();
}

void StationModel::setStatusOverride(const StatusOverride& fields)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_override = fields;
}

void StationModel::clearStatusOverride()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_override = {};
}

void StationModel::setTemperatures(double board, double bottom)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_run.setTemperatures(board, bottom);
}

QVector<StationProfile> StationModel::storedProfiles() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return unshared(m_stored);
}

void StationModel::setStoredProfiles(const QVector<StationProfile>& profiles)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // At most kMaxSlot profiles are kept, one for each non-zero slot number.
    m_stored = unshared(profiles.mid(0, kMaxSlot));
}

StationProfile StationModel::workingProfile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_working;
}

void StationModel::setWorkingProfile(const StationProfile& profile)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_working = profile;
    // A profile set whole cancels any check still due from a header write.
    m_checkDue = false;
}

int StationModel::listState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_listState;
}

void StationModel::setListState(int state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listState = state & 0xFF;
}

quint16 StationModel::variable(quint16 number) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return variableLocked(number);
}

void StationModel::setVariable(quint16 number, quint16 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pinned.insert(number, value);
}

void StationModel::releaseVariable(quint16 number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pinned.remove(number);
}

void StationModel::setFault(Fault fault, int replies, int after)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.set(fault, replies, after);
}

void StationModel::setFaultEvery(Fault fault, int n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.setEvery(fault, n);
}

void StationModel::clearFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

QVector<QByteArray> StationModel::requestLog() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The deque is copied out under the lock, oldest request first.
    return QVector<QByteArray>(m_log.begin(), m_log.end());
}

void StationModel::clearRequestLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
}

int StationModel::malformedRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_malformed;
}

int StationModel::checkCodeMismatches() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mismatches;
}

void StationModel::clearCounts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_malformed = 0;
    m_mismatches = 0;
}

QStringList StationModel::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return unshared(m_messages);
}

void StationModel::setMessageSink(std::function<void(const QString&)> sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = std::move(sink);
}
