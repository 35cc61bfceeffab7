/*
 * Sends a command on an open channel and collects the printer's answer in two library calls, the
 * first for the size and the second for the bytes. CommonQXSend reads the answer through the
 * virtual GetPrinterReply, so a derived class can unwrap it its own way from the same send path.
 */
#include "comm/qx_api_ex.h"

#include "comm/printer_commands.h"
#include "comm/sized_read.h"
#include "config/trace_scope.h"

CQxApiEx::CQxApiEx(int nameType, const wchar_t* name, uint32_t channel, uint16_t modeMask)
    : CQxApiChannel(nameType, name, channel, modeMask) {}

CQxApiEx::~CQxApiEx() {
    // The base destructor does not close the handle, and it can only be closed while the base
    // still holds the library.
    CloseChannel();
}

int CQxApiEx::CommonQXSend(const uint8_t* bytes, int length, std::vector<uint8_t>* reply) {
    TraceScope trace(L"CQxApiEx::CommonQXSend");
    if (reply != nullptr) reply->clear();
    if (!IsChannelOpen()) return kQxNoChannel;
    if (bytes == nullptr || length < 0) return -1;
    try {
        // Kept before the send, as GetPrinterReply may need the request to match its answer.
        m_LastSent.assign(bytes, bytes + length);
    } catch (...) {
        return -4;
    }
    trace.Write(L"QXSend : before\n");
    const int result = QXSend(ChannelHandle(), bytes, length);
    trace.Write(L"QXSend : after\n");
    trace.Write(L"Result : %d\n", result);
    if (result < 0) return result;
    std::vector<uint8_t> scratch;
    return GetPrinterReply(reply != nullptr ? reply : &scratch);
}

int CQxApiEx::ReceiveSized(uint32_t timeoutMs, std::vector<uint8_t>* reply,
                           const wchar_t* firstTrace, const wchar_t* secondTrace) {
    TraceScope trace(L"CQxApiEx::ReceiveSized");
    reply->clear();
    int size = 0;
    int result = QXReceive(ChannelHandle(), nullptr, &size, timeoutMs);
    if (firstTrace != nullptr) trace.Write(firstTrace, result, size);
    // Silence is no error: both calls turn a time-out into 0, and each may wait the full
    // timeoutMs.
    if (result == kQxTimeout) return 0;
    if (result < 0 && result != kQxSizeNeeded) return result;
    if (size < 0) size = 0;
    std::vector<uint8_t> buffer;
    const SizedRead read = ReadSized(
        size,
        [&](uint8_t* data, int* got) { return QXReceive(ChannelHandle(), data, got, timeoutMs); },
        &buffer);
    if (!read.allocated) return -4;
    result = read.result;
    if (secondTrace != nullptr) trace.Write(secondTrace, result, read.reported);
    if (result == kQxTimeout) return 0;
    if (result < 0) return result;
    // A written-back size outside the buffer is no size: nothing is taken as arrived.
    if (read.reported <= 0 || read.reported > size) buffer.clear();
    *reply = std::move(buffer);
    // A fetch of 100 bytes reported as 120 has cleared the buffer, so this gives 0, as for a
    // time-out.
    return static_cast<int>(reply->size());
}

int CQxApiEx::GetPrinterReply(std::vector<uint8_t>* reply) {
    if (reply == nullptr) return -1;
    return ReceiveSized(kQxReplyTimeoutMs, reply, nullptr, L"iResult = %d, iSize = %d\n");
}

int CQxApiEx::GetCsicReplacementReset(std::vector<uint8_t>* reply) {
    return CommonQXSend(kResetCommand, sizeof(kResetCommand), reply);
}
