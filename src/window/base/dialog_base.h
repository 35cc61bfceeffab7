// What every dialog of the library shares: creation from a template of the resource module, the
// object stored with its window, the font replacement on double-byte systems and the centring.
#pragma once

#include <windows.h>

#include "config/win_handles.h"

class CDialogBase {
  public:
    // The template lives in `resModule` (the printer's resource module, passed by the caller).
    CDialogBase(UINT idTemplate, HINSTANCE resModule);
    virtual ~CDialogBase();
    CDialogBase(const CDialogBase&) = delete;
    CDialogBase& operator=(const CDialogBase&) = delete;

    // Creates the dialog and runs it to its end: the modeless base with its own message loop,
    // the modal twin through the platform's modal call. -1 when there is no template or module.
    virtual INT_PTR Run(HWND owner) = 0;
    // The object's dialog procedure: every message after the object is stored with the window.
    virtual INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Called right after the window handle is stored, before anything else of the set-up.
    virtual void OnAttach() {}
    virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
    virtual INT_PTR DoModal(HWND owner) { return Run(owner); }
    virtual void OnOK() { End(IDOK); }
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnCancel() { End(IDCANCEL); }

    // Ends the dialog with a result: 1 for OK, 2 for cancel, or the dialog's own code.
    virtual void End(INT_PTR code) = 0;

    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetOwner() const { return m_hOwner; }
    UINT GetTemplateId() const { return m_nTemplate; }
    HINSTANCE GetResourceModule() const { return m_hResModule; }
    HFONT GetReplacementFont() const { return static_cast<HFONT>(m_font.get()); }

    // Tests reach the double-byte branch through this; -1 (the default) reads the system's flag.
    static void SetDoubleByteSystemForTest(int dbcs);
    static bool IsDoubleByteSystem();

  protected:
    static INT_PTR CALLBACK StaticDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool CanRun() const { return m_nTemplate != 0 && m_hResModule != nullptr; }
    // Disables the owner for the dialog's life; true when it was enabled and so must come back.
    bool DisableOwner(HWND owner);
    virtual bool ActivateOnCentre() const = 0;

    HWND m_hWnd = nullptr;
    HWND m_hOwner = nullptr;
    UINT m_nTemplate;
    HINSTANCE m_hResModule;

  private:
    void SetUp(HWND hwnd);
    void ReplaceFont();
    void Centre();

    UniqueGdiObject m_font;
};
