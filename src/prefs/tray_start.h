// Starting the tray program and registering it to start at logon, one Run value per printer.
#pragma once

#include <string>

// 1 when the tray program was started. Options through a command file, or on the command line
// when no command file can be written; /R when trayEnabled is 0.
int StartTrayIconExe(int trayEnabled, const std::wstring& printer, const std::wstring& driver,
                     const std::wstring& port, const std::wstring& model);

// Registers (reg 1) or removes (any other value) the printer's Run value. The command file
// named by an earlier value is deleted first when it is one of ours. Returns 1.
int RegStartupEntry(int reg, const std::wstring& printer, const std::wstring& driver,
                    const std::wstring& port, const std::wstring& model);
// The installer's registration: tray program from "K_VICN" without fallback and a command file
// with length-prefixed options. Returns 1 when the value was written.
int RegStartupEntry(const std::wstring& printer, const std::wstring& driver,
                    const std::wstring& port, const std::wstring& model);

// The installer's start of the tray program; 1 when it was started.
int ExecuteIcon(const std::wstring& printer, const std::wstring& driver, const std::wstring& model,
                int trayEnabledValue, int install);

// The tray program from "K_VICN", no fallback; empty when missing.
std::wstring GetIconPath(const std::wstring& driver, const std::wstring& printer);

// True when this process runs under 32-bit emulation on a 64-bit system.
bool IsWow64();

// Waits (up to about three seconds) for the machine key of the driver's ordering service.
void CheckInkOrderReg(const std::wstring& driver);
