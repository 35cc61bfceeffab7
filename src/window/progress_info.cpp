/*
 * Holds one job record together with a flag that tells whether it was filled.
 */
#include "window/progress_info.h"

#include <cstring>

CProgressInfo::CProgressInfo() {
    Clear();
}

void CProgressInfo::SetProgressData(const PMJobRecord& record) {
    m_Record = record;
    m_bValid = true;
}

void CProgressInfo::Clear() {
    std::memset(&m_Record, 0, sizeof(m_Record));
    m_bValid = false;
}
