// SPDX-License-Identifier: Apache-2.0
// The printer's answer to each kind of frame.
#include "device/Printer.h"

#include "device/MenuReply.h"

#include <cstdio>
#include <ctime>

namespace emu {

namespace {

// Carries out each kind of frame the printer understands and queues its answer, if it has one. A
// handler gets the frame's value bytes as v, changes m_state, the running action or the change
// mode, and calls Persist when stored state changed. Item settings take two steps: StoreSchemeSet
// puts a new value in m_slots, where OnGet reads it at once, and OnSave later copies the slots
// into m_state. Several handlers index v without testing its size, so the rule that picks a
// handler must guarantee the bytes it reads.
const TBytes kTail = {0x1B, 0x1D, 0x1F};

// Wraps a reply in its fixed opening and tail. A dry time of 05 00 with head 12 09 becomes 1B 1D
// 1E 12 09 05 00 1B 1D 1F.
TBytes Answer(std::initializer_list<uint8_t> head, const TBytes &values)
{
    TBytes out = {0x1B, 0x1D, 0x1E};
    out.insert(out.end(), head.begin(), head.end());
    Append(out, values);
    Append(out, kTail);
    return out;
}

int64_t LocalNow()
{
    const time_t t = time(nullptr);
    struct tm local {};
    localtime_r(&t, &local);
    // The zone offset is added so the result counts local wall-clock seconds: at two hours ahead
    // of UTC it is t + 7200.
    return int64_t(t) + local.tm_gmtoff;
}

} // namespace

void TPrinter::StoreSchemeSet(const TBytes &frame)
{
    for (const auto &[set, id] : m_setToId) {
        TSlot &slot = m_slots[id];
        const size_t count = size_t(slot.parameterCount);
        const size_t valuesAt = set.size();
        // The length must fit exactly, so a set of 5 bytes with 1 value byte and a 3-byte tail
        // matches only a 9-byte frame. A frame with a longer or shorter value is ignored.
        if (frame.size() == valuesAt + count + m_scheme.instructionTail.size() && StartsWith(frame, 0, set)
            && StartsWith(frame, valuesAt + count, m_scheme.instructionTail)) {
            slot.value.assign(frame.begin() + long(valuesAt), frame.begin() + long(valuesAt + count));
        }
    }
}

void TPrinter::OnGet(const TBytes &v)
{
    // Records are gathered apart because the count stands in front of them and is known only after
    // the loop. Ids that are not known get neither a record nor a place in the count.
    TBytes records;
    uint8_t count = 0;
    std::optional<TTime> readyAt;
    for (size_t i = 1; i < v.size(); ++i) {
        const uint8_t id = v[i];
        // Slots are looked up first, so a scheme item that uses id 4E hides the measured height.
        const auto slot = m_slots.find(id);
        if (slot != m_slots.end()) {
            records.push_back(id);
            records.push_back(uint8_t(slot->second.value.size()));
            Append(records, slot->second.value);
        } else if (id == 0x4E) {   // the page height the printer measured
            // A running measurement holds back the whole reply, including the records of other ids
            // asked for in the same frame.
            if (Measuring())
                readyAt = m_measureUntil;
            records.push_back(id);
            records.push_back(2);
            // The low byte goes first: a height of 360 (0168 hex) gives the record 4E 02 68 01.
            AppendLe16(records, m_state.measuredHeight);
        } else {
            continue;
        }
        ++count;
    }
    TBytes reply = m_scheme.returnPrefix;
    reply.push_back(count);
    Append(reply, records);
    Append(reply, m_scheme.instructionTail);
    Reply(reply, readyAt);
}

void TPrinter::OnEnter(const TBytes &) {}

void TPrinter::OnSave(const TBytes &)
{
    for (const auto &[id, slot] : m_slots)
        m_state.values[id] = slot.value;
    Persist();
}

void TPrinter::OnSchemeSet(const TBytes &) {}   // stored by StoreSchemeSet

void TPrinter::OnAlignmentSet(const TBytes &v)
{
    // Two bytes are a print mode and its value. A lone byte is a value without a mode and goes
    // under -1, a key no mode byte can take.
    if (v.size() == 2)
        m_state.alignment[v[0]] = v[1];
    else
        m_state.alignment[-1] = v[0];
    Persist();
}

void TPrinter::OnModelQuery(const TBytes &v)
{
    Reply(BuildModelReply(TBytes(v.begin() + 1, v.end()), m_model, m_options.faults));
}

void TPrinter::OnMenuQuery(const TBytes &)
{
    // With menu-split the block comes on the read after the header.
    bool first = true;
    for (TBytes &chunk : BuildMenuReply(m_menuFile, m_options.faults)) {
        // Chunks after the first ask for a transfer of their own, so the server does not join them
        // to bytes already gathered for a read.
        Reply(std::move(chunk), std::nullopt, !first);
        first = false;
    }
}

void TPrinter::OnClean(const TBytes &)
{
    ++m_state.cleanings;
    Persist();
    StartAction(0x2A, m_options.cleanSeconds, TChange::None);
}

void TPrinter::OnHeadChangeMode(const TBytes &v)
{
    // 00 arms a head change. Any other value disarms it and also stops a head action under way,
    // but leaves a cleaning or box change running.
    m_changeMode = v[0] == 0x00 ? TChange::Head : TChange::None;
    if (v[0] != 0x00 && m_action && m_action->change == TChange::Head)
        m_action.reset();
}

void TPrinter::OnHeadToChangePosition(const TBytes &) { m_changeMode = TChange::Head; }

void TPrinter::OnHeadSerial(const TBytes &v)
{
    // The field is 16 bytes, padded with spaces at the end, so v must hold at least 16. A field of
    // spaces alone gives an empty serial.
    std::string serial(v.begin(), v.begin() + 16);
    while (!serial.empty() && serial.back() == ' ')
        serial.pop_back();
    m_state.headSerial = serial;
    Persist();
}

void TPrinter::OnBoxChange(const TBytes &)
{
    m_changeMode = TChange::Box;
    StartAction(0x2E, m_options.changeSeconds, TChange::Box);
}

void TPrinter::OnChangeFinal(const TBytes &)
{
    // The mode decides which action runs, so it is cleared only afterwards. Without an armed mode
    // the frame counts as a head change.
    if (m_changeMode == TChange::Box)
        StartAction(0x2E, m_options.changeSeconds, TChange::Box);
    else
        StartAction(0x2C, m_options.changeSeconds, TChange::Head);
    m_changeMode = TChange::None;
}

void TPrinter::OnChangeCancel(const TBytes &)
{
    // A cleaning has TChange::None and therefore survives a cancel.
    if (m_action && m_action->change != TChange::None)
        m_action.reset();
    m_changeMode = TChange::None;
}

void TPrinter::OnPrintPattern(const TBytes &) { AddPages(1); }

void TPrinter::OnDryTimeQuery(const TBytes &) { Reply(Answer({0x12, 0x09}, m_state.dryTime)); }

void TPrinter::OnDryTimeSet(const TBytes &v)
{
    m_state.dryTime = v;
    Persist();
}

void TPrinter::OnAdjustMode(const TBytes &) {}   // 00 begins an adjustment, 01 commits it

void TPrinter::OnAlignmentQuery(const TBytes &v)
{
    // The value for the exact mode wins, then the one set without a mode, then the scheme's
    // default.
    uint8_t value = m_alignmentDefault;
    if (auto it = m_state.alignment.find(v[0]); it != m_state.alignment.end())
        value = it->second;
    else if (auto any = m_state.alignment.find(-1); any != m_state.alignment.end())
        value = any->second;
    Reply(Answer({0x12, 0x02, 0x01, v[0]}, {value}));
}

void TPrinter::OnCounterQuery(const TBytes &v)
{
    TBytes value;
    switch (v[0]) {
    case 0x02: AppendLe32(value, m_state.pagesBlackBox); break;
    case 0x05: AppendLe32(value, m_state.pagesTotal); break;
    case 0x10: AppendLe32(value, m_state.pagesRedBox); break;
    case 0x07: value.push_back(uint8_t(m_state.inkBlack)); break;
    case 0x0A: value.push_back(uint8_t(m_state.inkRed)); break;
    default:
        std::fprintf(stderr, "printer-emulator: unanswered counter query %02X\n", v[0]);
        return;
    }
    Reply(Answer({0x12, 0x07, v[0]}, value));
}

void TPrinter::OnVerticalFineQuery(const TBytes &)
{
    Reply(Answer({0x12, 0x16, 0x00}, {m_state.verticalFine}));
}

void TPrinter::OnVerticalCoarseQuery(const TBytes &)
{
    Reply(Answer({0x12, 0x14, 0x00}, m_state.verticalCoarse));
}

void TPrinter::OnVerticalSet(const TBytes &v)
{
    // The length alone tells fine from coarse. The coarse value is kept whole, and ApplyLine
    // restores it only if it has two bytes.
    if (v.size() == 1)
        m_state.verticalFine = v[0];
    else
        m_state.verticalCoarse = v;
    Persist();
}

// The clock reply is read as exactly 10 bytes (the seconds at offsets 5 to
// 8), so it is 10 bytes long: the echo, the four clock bytes and a closing
// 1F. A full three-byte tail would leave two bytes in the printer that the
// next reader would take as the start of its own reply.
void TPrinter::OnClockQuery(const TBytes &)
{
    TBytes reply = {0x1B, 0x1D, 0x1E, 0x12, 0x0E};
    AppendLe32(reply, uint32_t(LocalNow() + m_state.clockOffset));
    reply.push_back(0x1F);
    Reply(reply);
}

void TPrinter::OnClockSet(const TBytes &v)
{
    // Each byte is widened before its shift, since shifting a byte of 80 or more by 24 would
    // overflow a signed int.
    const uint32_t s = uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24;
    // Keeping the difference lets the clock run on: set to 1000 when local time is 900, the offset
    // is 100, and a query 50 seconds later answers 1050.
    m_state.clockOffset = int64_t(s) - LocalNow();
    Persist();
}

// The printer restarts: whatever it was doing ends.
void TPrinter::OnRestart(const TBytes &)
{
    ++m_state.restarts;
    m_action.reset();
    m_measureUntil.reset();
    m_changeMode = TChange::None;
    Persist();
}

// 10 38, a parameter count, then: 05 00 releases the screen lock (00 is the
// only release value the screen lock takes), 04 releases and 03 locks the
// paper compartment. Anything else changes nothing.
void TPrinter::OnLock(const TBytes &v)
{
    const TBytes body(v.begin() + 1, v.end());
    if (body == TBytes{0x05, 0x00})
        m_state.screenLocked = false;
    else if (body == TBytes{0x04})
        m_state.paperLocked = false;
    else if (body == TBytes{0x03})
        m_state.paperLocked = true;
    else
        std::fprintf(stderr, "printer-emulator: lock command %s not understood\n",
                     BytesToHex(body.data(), body.size()).c_str());
    Persist();
}

void TPrinter::OnMeasure(const TBytes &)
{
    // A new measurement replaces the end time of one still running; OnGet uses it to delay the
    // height.
    m_measureUntil = m_now + std::chrono::milliseconds(m_options.measureMs);
}

} // namespace emu
