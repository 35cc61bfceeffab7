/*
 * Turns plain values into the meter's decisions, with no system calls and no state kept between
 * calls. Transport choice and name stripping both rest on ServerPart, so they agree on what counts
 * as a server name. A printer that fails a test in ChooseProgressTransport gets the default
 * choice, Local with an empty server.
 */
#include "window/progress_rules.h"

#include <cwctype>

uint32_t SelectWaitReason(uint32_t dwWaitReason) {
    if (dwWaitReason == 0) return 0;
    // Pairs tried in order; the first set bit wins.
    static constexpr uint32_t kOrder[] = {0x1,  0x4000, 0x8000, 0x40,  0x80, 0x100, 0x20,  0x20000,
                                          0x10, 0x200,  0x8,    0x400, 0x2,  0x4,   0x2000};
    for (uint32_t bit : kOrder) {
        if (dwWaitReason & bit) return bit;
    }
    // No listed bit is set, so the lowest set bit is taken: 0x11800 gives 0x800.
    return dwWaitReason & (~dwWaitReason + 1);
}

size_t RemoteSetJobInfoSize(uint32_t dwKind) {
    if (dwKind == 103) return 8;
    if (dwKind == 104 || (dwKind >= 200 && dwKind <= 203)) return 4;
    return 0;
}

namespace {

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    }
    return true;
}

// Server part of "\\server\name"; empty when the name has no such form.
std::wstring ServerPart(const std::wstring& printer) {
    if (printer.size() < 4 || printer[0] != L'\\' || printer[1] != L'\\') return {};
    size_t end = printer.find(L'\\', 2);
    // Rejects a missing separator, an empty server and an empty name after the separator.
    if (end == std::wstring::npos || end == 2 || end + 1 >= printer.size()) return {};
    return printer.substr(2, end - 2);
}

}  // namespace

std::wstring StripServerName(const std::wstring& printer) {
    std::wstring server = ServerPart(printer);
    // The 3 covers both leading backslashes and the separator: "\\srv\prn" is cut at index 6,
    // leaving "prn".
    return server.empty() ? printer : printer.substr(server.size() + 3);
}

ProgressTransportChoice ChooseProgressTransport(const ProgressTransportInputs& in) {
    ProgressTransportChoice choice;
    std::wstring server = ServerPart(in.strPrinter);
    if (!in.bPlatformNT || server.empty()) return choice;
    if (in.strDataType.find(L"EMF") == std::wstring::npos) return choice;
    // From version 6 on, the setting must be both found and non-zero; older systems pass without
    // it.
    bool despool = in.dwMajorVersion < 6 || (in.bDespoolSettingFound && in.dwDespoolSetting != 0);
    if (!despool) return choice;
    choice.kind = EqualNoCase(server, in.strComputer) ? ProgressTransport::LocalRpc
                                                      : ProgressTransport::NamedPipe;
    choice.strServer = server;
    return choice;
}
