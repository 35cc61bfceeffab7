// The one process-wide binding to the communication library: file choice, loading, export
// resolution, initialisation, and the cached channel list and device ID.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "comm/qx_api_defs.h"
#include "config/win_handles.h"

class CQxApiBase {
  public:
    static CQxApiBase& Instance();

    // Loads and initialises the library when needed; returns m_bEnable.
    int Initialize();
    // Unloads the library once no CQxApi refers to it any more.
    void Destroy();

    // Channel count (cached after the first success), or -1.
    int QXGetAvailableChannel(int nameType, const std::wstring* name);
    // The device ID (cached per name type and name after the first success); empty on failure.
    std::wstring QXGetDeviceID(int nameType, const std::wstring* name);
    // The channel handle, or -1 when the name does not convert.
    int QXOpenChannel(int nameType, const std::wstring& name, uint32_t channel);

    const QxChannelEntry* ChannelList() const { return m_ChannelList.data(); }
    int ChannelCount() const { return m_nChannelCount; }

    int AddRef() { return ++m_nRefCount; }
    int Release();

    struct EntryPoints {
        PFN_QXInitialize pQXInitialize = nullptr;
        PFN_QXRelease pQXRelease = nullptr;
        PFN_QXGetDeviceID pQXGetDeviceID = nullptr;
        PFN_QXGetAvailableChannel pQXGetAvailableChannel = nullptr;
        PFN_QXOpenChannel pQXOpenChannel = nullptr;
        PFN_QXCloseChannel pQXCloseChannel = nullptr;
        PFN_QXSetOption pQXSetOption = nullptr;
        PFN_QXGetOption pQXGetOption = nullptr;
        PFN_QXReceiveCancel pQXReceiveCancel = nullptr;
        PFN_QXGetStatus pQXGetStatus = nullptr;
        PFN_QXReceive pQXReceive = nullptr;
        PFN_QXSend pQXSend = nullptr;
    };
    const EntryPoints& Entries() const { return m_Entry; }
    bool IsEnabled() const { return m_bEnable != 0; }
    int InitializeResult() const { return m_hQxApi; }
    int DeviceIDResult() const { return m_nDeviceIDResult; }
    HMODULE Module() const { return m_hInst.get(); }

    ~CQxApiBase();

  private:
    CQxApiBase();
    CQxApiBase(const CQxApiBase&) = delete;
    CQxApiBase& operator=(const CQxApiBase&) = delete;

    HMODULE LoadLibraryFile();
    bool ResolveEntryPoints();
    void Unload();

    int m_nChannelCount = -1;
    std::vector<QxChannelEntry> m_ChannelList;
    std::wstring m_strDeviceID;  // of m_nDeviceIDType and m_strDeviceIDName
    int m_nDeviceIDType = -1;
    std::wstring m_strDeviceIDName;
    int m_nDeviceIDResult = 0;
    std::atomic<int> m_nRefCount{0};
    int m_bEnable = 0;
    UniqueModule m_hInst;
    int m_hQxApi = -1;
    EntryPoints m_Entry;
    CriticalSection m_CsQXGetAvailableChannel;
    CriticalSection m_CsQXGetDeviceID;
};
