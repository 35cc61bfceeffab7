/*
 * Carries printer commands through a network print server by wrapping them into SNMP GetRequests
 * and unwrapping the answer. CheckPrintServer sends one wrapped probe on channel 4, and its
 * outcome, held in m_nPrintServerType, decides through UsesSnmp whether later commands are
 * wrapped. Sending goes through CommonQXSend of the base class, which stores the packet and calls
 * the GetPrinterReply override here; the override parses that stored packet again to check the
 * answer against it.
 */
#include "comm/qx_api_ex2.h"

#include <cstring>

#include "comm/device_id_field.h"
#include "comm/printer_commands.h"
#include "comm/snmp_ber_parser.h"
#include "comm/snmp_packet.h"
#include "comm/snmp_settings.h"
#include "config/trace_scope.h"

namespace {

bool IsSnmpRequest(const std::vector<uint8_t>& bytes, SnmpMessage* request) {
    return ParseSnmpMessage(bytes.data(), bytes.size(), request) &&
           request->byPduType == kSnmpGetRequest;
}

void DumpMasked(TraceScope& trace, const uint8_t* data, size_t length, const wchar_t* label) {
    if (!TraceScope::Enabled()) return;
    const std::vector<uint8_t> masked = MaskSnmpCommunity(data, length);
    trace.Dump(masked.data(), static_cast<std::ptrdiff_t>(masked.size()), label);
}

}  // namespace

CQxApiEx2::CQxApiEx2(int nameType, const wchar_t* name, uint32_t channel, uint16_t modeMask)
    : CQxApiEx(nameType, name, channel, modeMask) {}

// The type starts at -1, so nothing counts as SNMP until a probe has got an answer.
bool CQxApiEx2::UsesSnmp() const {
    return IsSelected() && SelectedEntry().dwChannel == kPrintServerChannel &&
           m_nPrintServerType.load() == 1;
}

int CQxApiEx2::MakeSnmpPacket(const uint8_t* bytes, int length, uint8_t* out) {
    TraceScope trace(L"CQxApiEx2::MakeSnmpPacket");
    // The caller's out buffer must hold kSnmpPacketMax bytes, as its size is not passed in. Null
    // bytes are accepted only with length 0.
    if (out == nullptr || length < 0 || (bytes == nullptr && length > 0)) return 0;
    const SnmpSettings settings = ReadSnmpSettings();
    const std::vector<uint8_t> packet = BuildSnmpGetRequest(
        settings.strCommunity, settings.nEnterprise, bytes, static_cast<size_t>(length));
    // The limit applies to the whole packet, community string included, so the longest command
    // that fits is shorter than 256 bytes.
    if (packet.empty() || packet.size() > static_cast<size_t>(kSnmpPacketMax)) {
        trace.Write(L"command does not fit a packet : %d\n", length);
        return 0;
    }
    std::memcpy(out, packet.data(), packet.size());
    trace.Write(L"packet length = %d\n", static_cast<int>(packet.size()));
    DumpMasked(trace, packet.data(), packet.size(), L"Binary_Data:");
    return static_cast<int>(packet.size());
}

int CQxApiEx2::SendWrapped(const uint8_t* bytes, int length, std::vector<uint8_t>* reply) {
    if (reply != nullptr) reply->clear();
    // CommonQXSend checks this too, but here it must come before packing, or a command that does
    // not fit would return -1 instead of -16 on a closed channel.
    if (!IsChannelOpen()) return kQxNoChannel;
    uint8_t packet[kSnmpPacketMax] = {};
    const int size = MakeSnmpPacket(bytes, length, packet);
    if (size <= 0) return -1;
    return CommonQXSend(packet, size, reply);
}

int CQxApiEx2::CheckPrintServer() {
    TraceScope trace(L"CQxApiEx2::CheckPrintServer");
    if (!IsSelected() || SelectedEntry().dwChannel != kPrintServerChannel) return -1;
    const std::wstring id = QXGetDeviceID(NameType(), &Name());
    if (DeviceIdField(id, L"CMD").find(L"D4") == std::wstring_view::npos) return -1;
    std::vector<uint8_t> reply;
    const int result = GetPrinterStatus(&reply);
    // An answered probe gives 1; no reply, a mismatched answer or an error gives 0. The channel
    // must be open beforehand, since the -16 of a closed one would be stored as 0 too.
    m_nPrintServerType = result > 0 ? 1 : 0;
    trace.Write(L"result : Print Server Type = %d\n", m_nPrintServerType.load());
    return m_nPrintServerType.load();
}

int CQxApiEx2::GetPrinterStatus(std::vector<uint8_t>* reply) {
    return SendWrapped(kStatusProbeCommand, sizeof(kStatusProbeCommand), reply);
}

int CQxApiEx2::GetCsicReplacementReset(std::vector<uint8_t>* reply) {
    TraceScope trace(L"CQxApiEx2::GetCsicReplacementReset");
    if (reply != nullptr) reply->clear();
    if (!IsChannelOpen()) return kQxNoChannel;
    if (UsesSnmp()) return GetCsicReplacementResetNetWork(reply);
    if (IsSelected() && SelectedEntry().dwChannel == kCommandChannel)
        return CommonQXSend(kResetCommand, sizeof(kResetCommand), reply);
    return -1;
}

int CQxApiEx2::GetCsicReplacementResetNetWork(std::vector<uint8_t>* reply) {
    return SendWrapped(kResetCommand, sizeof(kResetCommand), reply);
}

int CQxApiEx2::GetPrinterReply(std::vector<uint8_t>* reply) {
    if (reply == nullptr) return -1;
    reply->clear();
    // Only an SNMP request gets an SNMP answer; a command sent directly on channel 4 is
    // answered by the printer itself.
    SnmpMessage request;
    // Decided by the bytes sent, not by UsesSnmp: during the first probe the print server type is
    // still undecided, yet its reply must be read as SNMP.
    if (!IsSelected() || SelectedEntry().dwChannel != kPrintServerChannel ||
        !IsSnmpRequest(LastSent(), &request))
        return CQxApiEx::GetPrinterReply(reply);

    TraceScope trace(L"CQxApiEx2::GetPrinterReply");
    std::vector<uint8_t> packet;
    const int received =
        ReceiveSized(kQxSnmpReplyTimeoutMs, &packet, L"QXReceive(1st) : iResult = %d, iSize = %d\n",
                     L"QXReceive(2nd) : iResult = %d, iSize = %d\n");
    if (received <= 0) return received;
    trace.Write(L"< REAL DATA >\n");
    DumpMasked(trace, packet.data(), packet.size(), L"");

    SnmpMessage answer;
    if (!ParseSnmpMessage(packet.data(), packet.size(), &answer)) {
        trace.Write(L"Packet result error\n");
        return 0;
    }
    if (!SnmpReplyMatches(request, answer)) {
        trace.Write(L"Packet does not answer the request\n");
        return 0;
    }
    // Taken before the error test, so that LastErrorStatus still tells why a matching answer gave
    // 0.
    m_byErrorStatus = answer.byErrorStatus;
    if (answer.byErrorStatus != 0 || answer.byErrorIndex != 0) {
        trace.Write(L"Packet error : error status = %d, error index = %d\n", answer.byErrorStatus,
                    answer.byErrorIndex);
        return 0;
    }
    trace.Write(L"iObjectIDNum : %d\n", answer.nBindingCount);
    if (answer.nBindingCount != 1) return 0;
    trace.Write(L"< OBJECT ID >\n");
    trace.Dump(answer.ObjectId.data(), static_cast<std::ptrdiff_t>(answer.ObjectId.size()), L"");
    trace.Write(L"< VALUE >\n");
    trace.Dump(answer.Value.data(), static_cast<std::ptrdiff_t>(answer.Value.size()), L"");
    trace.Write(L"iObjectValueLen = %d\n", static_cast<int>(answer.Value.size()));
    // The first byte of the value is not handed on: a value of 40 bytes gives a reply of 39, and a
    // value of 1 byte counts as no reply.
    if (answer.Value.size() <= 1) return 0;
    reply->assign(answer.Value.begin() + 1, answer.Value.end());
    return static_cast<int>(reply->size());
}
