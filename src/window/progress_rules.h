// Decisions of the progress meter that depend on values only: which wait reason the window is
// shown first, how much data the remote transport sends, and which transport serves a printer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Picks one reason of a non-zero wait word by the window's priority; 0 for a 0 word.
uint32_t SelectWaitReason(uint32_t dwWaitReason);

// Bytes sent with a remote KVMA_SetJobInfo of this kind; 0 means the placeholder text goes.
size_t RemoteSetJobInfoSize(uint32_t dwKind);

// The placeholder the remote transport sends where a call carries no data.
inline constexpr char kKvmaDummyData[] = "KVMA_DUMMY_DATA";
inline constexpr size_t kKvmaDummyDataSize = sizeof(kKvmaDummyData) - 1;  // 15 bytes

struct ProgressTransportInputs {
    bool bPlatformNT = true;
    std::wstring strPrinter;   // as the window knows it, "\\server\name" for a shared one
    std::wstring strDataType;  // data type of the start job on that printer
    uint32_t dwMajorVersion = 6;
    bool bDespoolSettingFound = false;
    uint32_t dwDespoolSetting = 0;  // "EMFDespoolingSetting"
    std::wstring strComputer;       // this computer's name
};

enum class ProgressTransport { Local, LocalRpc, NamedPipe };

struct ProgressTransportChoice {
    ProgressTransport kind = ProgressTransport::Local;
    std::wstring strServer;  // server part of the printer name, without backslashes
};

ProgressTransportChoice ChooseProgressTransport(const ProgressTransportInputs& in);

// "\\server\name" -> "name"; other names come back unchanged.
std::wstring StripServerName(const std::wstring& printer);
