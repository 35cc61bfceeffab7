// The monitoring preferences dialog (template 100): notifications, sound, tray icon and the
// monitoring of a shared printer. One per printer on the desktop.
#pragma once

#include <string>
#include <vector>

#include "config/win_handles.h"
#include "prefs/vro_env_settings.h"
#include "window/base/modal_dialog.h"

// Everything the dialog is given: the export's names, resolved where the caller left them out.
struct PreferenceArgs {
    std::wstring strPrinter;
    std::wstring strDriver;
    std::wstring strPort;
    std::wstring strModel;
    std::wstring strDatFile;
    std::wstring strResourcePath;
    std::wstring strBitmapPath;  // empty: the resource module holds the pictures
    std::wstring strKeyPath;     // the printer's per-user key
};

class CVroEnvDlg : public CModalDialog {
  public:
    explicit CVroEnvDlg(const PreferenceArgs& args, UINT templateId = 100);
    ~CVroEnvDlg() override;

    virtual bool IsReady() const { return m_bReady; }
    virtual int TrayIconEnabled() const { return m_Settings.m_bTrayIconEnable; }
    virtual void GetFromReg();
    virtual bool SetToReg();
    // Loads the modules and the service name; shows "Cannot link Resource Dll" without them.
    virtual bool Prepare();
    // 1: controls to members; 0: members to controls.
    virtual void Exchange(int toMembers);
    INT_PTR DoModal(HWND owner) override;

    // Test seam: the message box of a missing resource module is counted, not shown.
    static void SetQuietForTest(bool quiet);
    const CVroEnvSettings& Settings() const { return m_Settings; }

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    virtual bool SecondForm() const { return false; }

    void CreateNtfyList();
    void OnContextMenu(HWND control);
    void OnHelpInfo(const HELPINFO* info);
    void PopUpHelpMenu(int controlId);
    int ChkSRP() const;
    int SetSRP(int install) const;
    bool IsEnableSharedCheck() const;

    PreferenceArgs m_Args;
    CVroEnvSettings m_Settings;
    std::vector<NotifyEntry> m_Items;
    UniqueModule m_hRes;
    UniqueModule m_hBmp;
    HMODULE m_hPictures = nullptr;  // the bitmap module, else the resource module
    std::wstring m_strHelpFile;
    std::wstring m_strServiceName;
    DWORD m_dwPlatform = 0;
    bool m_bReady = false;
    bool m_bSmart = false;
    bool m_bSharedShown = true;
    int m_bShared = 0;
    int m_bSharedAtOpen = 0;

  private:
    void FillTrayPictures();
    void UpdatePreview();
    void SetRowText(int row, int on);
    void FindHelpFile();
    void RunSharedSteps();

    UniqueGdiObject m_Bitmaps[4];  // 501, 502, 503, 500
    UniqueHandle m_hSection;       // window table, kept while the dialog lives
    bool m_bRegistered = false;
};
