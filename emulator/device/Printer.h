// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "device/FrameMatcher.h"
#include "device/Paper.h"
#include "device/Options.h"
#include "device/PrinterState.h"
#include "device/SchemeInfo.h"
#include "device/Session.h"
#include "device/TransferLog.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace emu {

// The emulated printer: obeys the frames it receives on any session,
// answers them into that session's reply queue, keeps its settings,
// counters and maintenance state, and reports its port status byte.
class TPrinter
{
public:
    TPrinter(const TOptions &options, const TSchemeInfo &scheme, const TBytes &menuFile,
             const std::string &serial);
    // The sheet under way leaves the printer.
    ~TPrinter();
    TPrinter(const TPrinter &) = delete;
    TPrinter &operator=(const TPrinter &) = delete;

    // Where notes on print data (pages, skipped escapes) go.
    void SetLog(TTransferLog *log) { m_log = log; }

    // Bytes written to the printer on one session.
    void Receive(TSession &session, const uint8_t *data, size_t size, TTime now);
    // The session closed: what is left is print data; a job ends.
    void Close(TSession &session, TTime now);

    uint8_t PortStatus(TTime now);
    std::string DeviceId() const;
    std::string ModelName() const { return m_model; }

    // Ends maintenance actions whose time ran out.
    void Tick(TTime now);
    std::optional<TTime> NextEvent() const;

    static constexpr uint8_t kStatusIdle = 0x18;

private:
    struct TSlot
    {
        int parameterCount = 1;
        TBytes value;
    };
    enum class TChange { None, Head, Box };
    struct TAction
    {
        uint8_t status = 0;
        TChange change = TChange::None;
        TTime until;
        TTime started;
    };

    void BuildRules();
    void AddRule(const TBytes &opening, std::vector<int> lengths,
                 void (TPrinter::*handler)(const TBytes &));
    void AddItems(const TSchemeInfo &scheme);
    void ParseFrames(TSession &session, bool final);
    size_t UnknownFrame(const TBytes &data, size_t pos, bool final);
    void PrintData(TSession &session, const uint8_t *data, size_t size);
    void StoreSchemeSet(const TBytes &frame);
    void Note(const std::string &text);

    void Reply(TBytes bytes, std::optional<TTime> readyAt = std::nullopt, bool ownTransfer = false);
    void Persist();
    void AddPages(uint32_t pages);
    void StartAction(uint8_t status, double seconds, TChange change);
    bool RedInk() const { return m_scheme.printerType == "4"; }
    bool Measuring() const { return m_measureUntil && *m_measureUntil > m_now; }

    // Frame handlers, one per kind of frame.
    void OnGet(const TBytes &v);
    void OnEnter(const TBytes &v);
    void OnSave(const TBytes &v);
    void OnSchemeSet(const TBytes &v);
    void OnAlignmentSet(const TBytes &v);
    void OnModelQuery(const TBytes &v);
    void OnMenuQuery(const TBytes &v);
    void OnClean(const TBytes &v);
    void OnHeadChangeMode(const TBytes &v);
    void OnHeadToChangePosition(const TBytes &v);
    void OnHeadSerial(const TBytes &v);
    void OnBoxChange(const TBytes &v);
    void OnChangeFinal(const TBytes &v);
    void OnChangeCancel(const TBytes &v);
    void OnPrintPattern(const TBytes &v);
    void OnDryTimeQuery(const TBytes &v);
    void OnDryTimeSet(const TBytes &v);
    void OnAdjustMode(const TBytes &v);
    void OnAlignmentQuery(const TBytes &v);
    void OnCounterQuery(const TBytes &v);
    void OnVerticalFineQuery(const TBytes &v);
    void OnVerticalCoarseQuery(const TBytes &v);
    void OnVerticalSet(const TBytes &v);
    void OnClockQuery(const TBytes &v);
    void OnClockSet(const TBytes &v);
    void OnRestart(const TBytes &v);
    void OnLock(const TBytes &v);
    void OnMeasure(const TBytes &v);

    TOptions m_options;
    TSchemeGlobals m_scheme;
    TBytes m_menuFile;
    std::string m_model;
    std::string m_serial;
    TPrinterState m_state;
    std::map<uint8_t, TSlot> m_slots;           // live item values by id
    std::map<TBytes, uint8_t> m_setToId;        // set bytes -> item id
    std::vector<TFrameRule> m_rules;
    TBytes m_alignmentSet;                      // set bytes of the alignment item
    uint8_t m_alignmentDefault = 0;
    std::optional<TAction> m_action;
    TChange m_changeMode = TChange::None;
    bool m_inkBoxMissing = false;               // a change ended without a box seated
    std::optional<uint8_t> m_faultStatus;       // the status-during fault took effect
    std::optional<TTime> m_measureUntil;

    // The session and time of the frame being obeyed.
    TSession *m_session = nullptr;
    TTime m_now;
    int m_replies = 0;   // replies given, for the stall-after fault
    TBytes m_frame;

    TTransferLog *m_log = nullptr;
    TPaper m_paper;
};

} // namespace emu
