// One printer and one selected, opened channel on the binding.
#pragma once

#include <string>

#include "comm/qx_api.h"

// Status channels in the order they are tried, with the reply format expected on each
// (1 "@BDC ST" replies, 2 tagged "hbm" replies).
struct StatusChannelRow {
    uint32_t dwChannel;
    int nReplyFormat;
};
inline constexpr StatusChannelRow kStatusChannels[] = {
    {4, 1}, {0x10000005, 1}, {0x10010003, 1}, {0x10000003, 1}, {0x2000001, 2}, {0, 0},
};
constexpr uint16_t kModeMaskStatus = 0x0004;
constexpr uint16_t kModeMaskCommand = 0x0003;
constexpr uint32_t kCommandChannel = 0x10000005;

class CQxApiChannel : public CQxApi {
  public:
    CQxApiChannel(int nameType, const wchar_t* name, uint32_t channel, uint16_t modeMask);
    ~CQxApiChannel() override = default;

    // 1 selected, 0 not selected, -1 refused (a channel is open) or no channel list.
    int SelectChannel(uint32_t channel, uint16_t modeMask);
    // The handle (> 0 counts as success); 0 when nothing is selected.
    int OpenChannel();
    void CloseChannel();
    static uint32_t EnumStatusChannel(int index);
    // Tries the status channels in order; the channel selected, or 0 for none.
    uint32_t SearchStatusChannel();

    int QXGetAvailableChannel();
    bool IsSelected() const { return m_bSelected; }
    const QxChannelEntry& SelectedEntry() const { return m_SelEntry; }
    int ChannelHandle() const { return m_hChannel; }
    int NameType() const { return m_nNameType; }
    const std::wstring& Name() const { return m_strName; }
    bool HasName() const { return m_bHasName; }

  protected:
    // Waits for a worker of this channel to end, cancelling the channel's receive again and
    // again meanwhile (a cancel ends only a receive already under way); sent messages to the
    // caller's windows are answered while it waits.
    void JoinCancellingReceive(HANDLE thread);

  private:
    int m_nNameType = 1;
    std::wstring m_strName;
    bool m_bHasName = false;
    bool m_bSelected = false;
    QxChannelEntry m_SelEntry{};
    int m_hChannel = -1;
};
