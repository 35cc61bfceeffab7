// A counted handle on the process-wide binding: the library stays loaded while one exists.
#pragma once

#include <string>

#include "comm/qx_api_base.h"

class CQxApi {
  public:
    CQxApi();
    virtual ~CQxApi();
    CQxApi(const CQxApi&) = delete;
    CQxApi& operator=(const CQxApi&) = delete;

    bool IsEnable() const { return m_bEnable != 0; }

    // Stored in the object and returned; empty when the name is null or nothing was read.
    std::wstring QXGetDeviceID(int nameType, const std::wstring* name);
    // Each returns kQxNotBound without a library and kQxFault when the call faults.
    int QXGetStatus(int handle, void* buffer, int* size);
    int QXCloseChannel(int handle);
    int QXSend(int handle, const void* data, int length);
    int QXReceive(int handle, void* buffer, int* size, uint32_t timeoutMs);
    int QXReceiveCancel(int handle);

  protected:
    CQxApiBase* m_pBase;
    const QxChannelEntry* m_pChannelList = nullptr;
    int m_nChannelCount = -1;
    std::wstring m_strDeviceID;
    int m_bEnable = 0;
    PFN_QXInitialize m_pQXInitialize = nullptr;
    PFN_QXRelease m_pQXRelease = nullptr;
    PFN_QXGetDeviceID m_pQXGetDeviceID = nullptr;
    PFN_QXOpenChannel m_pQXOpenChannel = nullptr;
    PFN_QXCloseChannel m_pQXCloseChannel = nullptr;
    PFN_QXSetOption m_pQXSetOption = nullptr;
    PFN_QXGetOption m_pQXGetOption = nullptr;
    PFN_QXReceiveCancel m_pQXReceiveCancel = nullptr;
    PFN_QXGetStatus m_pQXGetStatus = nullptr;
    PFN_QXReceive m_pQXReceive = nullptr;
    PFN_QXSend m_pQXSend = nullptr;
};
