// SPDX-License-Identifier: Apache-2.0
#include "device/Printer.h"

#include "device/MenuReply.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace emu {

namespace {

const TBytes kOpen = {0x1B, 0x1D, 0x1E};
const TBytes kTail = {0x1B, 0x1D, 0x1F};
constexpr uint8_t kMeasuredId = 0x4E;
constexpr size_t kMaxUnknownFrame = 512;

TBytes Framed(std::initializer_list<uint8_t> command)
{
    TBytes out = kOpen;
    out.insert(out.end(), command.begin(), command.end());
    return out;
}

// The fault `foreign`: a whole reply to some other command, as a printer
// would leave it behind for a command whose reader gave up: a dry-time
// answer, a clock answer before a dry-time answer, and before a get answer
// a get answer for an item nobody asked for (id FE).
TBytes StaleReply(const TBytes &reply)
{
    const TBytes get = {0x1B, 0x1D, 0x1E, 0x05, 0x03};
    const TBytes dryTime = {0x1B, 0x1D, 0x1E, 0x12, 0x09};
    if (reply.size() >= get.size() && std::equal(get.begin(), get.end(), reply.begin()))
        return {0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0xFE, 0x01, 0x07, 0x1B, 0x1D, 0x1F};
    if (reply.size() >= dryTime.size() && std::equal(dryTime.begin(), dryTime.end(), reply.begin()))
        return {0x1B, 0x1D, 0x1E, 0x12, 0x0E, 0x40, 0x30, 0x20, 0x10, 0x1F};
    return {0x1B, 0x1D, 0x1E, 0x12, 0x09, 0x33, 0x00, 0x1B, 0x1D, 0x1F};
}

// Items of the invoice-type group that every printer of this family has,
// added when the scheme does not name them itself.
struct TBuiltinItem
{
    uint8_t id;
    const char *setInstruction;
    int parameterCount;
    int defaultValue;
};
const TBuiltinItem kInvoiceItems[] = {
    {0x4B, "1B 1D 1E 04 13", 2, 0},   // top of form, 1/60 inch
    {0x4D, "1B 1D 1E 00 1A", 2, 0},   // height of the opened page, 1/60 inch
    {0x0A, "1B 1D 1E 00 0B", 1, 0},   // left margin, 1/10 inch
    {0x0F, "1B 1D 1E 00 10", 1, 7},   // copy mode, 7 = automatic
};

std::string ModelFromPrinterName(const std::string &name)
{
    const std::string brand = "Quillory ";
    if (name.rfind(brand, 0) == 0 && name.size() > brand.size())
        return name.substr(brand.size());
    return name.empty() ? "Emulator" : name;
}

int Dots(double mm)
{
    return int(std::lround(mm / 25.4 * 180));
}

// The emulator's own folder: the one that holds its log, else its state.
std::string OwnFolder(const TOptions &options)
{
    const std::string &file = options.logPath.empty() ? options.statePath : options.logPath;
    if (file.empty())
        return {};
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

bool IsAlignmentItem(const TSchemeItem &item)
{
    return item.icon == "Ink_Adjust" || item.name.rfind("Ink_Adjust", 0) == 0;
}

// Models whose head keeps the alignment in half steps: the value travels
// doubled in set frames and replies.
const char *const kDoubledAlignmentModels[] = {"K3E1", "K2C1"};

uint8_t AlignmentByte(int value, const std::string &modelCode)
{
    for (const char *model : kDoubledAlignmentModels)
        if (modelCode == model)
            value *= 2;
    return uint8_t(value);
}

} // namespace

TPrinter::TPrinter(const TOptions &options, const TSchemeInfo &scheme, const TBytes &menuFile,
                   const std::string &serial)
    : m_options(options), m_scheme(scheme.Globals()), m_menuFile(menuFile), m_serial(serial),
      m_paper(Dots(options.paperWidthMm), Dots(options.paperLengthMm), OwnFolder(options),
              [this](const std::string &text) { Note(text); })
{
    m_model = options.model.empty() ? ModelFromPrinterName(m_scheme.printerName) : options.model;
    if (!options.statePath.empty())
        LoadState(options.statePath, m_state);
    if (options.inkBlack >= 0)
        m_state.inkBlack = options.inkBlack;
    if (options.inkRed >= 0)
        m_state.inkRed = options.inkRed;
    m_state.inkBlack = std::clamp(m_state.inkBlack, 0, 100);
    m_state.inkRed = std::clamp(m_state.inkRed, 0, 100);
    AddItems(scheme);
    BuildRules();
}

TPrinter::~TPrinter()
{
    m_paper.Finish();
}

// Into the log only: standard output may be a pipe nobody reads, and a
// stream of unknown escapes would fill it and stall the printer.
void TPrinter::Note(const std::string &text)
{
    if (m_log)
        m_log->Note(text, TClock::now());
}

void TPrinter::AddItems(const TSchemeInfo &scheme)
{
    auto add = [this](uint8_t id, const TBytes &set, int count, int defaultValue) {
        if (!m_slots.count(id)) {
            TSlot slot{count, EncodeSetValue(defaultValue, count)};
            const auto saved = m_state.values.find(id);
            if (saved != m_state.values.end() && int(saved->second.size()) == count)
                slot.value = saved->second;
            m_slots[id] = slot;
        }
        if (!set.empty())
            m_setToId.emplace(set, id);
    };
    for (const TSchemeItem &item : scheme.Items()) {
        if (IsAlignmentItem(item) && m_alignmentSet.empty() && !item.setInstruction.empty()) {
            m_alignmentSet = item.setInstruction;   // set with a print-mode byte, see OnAlignmentSet
            m_alignmentDefault = AlignmentByte(item.defaultValue, m_scheme.settingCommand);
        }
        if (!item.getInstruction.empty())
            add(item.getInstruction[0], item.setInstruction, item.parameterCount, item.defaultValue);
    }
    for (const TBuiltinItem &item : kInvoiceItems) {
        const TBytes set = HexToBytes(item.setInstruction);
        if (!m_slots.count(item.id) && !m_setToId.count(set))
            add(item.id, set, item.parameterCount, item.defaultValue);
    }
}

void TPrinter::AddRule(const TBytes &opening, std::vector<int> lengths,
                       void (TPrinter::*handler)(const TBytes &))
{
    m_rules.push_back({opening, std::move(lengths), kTail,
                       [this, handler](const TBytes &v) { (this->*handler)(v); }});
}

void TPrinter::BuildRules()
{
    const int counted = TFrameRule::kCounted;
    // A scheme may leave a frame part empty; an empty opening would match
    // nothing at all, so such a frame is simply not understood.
    auto addSchemeRule = [this](TFrameRule rule) {
        if (!rule.opening.empty())
            m_rules.push_back(std::move(rule));
    };
    addSchemeRule({m_scheme.getInstructionClass, {counted}, m_scheme.instructionTail,
                   [this](const TBytes &v) { OnGet(v); }});
    addSchemeRule({m_scheme.enterInstruction, {0}, {}, [this](const TBytes &v) { OnEnter(v); }});
    addSchemeRule({m_scheme.saveInstruction, {0}, {}, [this](const TBytes &v) { OnSave(v); }});

    AddRule(Framed({0x04, 0x0F}), {counted}, &TPrinter::OnModelQuery);
    AddRule(Framed({0x06, 0x03}), {0}, &TPrinter::OnMenuQuery);
    for (uint8_t kind : {0x01, 0x02, 0x06})
        AddRule(Framed({0x10, kind}), {0}, &TPrinter::OnClean);
    AddRule(Framed({0x11, 0x13}), {1}, &TPrinter::OnHeadChangeMode);
    AddRule(Framed({0x10, 0x03}), {0}, &TPrinter::OnHeadToChangePosition);
    AddRule(Framed({0x11, 0x33, 0x04}), {24}, &TPrinter::OnHeadSerial);
    AddRule(Framed({0x10, 0x05}), {0}, &TPrinter::OnBoxChange);
    AddRule(Framed({0x10, 0x07}), {0}, &TPrinter::OnChangeFinal);
    AddRule(Framed({0x10, 0x08}), {0}, &TPrinter::OnChangeCancel);
    AddRule(Framed({0x10, 0x09}), {1}, &TPrinter::OnPrintPattern);        // nozzle check
    AddRule(Framed({0x10, 0x10}), {2}, &TPrinter::OnPrintPattern);        // alignment patterns
    AddRule(Framed({0x10, 0x25, 0x00}), {0}, &TPrinter::OnPrintPattern);  // vertical pattern
    AddRule(Framed({0x12, 0x09}), {0}, &TPrinter::OnDryTimeQuery);
    AddRule(Framed({0x11, 0x1D}), {2}, &TPrinter::OnDryTimeSet);
    AddRule(Framed({0x10, 0x00}), {1}, &TPrinter::OnAdjustMode);
    AddRule(Framed({0x12, 0x02, 0x01}), {1}, &TPrinter::OnAlignmentQuery);
    AddRule(Framed({0x12, 0x07}), {1}, &TPrinter::OnCounterQuery);
    AddRule(Framed({0x12, 0x16, 0x00}), {0}, &TPrinter::OnVerticalFineQuery);
    AddRule(Framed({0x12, 0x14, 0x00}), {0}, &TPrinter::OnVerticalCoarseQuery);
    AddRule(Framed({0x11, 0x31, 0x00}), {1, 2}, &TPrinter::OnVerticalSet);
    AddRule(Framed({0x12, 0x0E}), {0}, &TPrinter::OnClockQuery);
    AddRule(Framed({0x10, 0x1D}), {4}, &TPrinter::OnClockSet);
    AddRule(Framed({0x11, 0x01}), {0}, &TPrinter::OnRestart);
    AddRule(Framed({0x10, 0x38}), {counted}, &TPrinter::OnLock);
    AddRule(Framed({0x00, 0x1B, 0x00, 0x00}), {0}, &TPrinter::OnMeasure);

    if (!m_alignmentSet.empty())
        m_rules.push_back({m_alignmentSet, {1, 2}, m_scheme.instructionTail,
                           [this](const TBytes &v) { OnAlignmentSet(v); }});
    for (const auto &[set, id] : m_setToId) {
        const int count = m_slots[id].parameterCount;
        m_rules.push_back({set, {count}, m_scheme.instructionTail,
                           [this](const TBytes &v) { OnSchemeSet(v); }});
    }
}

void TPrinter::Receive(TSession &session, const uint8_t *data, size_t size, TTime now)
{
    m_session = &session;
    m_now = now;
    Tick(now);
    session.pending.insert(session.pending.end(), data, data + size);
    ParseFrames(session, false);
    m_session = nullptr;
}

void TPrinter::Close(TSession &session, TTime now)
{
    m_session = &session;
    m_now = now;
    ParseFrames(session, true);
    // A job cut off inside a print command leaves nothing half read for
    // the next one (the gadget's one session carries job after job).
    session.print = TPrintStream();
    if (session.jobData) {
        session.jobData = false;
        AddPages(1);
    }
    m_session = nullptr;
}

void TPrinter::ParseFrames(TSession &session, bool final)
{
    TBytes &d = session.pending;
    size_t pos = 0;
    while (pos < d.size()) {
        // The rest of a print command (bit-image data may hold any byte)
        // is print data, whatever it looks like.
        if (const size_t wanted = session.print.Wanted()) {
            const size_t take = std::min(wanted, d.size() - pos);
            PrintData(session, d.data() + pos, take);
            pos += take;
            continue;
        }
        if (d[pos] != 0x1B) {
            const auto next = std::find(d.begin() + long(pos), d.end(), uint8_t(0x1B));
            const size_t end = size_t(next - d.begin());
            PrintData(session, d.data() + pos, end - pos);
            pos = end;
            continue;
        }
        const TFrameRule *rule = nullptr;
        const TMatchResult r = MatchRules(m_rules, d, pos, &rule);
        if (r.match == TMatch::Match) {
            m_frame.assign(d.begin() + long(pos), d.begin() + long(pos + r.length));
            ++session.requests;
            rule->handler(r.values);
            StoreSchemeSet(m_frame);   // a function frame may also be an item's set frame
            pos += r.length;
            continue;
        }
        if (r.match == TMatch::NeedMore && !final)
            break;
        const size_t used = UnknownFrame(d, pos, final);
        if (used == 0)
            break;
        pos += used;
    }
    d.erase(d.begin(), d.begin() + long(pos));
}

// A frame nobody knows is logged and left unanswered; its end is the first
// tail after the opening (there is no known length to go by). A lone 1B
// outside any frame is print data.
size_t TPrinter::UnknownFrame(const TBytes &d, size_t pos, bool final)
{
    const size_t avail = d.size() - pos;
    const bool opening = StartsWith(d, pos, kOpen);
    const bool partial = avail < kOpen.size() && std::equal(d.begin() + long(pos), d.end(), kOpen.begin());
    if (partial && !final)
        return 0;
    if (opening) {
        const size_t limit = std::min(d.size(), pos + kMaxUnknownFrame);
        for (size_t t = pos + kOpen.size(); t + kTail.size() <= limit; ++t) {
            if (StartsWith(d, t, kTail)) {
                const size_t length = t + kTail.size() - pos;
                std::fprintf(stderr, "printer-emulator: unanswered frame %s\n",
                             BytesToHex(d.data() + pos, length).c_str());
                ++m_session->requests;
                return length;
            }
        }
        if (!final && avail < kMaxUnknownFrame)
            return 0;
    }
    PrintData(*m_session, d.data() + pos, 1);
    return 1;
}

void TPrinter::PrintData(TSession &session, const uint8_t *data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (data[i] != 0x0C && data[i] != 0x0D && data[i] != 0x0A)
            session.jobData = true;
    session.print.Take(data, size, m_paper, [this](const std::string &text) { Note(text); });
}

void TPrinter::Reply(TBytes bytes, std::optional<TTime> readyAt, bool ownTransfer)
{
    const TFaults &f = m_options.faults;
    if (f.noReply || !m_session)
        return;
    if (f.stallAfter >= 0 && m_replies++ >= f.stallAfter)
        return;
    if (f.truncate >= 0 && bytes.size() > size_t(f.truncate))
        bytes.resize(size_t(f.truncate));
    if (f.foreign) {
        const TBytes stale = StaleReply(bytes);
        bytes.insert(bytes.begin(), stale.begin(), stale.end());
    }
    if (f.garbage) {
        static const TBytes kJunk = {0x00, 0xA5, 0x5A, 0xFF, 0x13, 0x37};
        bytes.insert(bytes.begin(), kJunk.begin(), kJunk.end());
    }
    TTime ready = m_now + std::chrono::milliseconds(f.delayMs);
    if (readyAt && *readyAt > ready)
        ready = *readyAt;
    m_session->out.push_back({std::move(bytes), ready, ownTransfer});
}

void TPrinter::Persist()
{
    if (!m_options.statePath.empty() && !SaveState(m_options.statePath, m_state))
        std::fprintf(stderr, "printer-emulator: cannot write %s\n", m_options.statePath.c_str());
}

void TPrinter::AddPages(uint32_t pages)
{
    m_state.pagesTotal += pages;
    m_state.pagesBlackBox += pages;
    if (RedInk())
        m_state.pagesRedBox += pages;
    Persist();
}

void TPrinter::StartAction(uint8_t status, double seconds, TChange change)
{
    const auto span = std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(seconds));
    m_action = TAction{status, change, m_now + span, m_now};
}

void TPrinter::Tick(TTime now)
{
    if (!m_action || now < m_action->until)
        return;
    if (m_action->change != TChange::None && m_options.faults.noInkBoxAfterChange)
        m_inkBoxMissing = true;
    if (m_action->change == TChange::Box) {
        m_state.inkBlack = 100;
        m_state.inkRed = 100;
        m_state.pagesBlackBox = 0;
        m_state.pagesRedBox = 0;
        Persist();
    }
    m_action.reset();
}

std::optional<TTime> TPrinter::NextEvent() const
{
    if (m_action)
        return m_action->until;
    return std::nullopt;
}

uint8_t TPrinter::PortStatus(TTime now)
{
    Tick(now);
    if (m_options.faults.busy)
        return 0x1F;
    if (m_options.faults.noInkBox)
        return 0x39;
    const TFaults &faults = m_options.faults;
    if (m_action && faults.statusDuringMs >= 0 &&
        now >= m_action->started + std::chrono::milliseconds(faults.statusDuringMs)) {
        m_faultStatus = uint8_t(faults.statusDuring);
        m_action.reset();   // the printer stopped the action in that state
    }
    if (m_faultStatus)
        return *m_faultStatus;
    if (m_action)
        return m_action->status;
    if (m_inkBoxMissing)
        return 0x39;
    if (m_state.inkBlack <= 0)
        return 0x1A;
    if (RedInk() && m_state.inkRed <= 0)
        return 0x4A;
    return kStatusIdle;
}

std::string TPrinter::DeviceId() const
{
    if (!m_options.deviceId.empty())
        return m_options.deviceId;
    const std::string model = m_options.deviceModel.empty() ? m_model : m_options.deviceModel;
    return "MFG:Quillory;MDL:" + model + ";CMD:ESC/P;CLS:PRINTER;SN:" + m_serial + ";";
}

} // namespace emu
