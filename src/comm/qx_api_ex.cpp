/*
 * Sends bytes on the open channel and collects the answer in one blocking step. The sent bytes are
 * kept first, then the virtual GetPrinterReply fetches the answer, so a derived class can change
 * how a reply is read without touching the send. The receive asks for the size, then for the data,
 * and reports a time-out as 0, not as an error.
 */
#include "comm/qx_api_ex.h"

#include "comm/printer_commands.h"
#include "config/trace_scope.h"

CQxApiEx::CQxApiEx(int nameType, const wchar_t* name, uint32_t channel, uint16_t modeMask)
    : CQxApiChannel(nameType, name, channel, modeMask) {}

CQxApiEx::~CQxApiEx() {
    CloseChannel();
}

int CQxApiEx::CommonQXSend(const uint8_t* bytes, int length, std::vector<uint8_t>* reply) {
    TraceScope trace(L"CQxApiEx::CommonQXSend");
    if (reply != nullptr) reply->clear();
    if (!IsChannelOpen()) return kQxNoChannel;
    if (bytes == nullptr || length < 0) return -1;
    try {
        // Stored before the send because GetPrinterReply runs inside this call and an override may
        // read LastSent.
        m_LastSent.assign(bytes, bytes + length);
    } catch (...) {
        return -4;
    }
    trace.Write(L"QXSend : before\n");
    const int result = QXSend(ChannelHandle(), bytes, length);
    trace.Write(L"QXSend : after\n");
    trace.Write(L"Result : %d\n", result);
    if (result < 0) return result;
    // The reply is read even when the caller does not want it, and GetPrinterReply refuses null,
    // hence the scratch vector.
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
    if (result == kQxTimeout) return 0;
    if (result < 0 && result != kQxSizeNeeded) return result;
    if (size < 0) size = 0;
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(static_cast<size_t>(size) + 1, 0);
    } catch (...) {
        return -4;
    }
    int got = size;
    result = QXReceive(ChannelHandle(), buffer.data(), &got, timeoutMs);
    if (secondTrace != nullptr) trace.Write(secondTrace, result, got);
    if (result == kQxTimeout) return 0;
    if (result < 0) return result;
    // Never more than the buffer holds, whatever size the library reports.
    const size_t length = got > 0 && got <= size ? static_cast<size_t>(got) : 0;
    // Cuts off the spare zero byte as well: size 100 gives a buffer of 101, got 80 keeps 80 bytes,
    // got 120 keeps none and returns 0.
    buffer.resize(length);
    *reply = std::move(buffer);
    return static_cast<int>(length);
}

int CQxApiEx::GetPrinterReply(std::vector<uint8_t>* reply) {
    if (reply == nullptr) return -1;
    return ReceiveSized(kQxReplyTimeoutMs, reply, nullptr, L"iResult = %d, iSize = %d\n");
}

int CQxApiEx::GetCsicReplacementReset(std::vector<uint8_t>* reply) {
    return CommonQXSend(kResetCommand, sizeof(kResetCommand), reply);
}
