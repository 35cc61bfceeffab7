// A command channel with a request queue, a reply queue and a blocking thread that opens the
// channel, sends the queued requests one at a time, waits for each reply and announces it.
#pragma once

#include <windows.h>

#include <atomic>
#include <vector>

#include "comm/qx_api_ex2.h"
#include "comm/qx_cmd_queue.h"
#include "comm/qx_notice.h"
#include "config/win_handles.h"

class CQxCmdChnl : public CQxApiEx2 {
  public:
    CQxCmdChnl(int nameType, const wchar_t* name, uint32_t channel);
    // Ends the thread (waiting) so that it never outlives the object.
    ~CQxCmdChnl() override;

    // Appends the channels (0 ends the list) and starts with a 1000 ms poll interval. The
    // running flag; 0 when a thread runs already (it is left alone) or cannot start.
    int StartBlockingThread(HWND hWnd, const uint32_t* channels, int listBytes);
    // The callback form: 500 ms poll interval, no channels (the owner opens the channel).
    int StartBlockingThread(HWND hWnd, QxNoticeCallback pfnCallback, void* pUserValue);
    // wait = 1 waits for the thread, cancelling its receive until it has gone and answering
    // sent messages meanwhile; both queues are emptied either way.
    void EndBlockingThread(int wait);

    // False when the request is empty, does not fit an SNMP packet or memory runs out.
    bool AddRequest(const uint8_t* bytes, int length);
    bool AddResetRequest();
    // Chip request of table entry index (0 to 8).
    bool AddCsicRequest(int index);

    // A copy of the oldest reply; false when there is none.
    bool GetReply(QxQueueEntry* entry) { return m_Replies.CopyFront(entry); }
    void DeleteReply() { m_Replies.PopFront(); }
    // Drops the requests not yet sent (a command whose moment has passed).
    void ClearRequests() { m_Requests.Clear(); }
    size_t RequestCount() { return m_Requests.Size(); }
    size_t ReplyCount() { return m_Replies.Size(); }
    bool IsRunning() const { return m_bRunning.load() != 0; }

  private:
    static DWORD WINAPI ThreadProc(LPVOID param);
    void QxBlockingThreadMain();
    // Opens the first channel of the list that selects and opens; false when none does.
    bool OpenFromList();
    int Start(HWND hWnd, QxNoticeCallback pfnCallback, void* pUserValue, DWORD intervalMs);
    // Waits for a thread told to stop (cancelling its receive); nothing when there is none.
    void JoinThread();

    CQxCmdQueue m_Requests;
    CQxCmdQueue m_Replies;
    std::vector<uint32_t> m_Channels;
    UniqueHandle m_hThread;
    QxNoticeTarget m_Notice;
    std::atomic<LONG> m_bRunning{0};
    DWORD m_dwInterval = 1000;
};
