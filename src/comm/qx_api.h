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
    // The binding's entry points; they stay while this handle holds its reference.
    const CQxApiBase::EntryPoints* m_pEntry = nullptr;
};
