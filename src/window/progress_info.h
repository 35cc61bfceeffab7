// The status window's copy of the current job record; the views read it from here.
#pragma once

#include "window/progress_job_record.h"

class CProgressInfo {
  public:
    CProgressInfo();

    void SetProgressData(const PMJobRecord& record);
    const PMJobRecord& GetProgressData() const { return m_Record; }
    void Clear();

  private:
    PMJobRecord m_Record;
};
