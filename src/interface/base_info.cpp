#include "interface/base_info.h"

CBaseInfo::~CBaseInfo() {
    SetWindowTableHandle(nullptr);
}

void CBaseInfo::SetWindowTableHandle(HANDLE h) {
    if (m_hWindowTable != nullptr && m_hWindowTable != h) CloseHandle(m_hWindowTable);
    m_hWindowTable = h;
}
