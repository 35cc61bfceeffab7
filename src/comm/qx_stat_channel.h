// A status channel read on a thread of its own, so that no window waits for the printer. This
// class is the one-pass form: open a status channel, read one reply, report it, end.
#pragma once

#include <windows.h>

#include <atomic>
#include <vector>

#include "comm/qx_api_channel.h"
#include "comm/qx_notice.h"
#include "config/win_handles.h"

class CQxStatChannel : public CQxApiChannel {
  public:
    CQxStatChannel(int nameType, const wchar_t* name);
    // Stops the thread (waiting) so that it never outlives the object.
    ~CQxStatChannel() override;

    // 1 started; 0 when a thread is running already (it is left alone) or cannot start.
    virtual int StartStatusThread(HWND hWnd, QxNoticeCallback pfnCallback, void* pUserValue);
    // wait = 1 waits for the thread to end, cancelling its reads until it has, and closes its
    // handle; sent messages to the caller's windows are answered meanwhile.
    virtual void EndStatusThread(int wait);
    // 1 with the reply kept in the object; 0 no status; -1 no open channel; -2 no memory;
    // else the library's result.
    virtual int GetPrinterStatus();
    // The status channels tried by this class: 4, 0x10000005, 0x10010003, then 0.
    virtual uint32_t EnumChannel(int index);

    // 1 open; 0 opening failed; -1 no status channel.
    int OpenStatusChannel();
    bool IsRunning() const { return m_bRunning.load() != 0; }
    bool IsChannelOpen() const { return ChannelHandle() > 0; }
    const std::vector<BYTE>& Reply() const { return m_Reply; }

  protected:
    // The library's two-call status read on the open channel: the result of the call that
    // ended it (> 0 with the reply in *reply; *second tells whether it was the second call),
    // or kStatusNoMemory.
    static constexpr int kStatusNoMemory = -1000;
    int ReadStatusReply(std::vector<BYTE>* reply, bool* second);
    virtual void QxStatusThreadMain();
    void Notify(UINT message, int result) const {
        m_Notice.Notify(message, static_cast<WPARAM>(result), 0);
    }
    // Sleeps `steps` times 1000 ms; false as soon as the running flag is cleared.
    bool SleepWhileRunning(int steps) const;

    std::atomic<LONG> m_bRunning{0};

  private:
    static DWORD WINAPI ThreadProc(LPVOID param);
    void JoinThread();

    QxNoticeTarget m_Notice;
    UniqueHandle m_hThread;
    std::vector<BYTE> m_Reply;
};
