#include "ordering_test_env.h"

#include <gtest/gtest.h>

#include "config/current_user_key.h"
#include "config/reg_key.h"
#include "config/win_handles.h"
#include "support/test_support.h"

OrderingTestEnv::OrderingTestEnv(const std::wstring& driverName)
    : m_strDriver(driverName), m_Printer(L"KV Order", driverName) {
    if (!m_Printer.Added()) {
        ADD_FAILURE() << "sample printer not added";
        return;
    }
    const CurrentUserKeyResult key =
        ResolveCurrentUserKey(m_Printer.Name(), kSamplePort, kSampleModel, m_strDriver);
    m_strUserKey = key.strKeyPath;
    if (m_strUserKey.empty()) {
        ADD_FAILURE() << "no per-user key";
        return;
    }
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    m_strLog =
        std::wstring(temp) + L"kvstandin-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    // Process ids are reused, so a log of an earlier run could carry the same name and spoil the
    // entry counts.
    DeleteFileW(m_strLog.c_str());
    SetEnvironmentVariableW(L"KV_STANDIN_LOG", m_strLog.c_str());
    SetEnvironmentVariableW(L"KV_STANDIN_HOLD_MS", L"0");
    SetUserValue(L"IoEnablePopup", 1);
    m_bReady = true;
}

OrderingTestEnv::~OrderingTestEnv() {
    SetEnvironmentVariableW(L"KV_STANDIN_LOG", nullptr);
    // With an empty path the tree deletion would be aimed at HKEY_CURRENT_USER itself.
    if (!m_strUserKey.empty()) RegDeleteTreeW(HKEY_CURRENT_USER, m_strUserKey.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, m_strUserKey.c_str());
    DeleteFileW(m_strLog.c_str());
}

InkOrderPrinter OrderingTestEnv::OrderPrinter() const {
    InkOrderPrinter p;
    p.strPrinterName = m_Printer.Name();
    p.strDriverName = m_strDriver;
    p.strPortName = kSamplePort;
    p.strModelID = kSampleModel;
    p.strCurrentUserKey = m_strUserKey;
    return p;
}

std::string OrderingTestEnv::Log() const {
    return ReadFileBytes(m_strLog);
}

// Counts the closing marks, so an entry still being written does not count yet.
size_t OrderingTestEnv::CountEntries(const std::string& log) {
    size_t count = 0;
    for (size_t at = 0; (at = log.find("[end]", at)) != std::string::npos; ++at) ++count;
    return count;
}

// On a timeout the log is returned as it stands, so the caller's own checks have to notice missing
// entries.
std::string OrderingTestEnv::WaitForEntries(size_t count, DWORD timeoutMs) const {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    std::string log = Log();
    while (CountEntries(log) < count && GetTickCount64() < end) {
        Sleep(20);
        log = Log();
    }
    return log;
}

// A missing value or key reads as -1 (0xFFFFFFFF), which keeps "never written" apart from a stored
// 0.
DWORD OrderingTestEnv::UserValue(const wchar_t* name) const {
    CRegKey key;
    key.Open(HKEY_CURRENT_USER, m_strUserKey, false);
    return key.ReadDword(name, static_cast<DWORD>(-1));
}

void OrderingTestEnv::SetUserValue(const wchar_t* name, DWORD value) const {
    CRegKey key;
    if (key.Open(HKEY_CURRENT_USER, m_strUserKey, false, KEY_ALL_ACCESS))
        key.WriteDword(name, value);
}

// Both counts take the full size of the list, but four levels at most are filled in. An empty list
// gives a status without inks.
CPrinterStatus StatusWithLevels(const std::vector<uint8_t>& levels) {
    PrinterStatusData d;
    static constexpr uint16_t kCodes[] = {3, 5, 4, 1};
    d.InkLevelCount = static_cast<uint8_t>(levels.size());
    d.InkCodeCount = static_cast<uint8_t>(levels.size());
    for (size_t i = 0; i < levels.size() && i < 4; ++i) {
        d.Ink[i] = levels[i];
        d.InkCode[i] = kCodes[i];
    }
    StatusClassInfo info;
    info.pStatusBuff = &d;
    return CPrinterStatus(&info);
}

// Returns without a sign when the time runs out. The handle opened here keeps the mutex alive
// during the sleep, so it has to be closed on each round for the name to disappear.
void WaitForMutexGone(const std::wstring& name, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < end) {
        UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()));
        if (!mutex) return;
        Sleep(20);
    }
}
