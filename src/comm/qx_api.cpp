/*
 * Gives each object a counted reference on the shared CQxApiBase binding and forwards channel
 * calls to the library. The constructor takes the reference and initialises the binding if needed;
 * the destructor gives it back. Channel calls go straight to the bound entry points under
 * GuardedCall, while the device ID goes through the binding and its cache.
 */
#include "comm/qx_api.h"

#include "comm/guarded_call.h"
#include "config/trace_scope.h"

CQxApi::CQxApi() : m_pBase(&CQxApiBase::Instance()) {
    // Counted before anything else, because Destroy leaves the library loaded only while the count
    // is above zero.
    m_pBase->AddRef();
    if (!m_pBase->IsEnabled()) m_pBase->Initialize();
    if (!m_pBase->IsEnabled()) return;
    const auto& e = m_pBase->Entries();
    m_bEnable = e.pQXInitialize && e.pQXRelease && e.pQXGetDeviceID && e.pQXOpenChannel &&
                        e.pQXCloseChannel && e.pQXSetOption && e.pQXGetOption &&
                        e.pQXReceiveCancel && e.pQXGetStatus && e.pQXReceive && e.pQXSend
                    ? 1
                    : 0;
    if (m_bEnable) m_pEntry = &e;
}

CQxApi::~CQxApi() {
    // Release has to come first: Destroy returns at once while references remain, so only the last
    // handle unloads.
    m_pBase->Release();
    m_pBase->Destroy();
}

std::wstring CQxApi::QXGetDeviceID(int nameType, const std::wstring* name) {
    if (name == nullptr) return {};
    // No m_bEnable test is needed here, as the binding checks its own state and returns an empty
    // string.
    m_strDeviceID = m_pBase->QXGetDeviceID(nameType, name);
    return m_strDeviceID;
}

int CQxApi::QXGetStatus(int handle, void* buffer, int* size) {
    if (!m_bEnable) return kQxNotBound;
    auto get = m_pEntry->pQXGetStatus;
    const int result = GuardedCall([&] { return get(handle, buffer, size); }, kQxFault);
    if (result == kQxFault) {
        TraceScope(L"CQxApi::QXGetStatus").Write(L"Exception Error : QXGetStatus\n");
    }
    return result;
}

int CQxApi::QXCloseChannel(int handle) {
    if (!m_bEnable) return kQxNotBound;
    auto close = m_pEntry->pQXCloseChannel;
    const int result = GuardedCall([&] { return close(handle); }, kQxFault);
    if (result == kQxFault) {
        TraceScope(L"CQxApi::QXCloseChannel").Write(L"Exception Error : QXCloseChannel\n");
    }
    return result;
}

int CQxApi::QXSend(int handle, const void* data, int length) {
    if (!m_bEnable) return kQxNotBound;
    auto send = m_pEntry->pQXSend;
    return GuardedCall([&] { return send(handle, data, length); }, kQxFault);
}

int CQxApi::QXReceive(int handle, void* buffer, int* size, uint32_t timeoutMs) {
    if (!m_bEnable) return kQxNotBound;
    auto receive = m_pEntry->pQXReceive;
    return GuardedCall([&] { return receive(handle, buffer, size, timeoutMs); }, kQxFault);
}

int CQxApi::QXReceiveCancel(int handle) {
    if (!m_bEnable) return kQxNotBound;
    auto cancel = m_pEntry->pQXReceiveCancel;
    return GuardedCall([&] { return cancel(handle); }, kQxFault);
}
