// The ink monitor pop-up: starts the ink monitor program once per ink and kind ("L" low, "E"
// used up), remembered under the printer's per-user key "IC_JP\PopupInknn".
#pragma once

#include <string>

class CInkMonitor {
  public:
    // currentUserKey: the printer's per-user target key below HKEY_CURRENT_USER.
    explicit CInkMonitor(std::wstring currentUserKey) : m_strUserKey(std::move(currentUserKey)) {}

    // 1 when the ink monitor program was started, else 0.
    int InkMonitorExec(const std::wstring& printer, const std::wstring& driver,
                       const std::wstring& port, const std::wstring& model,
                       const std::wstring& kind, int ink);

  private:
    std::wstring InkKeyPath(int ink) const;
    bool PopupCheck(const std::wstring& printer, const std::wstring& kind, int ink) const;

    std::wstring m_strUserKey;
};
