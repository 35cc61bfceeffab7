/*
 * Keeps one printer's name and picks one channel for it from the list the binding caches, then
 * opens and closes that channel through the library. The order matters: SelectChannel stores the
 * entry, OpenChannel opens what is stored, and while a handle is held no other entry can be
 * chosen. A worker built on such a channel is ended by cancelling its receive until the thread is
 * gone.
 */
#include "comm/qx_api_channel.h"

#include "config/thread_wait.h"
#include "config/trace_scope.h"

namespace {
constexpr DWORD kCancelRepeatMs = 50;
}  // namespace

CQxApiChannel::CQxApiChannel(int nameType, const wchar_t* name, uint32_t channel,
                             uint16_t modeMask) {
    // Unusable arguments leave the object without a name, so OpenChannel later gives 0 or -1. A
    // channel of 0 keeps the name and leaves the choice to a later SelectChannel or
    // SearchStatusChannel.
    if (!IsEnable() || (nameType != 0 && nameType != 1) || name == nullptr) return;
    m_nNameType = nameType;
    m_strName = name;
    m_bHasName = true;
    if (channel != 0) SelectChannel(channel, modeMask);
}

int CQxApiChannel::QXGetAvailableChannel() {
    TraceScope trace(L"CQxApiChannel::QXGetAvailableChannel");
    const int count =
        m_pBase->QXGetAvailableChannel(m_nNameType, m_bHasName ? &m_strName : nullptr);
    if (count <= 0) {
        m_pChannelList = nullptr;
        m_nChannelCount = -1;
        return count;
    }
    m_pChannelList = m_pBase->ChannelList();
    m_nChannelCount = count;
    if (TraceScope::Enabled()) {
        for (int i = 0; i < count; ++i) {
            trace.Write(L"Channel = %#x, Mode = %#x\n", m_pChannelList[i].dwChannel,
                        static_cast<unsigned>(m_pChannelList[i].wMode));
        }
    }
    return count;
}

int CQxApiChannel::SelectChannel(uint32_t channel, uint16_t modeMask) {
    TraceScope trace(L"CQxApiChannel::SelectChannel");
    trace.Write(L"SelChannel = %#x, SelMode = %#x\n", channel, static_cast<unsigned>(modeMask));
    // Keeps the stored entry in step with the open handle.
    if (m_hChannel >= 0) return -1;
    if (m_pChannelList == nullptr || m_nChannelCount <= 0) {
        if (QXGetAvailableChannel() <= 0) {
            trace.Write(L"failed QXGetAvailableChannel()\n");
            m_bSelected = false;
            return -1;
        }
    }
    m_SelEntry = QxChannelEntry{};
    for (int i = 0; i < m_nChannelCount; ++i) {
        if (m_pChannelList[i].dwChannel != channel) continue;
        // All bits of the mask must be set: for mask 0x0003 a mode of 0x8003 passes, 0x0001 does
        // not.
        if ((m_pChannelList[i].wMode & modeMask) == modeMask) m_SelEntry = m_pChannelList[i];
        break;
    }
    // The entry is zeroed when nothing matched, so without the second test a request for channel 0
    // would count as selected.
    m_bSelected = m_SelEntry.dwChannel == channel && channel != 0;
    trace.Write(L"result get channel: Channel = %#x, Mode = %#x\n", m_SelEntry.dwChannel,
                static_cast<unsigned>(m_SelEntry.wMode));
    return m_bSelected ? 1 : 0;
}

int CQxApiChannel::OpenChannel() {
    TraceScope trace(L"CQxApiChannel::OpenChannel");
    if (!m_bSelected) return 0;
    m_hChannel =
        m_bHasName ? m_pBase->QXOpenChannel(m_nNameType, m_strName, m_SelEntry.dwChannel) : -1;
    trace.Write(L"m_hChannel : %d\n", m_hChannel);
    return m_hChannel;
}

void CQxApiChannel::CloseChannel() {
    if (m_hChannel < 0) return;
    QXCloseChannel(m_hChannel);
    m_hChannel = -1;
}

uint32_t CQxApiChannel::EnumStatusChannel(int index) {
    constexpr int kRows = static_cast<int>(sizeof(kStatusChannels) / sizeof(kStatusChannels[0]));
    if (index < 0 || index >= kRows) return 0;
    return kStatusChannels[index].dwChannel;
}

uint32_t CQxApiChannel::SearchStatusChannel() {
    for (int index = 0;; ++index) {
        const uint32_t channel = EnumStatusChannel(index);
        if (channel == 0) return 0;
        const int selected = SelectChannel(channel, kModeMaskStatus);
        if (selected == 1) return channel;
        // A 0 only rules out this channel and the next is tried; -1 means an open channel or no
        // list, which would stop the later ones as well.
        if (selected < 0) return 0;
    }
}

void CQxApiChannel::JoinCancellingReceive(HANDLE thread) {
    // A receive may last seconds, or for ever in a call that hangs, and one the worker begins
    // just after a cancel would not see it: the cancel is repeated until the worker has gone.
    while (WaitServingSentMessages(thread, 0) == WAIT_TIMEOUT) {
        if (ChannelHandle() > 0) QXReceiveCancel(ChannelHandle());
        WaitServingSentMessages(thread, kCancelRepeatMs);
    }
}
