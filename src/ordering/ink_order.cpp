#include "ordering/ink_order.h"

#include <cstdio>

#include "config/driver_paths.h"
#include "config/private_registry.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "ordering/command_file.h"
#include "ordering/io_url_key.h"
#include "status/ink_catalogue.h"
#include "status/printer_status.h"
#include "status/prn_ink_info_ex.h"

namespace {

constexpr const wchar_t* kOrderLevelNames[] = {regnames::kInkOrderLevel1, regnames::kInkOrderLevel2,
                                               regnames::kInkOrderLevel3,
                                               regnames::kInkOrderLevel4};
// Must match the length of kOrderLevelNames and of the per-slot arrays in InkOrderFacts and
// InkOrderDecision, which are indexed up to it.
constexpr size_t kOrderInks = 4;

std::wstring LastLevelName(size_t slot) {
    wchar_t name[32];
    // Slots count from 0, the registry names from 1.
    std::swprintf(name, 32, regnames::kInkOrderLastFormat, static_cast<int>(slot + 1));
    return name;
}

std::wstring DriverKey(const std::wstring& driverName) {
    return regnames::kDriverKeyPrefix + driverName;
}

bool OpenUserKey(const std::wstring& path, CRegKey* key) {
    // An empty path is refused because an empty subkey stands for HKEY_CURRENT_USER itself, and
    // the values would land there.
    return !path.empty() && key->Open(HKEY_CURRENT_USER, path, false, KEY_READ | KEY_WRITE);
}

// The status's inks, n of them; none when the status carries no ink information.
std::vector<uint8_t> StatusLevels(const PrinterStatusData& data) {
    // The count comes from the status, so it is capped before it serves as a range of the array.
    const size_t n = std::min<size_t>(data.InkLevelCount, PrinterStatusData::kInkSlots);
    return std::vector<uint8_t>(data.Ink.begin(), data.Ink.begin() + n);
}

}  // namespace

CInkOrder::CInkOrder(InkOrderPrinter printer) : m_Printer(std::move(printer)) {
    // Reads m_Printer, since the parameter has already been moved from.
    const std::wstring key = DriverKey(m_Printer.strDriverName) + regnames::kInkOrderSubKey;
    m_strInkTankType = GetPrivateRegString(m_Printer.strPrinterName, m_Printer.strDriverName, key,
                                           regnames::kInkTankType);
    m_bEnable = m_strInkTankType.empty() ? 0 : 1;
    m_strDepExe = GetPrivateRegString(m_Printer.strPrinterName, m_Printer.strDriverName, key,
                                      regnames::kDepExe);
    ReadBorderLines();
}

void CInkOrder::ReadBorderLines() {
    // Restored first, so a missing value yields the defaults and not the lines of an earlier read.
    m_Borders = kDefaultBorderLines;
    CIoUrlKey key(m_Printer.strDriverName);
    const std::wstring text = key.ReadSz(regnames::kBorderLine);
    if (!text.empty()) m_Borders = ParseBorderLines(text);
}

int CInkOrder::InitInkOrderLevel() {
    TraceScope trace(L"CInkOrder::InitInkOrderLevel");
    ReadBorderLines();
    CRegKey key;
    if (!OpenUserKey(m_Printer.strCurrentUserKey, &key)) return 0;
    for (const wchar_t* name : kOrderLevelNames) {
        // Existing values stay: they may hold the border stored after a replacement, which a
        // window start must not reset.
        if (!key.HasValue(name)) key.WriteDword(name, m_Borders[0]);
    }
    return 1;
}

void CInkOrder::SetDisableState() {
    TraceScope trace(L"CInkOrder::SetDisableState");
    if (!m_bEnable) return;
    CRegKey key;
    if (!OpenUserKey(m_Printer.strCurrentUserKey, &key)) return;
    trace.Write(L"dwValue : %d\n", 0);
    key.WriteDword(regnames::kInkOrderDisable, 0);
}

void CInkOrder::SetAlreadyPurchased(DWORD value) {
    TraceScope trace(L"CInkOrder::SetAlreadyPurchased");
    CRegKey key;
    if (!OpenUserKey(m_Printer.strCurrentUserKey, &key)) return;
    trace.Write(L"dwValue : %d\n", value);
    key.WriteDword(regnames::kQbAlreadyPurchased, value);
}

int CInkOrder::CheckPopupState() const {
    TraceScope trace(L"CInkOrder::CheckPopupState");
    const std::optional<std::wstring> name =
        OrderProgramMutexName(m_Printer.strCurrentUserKey, m_strDepExe);
    if (!name) return 0;
    trace.Write(L"Registry Key Name : %ls\n", m_Printer.strCurrentUserKey.c_str());
    trace.Write(L"Mutex Name : %ls\n", name->c_str());
    // Only the existence of the mutex is tested. Its name holds the last part of the printer's
    // key, so a program open for a printer with another key name does not count.
    UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, name->c_str()));
    return mutex ? 1 : 0;
}

bool CInkOrder::IsOfferEnabled() const {
    CRegKey user;
    if (!OpenUserKey(m_Printer.strCurrentUserKey, &user)) return false;
    // -1 marks a missing per-user value. A stored 0 therefore switches offers off and does not
    // fall through to the driver's setting.
    DWORD value = user.ReadDword(regnames::kIoEnablePopup, static_cast<DWORD>(-1));
    if (value == static_cast<DWORD>(-1)) {
        CIoUrlKey machine(m_Printer.strDriverName);
        value = machine.ReadDword(regnames::kEnablePopup, 0);
    }
    return value == 1;
}

std::wstring CInkOrder::SmartModulePath() const {
    return GetPrivateRegString(m_Printer.strPrinterName, m_Printer.strDriverName,
                               DriverKey(m_Printer.strDriverName), regnames::kSmrtBrusal);
}

bool CInkOrder::IsSmartInstalled(TraceScope& trace) const {
    const std::wstring smart = SmartModulePath();
    trace.Write(L"dll name = %ls\n", smart.c_str());
    return !smart.empty() && PathIsExistingFile(smart);
}

int CInkOrder::CallInkOrder(const CPrinterStatus& status, uint32_t notifyLevel) {
    TraceScope trace(L"CInkOrder::CallInkOrder");
    if (!m_bEnable) return 0;
    if (IsSmartInstalled(trace)) return CallSmrtInkOrder(status, notifyLevel);
    return StartOrder(status, notifyLevel, false, trace);
}

int CInkOrder::CallSmrtInkOrder(const CPrinterStatus& status, uint32_t notifyLevel) {
    TraceScope trace(L"CInkOrder::CallSmrtInkOrder");
    return StartOrder(status, notifyLevel, true, trace);
}

int CInkOrder::CallRequestedOrder(const std::vector<OrderInk>& inks, RequestedKind kind) {
    TraceScope trace(L"CInkOrder::CallRequestedOrder");
    trace.Write(L"inks = %u, kind = %d\n", static_cast<unsigned>(inks.size()),
                static_cast<int>(kind));
    if (!m_bEnable) {
        trace.Write(L"ordering is not installed\n");
        return 0;
    }
    if (CheckPopupState() == 1) {
        trace.Write(L"ordering program already runs\n");
        return 0;
    }
    // The smart kind needs its module: without it the ordering program gets the plain text.
    const bool smart = kind == RequestedKind::Smart && IsSmartInstalled(trace);
    return StartOrderInks(inks, inks.empty(), {}, smart, trace);
}

std::vector<OrderInk> OrderInksOfStatus(const CPrinterStatus& status) {
    const PrinterStatusData& data = status.StatusData();
    const size_t count = std::min<size_t>(data.InkLevelCount, kOrderInks);
    uint8_t states[kOrderInks] = {};
    status.GetInkInfo(CPrinterStatus::kInkState, states);
    std::vector<OrderInk> inks;
    for (size_t i = 0; i < count; ++i) {
        OrderInk ink;
        ink.byLevel = data.Ink[i];
        ink.wColorCode = data.InkCode[i];
        ink.nInkNumber = GetColorRankByCode(data.InkCode[i]);
        ink.byState = states[i];
        inks.push_back(std::move(ink));
    }
    return inks;
}

int CInkOrder::StartOrder(const CPrinterStatus& status, uint32_t notifyLevel, bool smart,
                          TraceScope& trace) {
    return StartOrderInks(OrderInksOfStatus(status), status.StatusData().InkLevelCount == 0,
                          NotifyCode(m_Borders, notifyLevel), smart, trace);
}

int CInkOrder::StartOrderInks(std::vector<OrderInk> inks, bool noInkInfo,
                              const std::wstring& notifyCode, bool smart, TraceScope& trace) {
    if (!m_bEnable || m_strDepExe.empty()) return 0;
    OrderCommand cmd;
    cmd.bSmart = smart;
    cmd.strNotifyCode = notifyCode;
    cmd.strPrinter = m_Printer.strPrinterName;
    cmd.strDriver = m_Printer.strDriverName;
    cmd.strModel = m_Printer.strModelID;
    cmd.strPort = m_Printer.strPortName;
    cmd.bNoInkInfo = noInkInfo;
    if (inks.size() > kOrderInks) inks.resize(kOrderInks);
    if (smart) {
        CPrnInkInfoEx names(m_Printer.strPrinterName, {}, m_Printer.hResModule);
        for (size_t i = 0; i < inks.size(); ++i) {
            names.GetBrusCartridgeSx(inks[i].wColorCode, inks[i].byLevel, static_cast<int>(i),
                                     &inks[i].strName, &inks[i].strText);
        }
    }
    cmd.inks = std::move(inks);
    const std::optional<std::wstring> text = BuildOrderCommandText(cmd);
    if (!text) {
        trace.Write(L"command text refused: a value holds a quote or a line break\n");
        return 0;
    }
    return StartWithCommandFile(m_strDepExe, *text, trace);
}

int CInkOrder::PopupInkOrder(const CPrinterStatus& status) {
    TraceScope trace(L"CInkOrder::PopupInkOrder");
    InkOrderFacts facts;
    facts.bOfferEnabled = IsOfferEnabled();
    // Leaves before any remembered level is rewritten, so an ink replaced while offers are off can
    // still be noticed later.
    if (!facts.bOfferEnabled) {
        trace.Write(L"EnablePopup is 0\n");
        return 0;
    }
    facts.bOrderingEnabled = m_bEnable != 0;
    facts.levels = StatusLevels(status.StatusData());
    facts.borders = m_Borders;

    CRegKey key;
    const bool keyOpen = OpenUserKey(m_Printer.strCurrentUserKey, &key);
    for (size_t i = 0; i < kOrderInks; ++i) {
        // The default of 100 is a level no percentage can exceed, so a first run without
        // remembered levels does not look like a replacement.
        facts.lastLevels[i] = key.ReadDword(LastLevelName(i).c_str(), 100);
        // A missing level stays empty. Read as 0 it would become the lowest border and hold back
        // every offer except the one for an ink at 0.
        if (key.HasValue(kOrderLevelNames[i])) {
            facts.orderLevels[i] = key.ReadDword(kOrderLevelNames[i], 0);
        }
    }
    if (m_bEnable) {
        facts.bAlreadyPurchased = key.ReadDword(regnames::kQbAlreadyPurchased, 0) == 1;
        facts.bOrderDisabled = key.ReadDword(regnames::kInkOrderDisable, 0) == 1;
    }
    facts.bProgramRunning = CheckPopupState() == 1;

    InkOrderDecision d = DecideInkOrder(facts);
    // The first decision serves to detect the replacement. The border lines are then read again
    // and the decision repeated, so that the new border and the notify level follow the current
    // lines; the remembered levels are unchanged, so the second run finds the same replacement.
    if (d.bReplaced && m_bEnable) {
        ReadBorderLines();
        facts.borders = m_Borders;
        d = DecideInkOrder(facts);
        trace.Write(L"ink replaced, InkOrderLevel = %u\n", d.dwNewBorder);
        // With borders 20, 10, 5, 0 and the lowest ink at 8, all four values become 5, and the
        // next offer is due below 5.
        for (const wchar_t* name : kOrderLevelNames) key.WriteDword(name, d.dwNewBorder);
        // The decision above was made with the old mark; the cleared one counts from the next
        // status on.
        SetAlreadyPurchased(0);
        if (keyOpen) key.WriteDword(regnames::kQbInkReplaced, 1);
    }
    trace.Write(L"lowest = %u, border = %u, due = %d, offer = %d, notify = %u\n", d.dwLowest,
                d.dwCurrentBorder, d.bDue ? 1 : 0, d.bOffer ? 1 : 0, d.dwNotifyLevel);
    int started = 0;
    if (d.bOffer) started = CallInkOrder(status, d.dwNotifyLevel);
    // Written last, because the decision needs the old levels to compare with, and written whether
    // or not the program started.
    for (size_t i = 0; i < kOrderInks; ++i) {
        if (d.newLastLevels[i]) key.WriteDword(LastLevelName(i).c_str(), *d.newLastLevels[i]);
    }
    return started;
}
