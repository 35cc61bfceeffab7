// Dialogs of a waiting print job and the trouble-shooting pages: the double-sided printing
// dialog (on a job of the stand-in progress interface that waits for the paper to be turned),
// each page of the sample model's trouble-shooting resources, and the black-ink save judgment.
#include <windows.h>

#include <winspool.h>

#include <cstdio>
#include <string>

#include "resource_ids.h"
#include "scene.h"
#include "window/double_sides_dlg.h"
#include "window/ink_save_judgment_dlg.h"
#include "window/progress_meter.h"
#include "window/trouble_page_dlg.h"

namespace {

// Opens on page `page`, as if the user had pressed Next.
class PageScene : public CTroublePageDlg {
  public:
    PageScene(HMODULE res, HRSRC pages, int page) : CTroublePageDlg(res, pages), m_nTo(page) {}

  protected:
    BOOL OnInitDialog() override {
        BOOL result = CTroublePageDlg::OnInitDialog();
        for (int i = 0; i < m_nTo; ++i) SendMessageW(m_hWnd, WM_COMMAND, IDC_TS_NEXT, 0);
        return result;
    }

  private:
    int m_nTo;
};

void Pages(SceneContext& ctx, int id, int page) {
    HRSRC pages = FindResourceW(ctx.resModule, MAKEINTRESOURCEW(id), RT_RCDATA);
    PageScene dialog(ctx.resModule, pages, page);
    dialog.DoModal(nullptr);
}

#define KV_PAGE_SCENE(fn, id, page) \
    void fn(SceneContext& ctx) {    \
        Pages(ctx, id, page);       \
    }
KV_PAGE_SCENE(General1, IDR_TROUBLE_GENERAL, 0)
KV_PAGE_SCENE(General2, IDR_TROUBLE_GENERAL, 1)
KV_PAGE_SCENE(General3, IDR_TROUBLE_GENERAL, 2)
KV_PAGE_SCENE(Ink1, IDR_TROUBLE_INK, 0)
KV_PAGE_SCENE(Ink2, IDR_TROUBLE_INK, 1)
KV_PAGE_SCENE(Ink3, IDR_TROUBLE_INK, 2)
KV_PAGE_SCENE(Paper1, IDR_TROUBLE_PAPER, 0)
KV_PAGE_SCENE(Paper2, IDR_TROUBLE_PAPER, 1)
KV_PAGE_SCENE(Paper3, IDR_TROUBLE_PAPER, 2)

void Judgment(SceneContext& ctx) {
    RunInkSaveJudgment(ctx.resModule, nullptr, nullptr);
}

// A spooler job of the demo printer that the stand-in interface holds at wait reason 4.
void DoubleSides(SceneContext& ctx) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(ctx.printer), &printer, nullptr)) return;
    DOC_INFO_1W doc{const_cast<wchar_t*>(L"Annual report.pdf"), nullptr,
                    const_cast<wchar_t*>(L"RAW")};
    DWORD job = 0;
    for (int i = 0; i < 16 && job == 0; ++i) {
        job = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc));
    }
    const std::wstring script = ctx.workDir + L"dialogs_pm_script.txt";
    if (FILE* f = _wfopen(script.c_str(), L"w")) {
        fprintf(f, "job %lu\nendless\nwait 1 4\n", job);
        fclose(f);
    }
    SetEnvironmentVariableW(L"KV_PM_SCRIPT", script.c_str());

    static CProgressMeter meter;
    meter.Initialize(ctx.printer, ctx.port);
    meter.SetOption(PM_OPTION_AUTOCLEAR, ~0xC125u);
    meter.AddPMJob(job, 0);
    DWORD reason = 0;
    for (int i = 0; i < 200 && !meter.GetWaitReason(&reason); ++i) Sleep(100);

    // The status window is hidden while the dialog shows.
    HWND status = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 180, 120, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
    RunDoubleSidesDialog(ctx.resModule, status, 4, &meter, true, ctx.printer, job);
}

}  // namespace

KV_SCENE(L"dialogs-double-sides", DoubleSides);
KV_SCENE(L"dialogs-trouble-general-1", General1);
KV_SCENE(L"dialogs-trouble-general-2", General2);
KV_SCENE(L"dialogs-trouble-general-3", General3);
KV_SCENE(L"dialogs-trouble-ink-1", Ink1);
KV_SCENE(L"dialogs-trouble-ink-2", Ink2);
KV_SCENE(L"dialogs-trouble-ink-3", Ink3);
KV_SCENE(L"dialogs-trouble-paper-1", Paper1);
KV_SCENE(L"dialogs-trouble-paper-2", Paper2);
KV_SCENE(L"dialogs-trouble-paper-3", Paper3);
KV_SCENE(L"dialogs-judgment", Judgment);
