// The operations of the maker's bidirectional communication library (QXAPI), as the library
// and the printer simulator both see them. Plain C++: no platform header.
#pragma once

#include <cstdint>

// Name type of the first argument: how the printer is addressed.
enum QxNameType : int {
    kQxNamePort = 0,     // port name, used when the printer name is empty
    kQxNamePrinter = 1,  // printer name as the spooler knows it
};

// Results the callers rely on. -15 and -99 never come from the library itself.
enum QxResult : int {
    kQxOk = 0,
    kQxSizeNeeded = -4,        // buffer absent or small; the needed size was written back
    kQxTimeout = -10,          // nothing arrived within the receive time-out
    kQxNotBound = -15,         // no library is bound
    kQxNotAvailableNow = -17,  // the status cannot be read at this moment
    kQxFault = -99,            // a fault inside a library call
};

// The largest size a sized read accepts from the library. Status replies, device IDs and
// channel lists are a few hundred bytes; a larger report is taken as a fault of the library.
constexpr int kQxMaxReadSize = 1 << 20;

// One entry of the channel list: 8 bytes.
#pragma pack(push, 1)
struct QxChannelEntry {
    uint32_t dwChannel;
    uint16_t wMode;
    uint16_t wReserved;
};
#pragma pack(pop)
static_assert(sizeof(QxChannelEntry) == 8, "channel entries are 8 bytes");

// Mode bits of a channel entry.
constexpr uint16_t kQxModeStatus = 0x0004;   // the channel can carry status replies
constexpr uint16_t kQxModeNetwork = 0x8000;  // the printer is reached over the network

// Entry points, exported by name. Sized reads use two calls: first without a buffer (expect
// kQxSizeNeeded and the size), then with a zero-filled buffer of size + 1 bytes.
extern "C" {
typedef int (*PFN_QXInitialize)();
typedef int (*PFN_QXRelease)();
typedef int (*PFN_QXGetAvailableChannel)(int nameType, const char* name, void* buffer, int* size);
typedef int (*PFN_QXGetDeviceID)(int nameType, const char* name, char* buffer, int* size);
typedef int (*PFN_QXOpenChannel)(int nameType, const char* name, uint32_t channel);
typedef int (*PFN_QXCloseChannel)(int handle);
typedef int (*PFN_QXGetStatus)(int handle, void* buffer, int* size);
typedef int (*PFN_QXSend)(int handle, const void* data, int length);
typedef int (*PFN_QXReceive)(int handle, void* buffer, int* size, uint32_t timeoutMs);
typedef int (*PFN_QXReceiveCancel)(int handle);
typedef int (*PFN_QXSetOption)(int handle, int option, void* value, int size);
typedef int (*PFN_QXGetOption)(int handle, int option, void* value, int* size);
typedef int (*PFN_QXGetEnvInfo)(void* buffer, int* size);
}
