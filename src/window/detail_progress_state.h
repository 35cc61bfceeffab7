// The status window's view of the current print job between progress updates: takes over the
// meter's current job record, shows a finished job as complete for one more update, and tells
// the window when the ink-order disable state and the ink-tank setting are to be renewed.
// Values only; the caller copies the meter's record under the meter's lock.
#pragma once

#include <cstdint>

#include "window/progress_job_record.h"

struct ProgressTimerEffects {
    int iInkOrderClear = 0;       // 1 or 2: clear the ink-order disable state (trace number)
    bool bReloadInkTank = false;  // reload the ink-tank view control setting
};

class CDetailProgressState {
  public:
    CDetailProgressState();

    // pNew: a copy of the meter's current job record, nullptr when it has none.
    ProgressTimerEffects Update(const PMJobRecord* pNew);

    bool IsValid() const { return m_bValid; }
    bool JobFinished() const { return m_bJobFinished; }
    bool ShowCompletion() const { return m_bShowCompletion; }
    // The user cancelled the job: it is not shown as completed.
    void ClearShowCompletion() { m_bShowCompletion = false; }
    uint32_t LastJobId() const { return m_dwLastJobId; }
    const PMJobRecord& Record() const { return m_Record; }

  private:
    void MarkFinished();
    void Clear();

    PMJobRecord m_Record;
    bool m_bValid = false;
    bool m_bJobFinished = false;
    bool m_bShowCompletion = false;
    uint32_t m_dwLastJobId = 0;
};
