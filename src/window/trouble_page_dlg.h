// The trouble-shooting page dialog (template 103): steps that help the user fix the printer's
// fault (load paper, close a cover, clear a jam), one page at a time, each with its text, its
// pictures and its buttons, from an RCDATA page resource of the resource module.
//
// The status window's trouble-shooting button calls, for the status record's kind 2:
//
//     RunTroublePages(resModule, statusWindow, troubleInfo.hResource);
//
// It returns when the user closes the dialog (1 OK, 2 close), or at once with -1 when the
// resource does not load or holds no page.
#pragma once

#include <windows.h>

#include "window/animated_picture.h"
#include "window/base/modal_dialog.h"
#include "window/trouble_pages.h"

INT_PTR RunTroublePages(HMODULE resModule, HWND owner, HRSRC pages);

class CTroublePageDlg : public CModalDialog {
  public:
    static constexpr int kPictureWidth = 160;
    static constexpr int kPictureHeight = 120;
    static constexpr UINT kPicturePeriod = 1000;

    CTroublePageDlg(HMODULE resModule, HRSRC pages);

    // What a test sees of the open dialog.
    size_t CurrentPage() const { return m_nPage; }
    const TroublePages& Pages() const { return m_Pages; }
    const CAnimatedPicture& Picture() const { return m_Picture; }

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    bool Load();
    void ShowPage(size_t page);
    void ShowButton(int id, bool show, bool enable);

    HRSRC m_hPages;
    TroublePages m_Pages;
    size_t m_nPage = 0;
    CAnimatedPicture m_Picture;
};
