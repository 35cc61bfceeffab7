// The text of a command file: the options a started sibling program reads after /FU. Plain
// C++, so that the formatting can be tested on its own.
#pragma once

#include <optional>
#include <string>

struct CommandFileFields {
    std::wstring strPrinter;  // /P
    std::wstring strD;        // /D
    std::wstring strPort;     // /O
    std::wstring strModel;    // /M
    std::wstring strJ;        // /J
    bool bS = false;
    bool bR = false;  // tray icon not wanted
    bool bE = false;
    bool bU = false;
    bool bC = false;
    std::wstring strKvm;  // /KVM
    bool bI = false;
    std::wstring strHwnd;  // /HWND, the window handle as text
    bool bSpl = false;
    bool bDp = false;
    bool bA = false;
    std::wstring strT;
    std::wstring strL;
    std::wstring strN;
    std::wstring strIc;
    std::wstring strCn;
    bool bAsmrt = false;
    std::wstring strTc;
    bool bPpop = false;
    std::wstring strX;
    std::wstring strPs;
    bool bBsr = false;
    std::wstring strRp;
    bool bTd = false;
};

// Each line is formatted into a buffer of this many characters, its terminating zero included.
inline constexpr size_t kCommandLineBufferChars = 276;

// The lines in their fixed order, each ended by a line feed; empty optional when a line does
// not fit its buffer.
std::optional<std::wstring> FormatCommandFileText(const CommandFileFields& fields);
