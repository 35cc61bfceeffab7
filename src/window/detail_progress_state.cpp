#include "window/detail_progress_state.h"

#include <cstring>

CDetailProgressState::CDetailProgressState() {
    std::memset(&m_Record, 0, sizeof(m_Record));
}

void CDetailProgressState::Clear() {
    std::memset(&m_Record, 0, sizeof(m_Record));
    m_bValid = false;
}

// A finished job shows as complete: all of it done, no time left.
void CDetailProgressState::MarkFinished() {
    if (!m_bValid) return;
    m_bJobFinished = true;
    m_Record.dwProgress = 100;
    m_Record.dwProgressMax = 100;
    m_Record.dwRemainTimeValid = 1;
    m_Record.dwRemainTime = 0;
}

ProgressTimerEffects CDetailProgressState::Update(const PMJobRecord* pNew) {
    ProgressTimerEffects effects;
    if (pNew != nullptr && pNew->dwParam != 0) {
        if (m_bValid && !m_bJobFinished && m_bShowCompletion && m_Record.dwJobId != pNew->dwJobId) {
            // The previous job ended between two updates: show it complete first; the new
            // record is taken at the next update.
            MarkFinished();
            effects.iInkOrderClear = 1;
            m_dwLastJobId = pNew->dwJobId;
            effects.bReloadInkTank = true;
            return effects;
        }
        const bool changed = m_Record.dwJobId != pNew->dwJobId;
        m_Record = *pNew;
        m_bValid = true;
        m_bJobFinished = false;
        if (changed) {
            m_bShowCompletion = true;
            effects.bReloadInkTank = true;
        }
        if (m_dwLastJobId != 0 && m_dwLastJobId != pNew->dwJobId) effects.iInkOrderClear = 2;
        m_dwLastJobId = pNew->dwJobId;
        return effects;
    }
    if (!m_bValid || m_bJobFinished || !m_bShowCompletion) {
        Clear();
        m_bJobFinished = false;
        m_bShowCompletion = true;
    } else {
        MarkFinished();
    }
    return effects;
}
