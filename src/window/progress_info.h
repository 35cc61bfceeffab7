// The status window's copy of the current job record; the views read it from here.
#pragma once

#include "window/progress_job_record.h"

class CProgressInfo {
  public:
    CProgressInfo();

    // Stores the record and marks the copy valid.
    void SetProgressData(const PMJobRecord& record);
    const PMJobRecord& GetProgressData() const { return m_Record; }
    // The record when the copy is valid, else null.
    const PMJobRecord* GetValidProgressData() const { return m_bValid ? &m_Record : nullptr; }
    bool IsValid() const { return m_bValid; }
    // Empty record, not valid.
    void Clear();

  private:
    PMJobRecord m_Record;
    bool m_bValid = false;
};
