// The three promotion dialogs of the ordering service. Display strings come from the module
// that holds the templates (the caller's resource module).
#pragma once

#include <windows.h>

#include "window/base/modal_dialog.h"

// Shared by the three: texts from strings, and the foreground on opening.
class CKvPromoBase : public CModalDialog {
  public:
    struct TextItem {
        UINT idString;
        int idControl;
    };
    CKvPromoBase(UINT idTemplate, HINSTANCE resModule, const TextItem* items, size_t count,
                 UINT idCaption);
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Closing (system menu, Esc) ends with 2.
    void OnCancel() override { End(IDCANCEL); }

  protected:
    // Buttons that end the dialog with their own number.
    virtual bool IsEndButton(int id) const = 0;
    virtual void OnCheckChanged(int) {}

  private:
    const TextItem* m_pItems;
    size_t m_nItems;
    UINT m_idCaption;
};

// First form: accept (17601) or decline (17602), with "do not ask again" (17603).
class CKvPromoDlg : public CKvPromoBase {
  public:
    explicit CKvPromoDlg(HINSTANCE resModule);
    bool NoMoreChecked() const { return m_bNoMore; }

  protected:
    bool IsEndButton(int id) const override;
    void OnCheckChanged(int id) override;

  private:
    bool m_bNoMore = false;
};

// Second form, first step: go on (17621).
class CKvPromo2_1Dlg : public CKvPromoBase {
  public:
    explicit CKvPromo2_1Dlg(HINSTANCE resModule);

  protected:
    bool IsEndButton(int id) const override;
};

// Second form, second step: accept and decline stay disabled until 17641 is ticked.
class CKvPromo2_2Dlg : public CKvPromoBase {
  public:
    explicit CKvPromo2_2Dlg(HINSTANCE resModule);
    BOOL OnInitDialog() override;

  protected:
    bool IsEndButton(int id) const override;
    void OnCheckChanged(int id) override;

  private:
    void FollowAgreement();
};
