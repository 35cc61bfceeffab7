// The custom controls in a test dialog of this tool: ink tanks in every state, bars in every
// drawing, the track bar and gauges at several values.
#include <cstdio>
#include <memory>
#include <vector>

#include "scene.h"
#include "scenes_controls_ids.h"
#include "window/base/modeless_dialog.h"
#include "window/controls/control_classes.h"
#include "window/controls/ink_meter_defs.h"
#include "window/controls/sector_graph.h"
#include "window/controls/track_bar_defs.h"

namespace {

// The dialog fills its controls once, in OnInitDialog; afterwards DialogProc keeps the track bar's
// label current. m_hMarks serves twice: Block packs it into the meter messages, and SetUpGauges
// hands it to the gauges.
class CControlsDialog : public CModelessDialog {
  public:
    explicit CControlsDialog(HMODULE marks)
        : CModelessDialog(IDD_KVSHOTS_CONTROLS, GetModuleHandleW(nullptr)), m_hMarks(marks) {}

    BOOL OnInitDialog() override {
        SetUpTanks();
        SetUpBars();
        SetUpTrackBar();
        SetUpGauges();
        return TRUE;
    }

    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // The message's own parameters are ignored: ShowTrackValue asks the bar for its position
        // instead.
        if (msg == WM_HSCROLL) {
            ShowTrackValue();
            return TRUE;
        }
        return CModelessDialog::DialogProc(msg, wParam, lParam);
    }

  private:
    // Builds the argument of a meter command; words not set here stay zero. The module handle goes
    // in as a low and a high half, since one int32_t cannot hold a 64-bit handle.
    InkMeterBlock Block(int32_t kind, int32_t level = 0, int32_t p1 = 0, int32_t p2 = 0) const {
        InkMeterBlock b{};
        b.words[INKBLK_KIND] = kind;
        b.words[1] = level;
        const auto module = reinterpret_cast<uintptr_t>(m_hMarks);
        b.words[INKBLK_MODULE_LOW] = static_cast<int32_t>(module);
        b.words[INKBLK_MODULE_HIGH] = static_cast<int32_t>(module >> 32);
        b.words[INKBLK_POSITION] = 1;
        b.words[INKBLK_FULL_SCALE] = 100;
        b.words[INKBLK_PARAM1] = p1;
        b.words[INKBLK_PARAM2] = p2;
        return b;
    }
    // SendDlgItemMessageW returns only after the control has handled the command, so callers can
    // pass a block from their own stack.
    void Send(int id, int32_t command, const InkMeterBlock* block) {
        SendDlgItemMessageW(m_hWnd, id, WM_USER, command, reinterpret_cast<LPARAM>(block));
    }
    // As the status window does: white background, colour and position, then the level.
    void Tank(int id, int32_t colour, int32_t command, int32_t level, int32_t p1 = 0,
              int32_t p2 = 0) {
        // For the background command the kind word carries the colour itself, here white.
        const InkMeterBlock white = Block(0xFFFFFF);
        Send(id, INKCMD_BACKGROUND, &white);
        const InkMeterBlock init = Block(colour, 0, 0, -1);
        Send(id, INKCMD_TANK_INIT, &init);
        const InkMeterBlock level_ = Block(colour, level, p1, p2);
        // The error command goes out without a block, so level, p1 and p2 have no effect on it:
        // the 0 given for the yellow tank never reaches the control.
        Send(id, command, command == INKCMD_TANK_ERROR ? nullptr : &level_);
    }

    void SetUpTanks() {
        Tank(IDC_SHOT_TANK_FIRST + 0, INKCOLOR_BLACK, INKCMD_TANK_LEVEL, 100);
        Tank(IDC_SHOT_TANK_FIRST + 1, INKCOLOR_CYAN, INKCMD_TANK_LEVEL, 50);
        Tank(IDC_SHOT_TANK_FIRST + 2, INKCOLOR_MAGENTA, INKCMD_TANK_WARNING, 12);
        Tank(IDC_SHOT_TANK_FIRST + 3, INKCOLOR_YELLOW, INKCMD_TANK_ERROR, 0);
        Tank(IDC_SHOT_TANK_FIRST + 4, INKCOLOR_CYAN, INKCMD_TANK_GREYED, 0);  // cleared
        Tank(IDC_SHOT_TANK_FIRST + 5, INKCOLOR_MAGENTA, INKCMD_TANK_LEVEL, 70);
        EnableWindow(GetDlgItem(m_hWnd, IDC_SHOT_TANK_FIRST + 5), FALSE);
    }

    // Same order as Tank, init and then value, but with no background command.
    void Bar(int id, int32_t colour, int32_t command, int32_t level, int32_t p1 = 0) {
        const InkMeterBlock init = Block(colour, 0, 0, -1);
        Send(id, INKCMD_BAR_INIT, &init);
        const InkMeterBlock value = Block(colour, level, p1, 1);
        Send(id, command, &value);
    }

    void SetUpBars() {
        // Transparent over the dialog: these keep the creation background.
        Bar(IDC_SHOT_BAR_FIRST + 0, INKCOLOR_CYAN, INKCMD_BAR_LEVEL, 80);
        Bar(IDC_SHOT_BAR_FIRST + 1, INKCOLOR_YELLOW, INKCMD_BAR_WARNING, 12);
        Bar(IDC_SHOT_BAR_FIRST + 2, INKCOLOR_MAGENTA, INKCMD_BAR_ERROR, 40, 1);
        InkMeterBlock multi = Block(4);
        const int32_t values[] = {90, 60, 35, 15, 5};
        // The levels fill words 1 to 5: words[1] becomes 90 and words[5] becomes 5. This has to
        // follow Block, which writes its own level of 0 to words[1].
        for (int i = 0; i < 5; ++i) multi.words[1 + i] = values[i];
        Send(IDC_SHOT_BAR_FIRST + 3, INKCMD_MULTI_INIT, &multi);
        Send(IDC_SHOT_BAR_FIRST + 3, INKCMD_MULTI_LEVELS, &multi);
        Bar(IDC_SHOT_BAR_FIRST + 4, INKCOLOR_BLACK, INKCMD_BAR_LEVEL, 60);
        EnableWindow(GetDlgItem(m_hWnd, IDC_SHOT_BAR_FIRST + 4), FALSE);
    }

    void SetUpTrackBar() {
        const HWND bar = GetDlgItem(m_hWnd, IDC_SHOT_TRACK);
        // The minimum 0 is the low word and the maximum 20 the high word. ShowTrackValue repeats
        // the 20 in its text, so change both together.
        SendMessageW(bar, WM_USER, TRKCMD_SET_RANGE, MAKELPARAM(0, 20));
        SendMessageW(bar, WM_USER, TRKCMD_SET_PAGE, 5);
        SendMessageW(bar, WM_USER, TRKCMD_SET_OPTION, 1);
        SendMessageW(bar, WM_USER, TRKCMD_SET_MARK, 10);
        SendMessageW(bar, WM_USER, TRKCMD_SET_POS, 14);
        SendMessageW(bar, WM_USER, TRKCMD_NOTIFY_STYLE, 0);
        // No scroll message has come yet, so the label needs this first call to show a value.
        ShowTrackValue();
    }

    void ShowTrackValue() {
        wchar_t text[32];
        swprintf(text, 32, L"%d of 20",
                 static_cast<int>(
                     SendDlgItemMessageW(m_hWnd, IDC_SHOT_TRACK, WM_USER, TRKCMD_GET_POS, 0)));
        SetDlgItemTextW(m_hWnd, IDC_SHOT_TRACK_VALUE, text);
    }

    void SetUpGauges() {
        // The state is given, not worked out from the value: the second gauge is at 25, under its
        // threshold of 30, yet is set to Normal.
        const struct {
            int value, threshold, state;
        } gauges[] = {{80, 30, CSectorGraph::Normal},
                      {25, 30, CSectorGraph::Normal},
                      {10, 30, CSectorGraph::Low},
                      {0, 0, CSectorGraph::Unknown}};
        for (int i = 0; i < 4; ++i) {
            auto gauge = std::make_unique<CSectorGraph>(m_hMarks);
            // A gauge whose window cannot be created is freed here by its unique_ptr; the others
            // are still built.
            if (!gauge->Create(m_hWnd, IDC_SHOT_GAUGE_FIRST + i)) continue;
            gauge->SetValue(gauges[i].value);
            gauge->SetThreshold(gauges[i].threshold);
            gauge->SetState(gauges[i].state);
            // The vector keeps the gauges alive after this method returns. When it grows, only the
            // pointers move, so a gauge's address stays the same.
            m_gauges.push_back(std::move(gauge));
        }
    }

    HMODULE m_hMarks;
    std::vector<std::unique_ptr<CSectorGraph>> m_gauges;
};

void ControlsDialog(SceneContext& ctx) {
    // Windows creates no dialog whose template uses an unregistered control class, so registration
    // comes first.
    if (!RegisterInkMeterClasses(ctx.resModule)) return;
    {
        // The inner block ends the life of the dialog and its gauges before the classes are
        // unregistered: Windows refuses to unregister a class that still has windows.
        CControlsDialog dialog(ctx.resModule);
        dialog.Run(nullptr);
    }
    UnregisterInkMeterClasses(ctx.resModule);
}

}  // namespace

KV_SCENE(L"controls", ControlsDialog);
