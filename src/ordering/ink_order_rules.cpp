/*
 * Works out ink order decisions and command texts from values alone. DecideInkOrder finds the
 * lowest percentage, detects a replaced ink, picks the border in force and tells whether to offer
 * and at which notify level; storing and starting are left to the caller. NotifyCode turns that
 * level into the code that BuildOrderCommandText writes among its option lines. The ink monitor
 * has its own text, mutex name and pop-up test. The border functions rely on lines that fall from
 * the first to the last.
 */
#include "ordering/ink_order_rules.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kMaxNameChars = 260;
// Also limits the levels DecideInkOrder compares and remembers, so it must not exceed the
// four-element arrays there.
constexpr size_t kCommandInks = 4;

// Digits after optional blanks; anything else stops the number.
uint32_t ParseNumber(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    // 64 bits leave room for one digit too many, so the check catches an overflow before the value
    // can wrap: 99999999999 gives 4294967295.
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - L'0');
        if (value > UINT32_MAX) return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

std::wstring Format(const wchar_t* format, unsigned value) {
    wchar_t buffer[16];
    std::swprintf(buffer, 16, format, value);
    return buffer;
}

std::wstring_view LastComponent(std::wstring_view path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

BorderLines ParseBorderLines(std::wstring_view text) {
    BorderLines borders = {0, 0, 0, 0};
    for (size_t i = 0; i < borders.size(); ++i) {
        const size_t comma = text.find(L',');
        // Without a further comma this takes the rest of the text. "30,15" becomes 30, 15, 0, 0,
        // and text after a fourth comma is ignored.
        borders[i] = ParseNumber(text.substr(0, comma));
        if (comma == std::wstring_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return borders;
}

uint32_t BorderForLevel(const BorderLines& b, uint32_t lowest) {
    // Tested from the low end, so the first hit is the tightest. With 20, 10, 5, 0 a level of 3
    // gives 0, 8 gives 5, 15 gives 10 and 50 gives 20.
    if (lowest < b[2]) return b[3];
    if (lowest < b[1]) return b[2];
    if (lowest < b[0]) return b[1];
    return b[0];
}

uint32_t NotifyLevelFor(const BorderLines& b, uint32_t lowest) {
    uint32_t level = 0;
    for (size_t i = 0; i < 3; ++i) {
        // The lines fall, so the last match is the smallest one above the level: for 8 it is first
        // 20, then 10, and 5 no longer matches.
        if (b[i] > lowest) level = b[i];
    }
    if (lowest == b[3]) level = b[3];
    return level;
}

std::wstring NotifyCode(const BorderLines& b, uint32_t notifyLevel) {
    static constexpr const wchar_t* kCodes[] = {L"AUTO20", L"AUTO10", L"AUTO05", L"AUTO00"};
    std::wstring code;
    for (size_t i = 0; i < b.size(); ++i) {
        if (notifyLevel == b[i]) code = kCodes[i];
    }
    return code;
}

InkOrderDecision DecideInkOrder(const InkOrderFacts& f) {
    InkOrderDecision d;
    if (!f.bOfferEnabled) return d;

    // Only percentages take part: "NA", "RE" and "CI" say nothing about the amount left, and a
    // status without inks gives no reason to offer ink.
    const size_t remembered = std::min(f.levels.size(), kCommandInks);
    bool anyPercent = false;
    uint32_t lowest = UINT32_MAX;
    // Each ink of the status counts here, even a fifth one; the comparison below stops at the
    // first four.
    for (size_t i = 0; i < f.levels.size(); ++i) {
        if (f.levels[i] > kMaxInkPercent) continue;
        anyPercent = true;
        lowest = std::min<uint32_t>(lowest, f.levels[i]);
    }
    if (!anyPercent) return d;
    d.bRun = true;
    d.dwLowest = lowest;

    for (size_t i = 0; i < remembered; ++i) {
        if (f.levels[i] > kMaxInkPercent) continue;
        // Without ordering the comparison is with 0, so a compared ink above 0 counts as replaced;
        // PopupInkOrder acts on that only when ordering is enabled.
        const uint32_t last = f.bOrderingEnabled ? f.lastLevels[i] : 0;
        if (f.levels[i] > last) {
            d.bReplaced = true;
            break;
        }
    }

    // A copy, so the new border applies to this decision before the caller has stored it.
    std::array<std::optional<uint32_t>, 4> orderLevels = f.orderLevels;
    if (d.bReplaced && f.bOrderingEnabled) {
        d.dwNewBorder = BorderForLevel(f.borders, lowest);
        orderLevels.fill(d.dwNewBorder);
    }
    // With no level stored the border stays at the maximum, and any percentage lies below it.
    d.dwCurrentBorder = UINT32_MAX;
    for (const auto& level : orderLevels) {
        if (level) d.dwCurrentBorder = std::min(d.dwCurrentBorder, *level);
    }

    // Handled apart because 0 is never below a border of 0, and an empty ink would then not be
    // due.
    if (lowest == 0) {
        d.bDue = true;
        d.dwNotifyLevel = 0;
    } else if (lowest < d.dwCurrentBorder) {
        d.bDue = true;
        d.dwNotifyLevel = NotifyLevelFor(f.borders, lowest);
    }
    const bool suppressed =
        (f.bOrderingEnabled && (f.bAlreadyPurchased || f.bOrderDisabled)) || f.bProgramRunning;
    d.bOffer = d.bDue && !suppressed && f.bOrderingEnabled;

    if (f.bOrderingEnabled) {
        for (size_t i = 0; i < remembered; ++i) {
            // A status code leaves its slot unset, so the last real percentage stays stored for
            // the next comparison.
            if (f.levels[i] <= kMaxInkPercent) d.newLastLevels[i] = f.levels[i];
        }
    }
    return d;
}

bool IsUnsafeCommandValue(std::wstring_view value) {
    // An embedded zero would end the text early for a program that reads up to the terminator.
    return value.find_first_of(L"\"\r\n") != std::wstring_view::npos ||
           value.find(L'\0') != std::wstring_view::npos;
}

std::optional<std::wstring> BuildOrderCommandText(const OrderCommand& c) {
    for (const std::wstring* value :
         {&c.strNotifyCode, &c.strPrinter, &c.strDriver, &c.strModel, &c.strPort}) {
        if (IsUnsafeCommandValue(*value)) return std::nullopt;
    }
    const size_t count = std::min(c.inks.size(), kCommandInks);
    std::wstring levels, numbers, codes, texts, states;
    for (size_t i = 0; i < count; ++i) {
        const OrderInk& ink = c.inks[i];
        // Levels are hexadecimal, numbers and codes decimal: a level of 80 is written as 50, an
        // ink number of 8 as 08.
        levels += Format(L"%02X", ink.byLevel);
        numbers += Format(L"%02d", static_cast<unsigned>(std::max(ink.nInkNumber, 0)));
        codes += Format(L"%02d", ink.wColorCode);
        if (c.bSmart) {
            // The bar separates name and text in the list, so a name must not contain one.
            if (IsUnsafeCommandValue(ink.strName) || ink.strName.find(L'|') != std::wstring::npos)
                return std::nullopt;
            std::wstring text = ink.strText;
            // Done before the test, which would refuse line breaks: a CR LF pair ends up as a
            // single @.
            std::replace(text.begin(), text.end(), L'\n', L'@');
            text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
            if (IsUnsafeCommandValue(text)) return std::nullopt;
            if (i > 0) texts += L',';
            texts += ink.strName + L"|" + text;
            states += Format(L"%02x", ink.byState);
        }
    }
    if (c.bSmart && c.bNoInkInfo) states = L"ff";

    std::wstring out = c.bSmart ? L" /ASMRT\n" : L" /A\n";
    out += L" /T \"" + c.strNotifyCode + L"\"\n";
    out += L" /P \"" + c.strPrinter + L"\"\n";
    out += L" /D \"" + c.strDriver + L"\"\n";
    out += L" /M \"" + c.strModel + L"\"\n";
    out += L" /O \"" + c.strPort + L"\"\n";
    out += L"/L \"" + levels + L"\"\n";
    out += L"/N \"" + numbers + L"\"\n";
    out += L"/IC \"" + codes + L"\"\n";
    if (c.bSmart) {
        out += L"/TC \"" + texts + L"\"\n";
        out += L"/CN \"" + states + L"\"\n";
    }
    return out;
}

std::wstring InkNumberText(int ink) {
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%.2d", ink);
    return buffer;
}

std::optional<std::wstring> BuildInkMonitorCommandText(const InkMonitorCommand& c) {
    for (const std::wstring* value :
         {&c.strPrinter, &c.strDriver, &c.strPort, &c.strModel, &c.strKind}) {
        if (IsUnsafeCommandValue(*value)) return std::nullopt;
    }
    std::wstring out = L"/PPOP\n";
    out += L" /p\"" + c.strPrinter + L"\"\n";
    out += L" /d\"" + c.strDriver + L"\"\n";
    out += L" /o\"" + c.strPort + L"\"\n";
    out += L" /m\"" + c.strModel + L"\"\n";
    out += L" /PS \"" + c.strKind + L"\"\n";
    out += L" /X \"" + InkNumberText(c.nInk) + L"\"\n";
    return out;
}

std::wstring InkMonitorMutexName(std::wstring_view printer, int ink) {
    std::wstring name(printer);
    // Windows reserves the backslash in mutex names for prefixes such as Global\. Printer
    // \\srv\prn with ink 3 becomes //srv/prn03.
    std::replace(name.begin(), name.end(), L'\\', L'/');
    return name + InkNumberText(ink);
}

std::optional<std::wstring> OrderProgramMutexName(std::wstring_view userKeyPath,
                                                  std::wstring_view programPath) {
    if (programPath.empty()) return std::nullopt;
    const std::wstring_view key = LastComponent(userKeyPath);
    const std::wstring_view program = LastComponent(programPath);
    if (key.size() > kMaxNameChars || program.size() > kMaxNameChars) return std::nullopt;
    // There is no blank before /M: a key ending in \Office and a program C:\p\order.exe give "/P
    // Office/M order.exe".
    return L"/P " + std::wstring(key) + L"/M " + std::wstring(program);
}

bool InkMonitorPopupAllowed(uint32_t isPopup, uint32_t popup, std::wstring_view kind) {
    // Overrules the kind. Past this test, the stored value holds back only "L" and "E".
    if (isPopup != 0) return false;
    if (kind.empty()) return true;
    if (kind == L"L") return popup == 0;
    if (kind == L"E") return popup <= 1;
    return true;
}
