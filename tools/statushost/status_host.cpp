/*
 * Shows the library's status view in a window of its own, fed with made-up printer data. A
 * HostStatus is encoded as the binary reply a printer would send and parsed by CStatusInfo, so the
 * view receives a status object built by the library's own parser; a forced status number bypasses
 * the reply. Job records are filled in directly. A caller creates the host first, which registers
 * the controls and initialises the view, and then passes status and job to Apply.
 */
#include "status_host.h"

#include <cstring>

#include "interface/module_state.h"
#include "status/status_info.h"

// Writes each field as id, length and body, then puts the header and the total length in front. A
// status with only state 0x04 gives the data 01 01 04 and the length bytes 03 00. A body's length
// is a single byte, so it must not exceed 255 bytes.
std::vector<uint8_t> BuildBinaryReply(const HostStatus& status) {
    std::vector<uint8_t> data;
    auto tag = [&data](uint8_t id, const std::vector<uint8_t>& body) {
        data.push_back(id);
        data.push_back(static_cast<uint8_t>(body.size()));
        data.insert(data.end(), body.begin(), body.end());
    };
    tag(0x01, {status.state});
    // Zero is a real error code and is sent; only a negative value leaves the field out.
    if (status.error >= 0) tag(0x02, {static_cast<uint8_t>(status.error)});
    if (!status.warnings.empty()) tag(0x04, status.warnings);
    if (!status.inks.empty()) {
        static constexpr uint8_t kColours[] = {0, 0, 0, 1, 2, 3};  // by cartridge code 0..5
        std::vector<uint8_t> body = {3};
        for (const HostInk& ink : status.inks) {
            body.push_back(ink.code);
            // Each ink adds three bytes: {3, 72} becomes 03 01 48. Codes from 6 up lie outside the
            // table and get colour 0.
            body.push_back(ink.code < 6 ? kColours[ink.code] : 0);
            body.push_back(ink.level);
        }
        tag(0x0F, body);
    }
    if (status.logo != -1) {
        auto logo = static_cast<uint32_t>(status.logo);
        // The logo value goes high byte first, so 0x001 becomes 00 01, unlike the total length
        // below, which goes low byte first.
        tag(0x24, {static_cast<uint8_t>(logo >> 8), static_cast<uint8_t>(logo)});
    }
    const char header[] = "@BDC ST2\r\n";
    std::vector<uint8_t> reply(header, header + std::strlen(header));
    reply.push_back(static_cast<uint8_t>(data.size() & 0xFF));
    reply.push_back(static_cast<uint8_t>(data.size() >> 8));
    reply.insert(reply.end(), data.begin(), data.end());
    return reply;
}

// The printer's direct status channel: its rows keep their sub buttons.
constexpr uint32_t kChannel = 0x10000005;

std::unique_ptr<CPrinterStatus> MakeHostStatus(const HostStatus& status) {
    CStatusInfo info;
    // A forced number needs no reply, so the parser gets a null buffer of length 0.
    if (status.forcedNo != 0)
        return info.CreateStatusObject(kChannel, nullptr, 0, status.forcedNo, 0, 0);
    std::vector<uint8_t> reply = BuildBinaryReply(status);
    return info.CreateStatusObject(kChannel, reply.data(), static_cast<int>(reply.size()), 0, 0, 0);
}

// A negative remainSeconds means the time is unknown: the valid flag and the time both become 0.
// With 150 they become 1 and 150.
PMJobRecord MakeHostJob(uint32_t jobId, const std::wstring& document, int page, int copy, int done,
                        int total, int remainSeconds, bool paused) {
    PMJobRecord job = {};
    job.dwJobId = jobId;
    job.dwParam = 1;
    auto copyName = [](char16_t* out, const std::wstring& text) {
        // Copies at most kPMNameChars - 1 characters. The record was zeroed before, so even a
        // shortened name keeps its terminating zero.
        for (size_t i = 0; i + 1 < kPMNameChars && i < text.size(); ++i)
            out[i] = static_cast<char16_t>(text[i]);
    };
    copyName(job.szDocument, document);
    job.wPaperSource = 1;
    job.wMediaType = 2;
    job.wPaperSize = 9;
    copyName(job.szPaperSource, L"Rear Tray");
    copyName(job.szMediaType, L"Plain Paper");
    copyName(job.szPaperSize, L"A4");
    job.dwJobStatus = paused ? KVM_JOBSTATUS_PAUSED : 0;
    job.dwSheets1 = static_cast<uint32_t>(page);
    job.dwSheets2 = static_cast<uint32_t>(copy);
    job.dwProgress = static_cast<uint32_t>(done);
    job.dwProgressMax = static_cast<uint32_t>(total);
    job.dwRemainTimeValid = remainSeconds >= 0 ? 1 : 0;
    job.dwRemainTime = remainSeconds >= 0 ? static_cast<uint32_t>(remainSeconds) : 0;
    return job;
}

CStatusHost::CStatusHost(HMODULE resModule, std::wstring printer, std::wstring port,
                         std::wstring datFile, std::wstring modelId)
    : CModelessDialog(102, resModule),
      m_strPrinter(std::move(printer)),
      m_strPort(std::move(port)),
      m_strDatFile(std::move(datFile)),
      m_strModelId(std::move(modelId)) {}

// The window is destroyed here, not left to the base class, so that messages sent meanwhile still
// find this class's DialogProc and a live m_View.
CStatusHost::~CStatusHost() {
    // The meter classes can only go once their windows are gone.
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
    m_View.End();
}

bool CStatusHost::Create() {
    // A resource module that is already set is kept; the host supplies its own only when there is
    // none.
    if (!CanRun()) return false;
    // Status messages come from the process's resource module, as in the library.
    if (Globals().hResInstance == nullptr) Globals().hResInstance = m_hResModule;
    if (!CDialogView::RegisterControls(m_hResModule)) return false;
    HWND hwnd = CreateDialogParamW(m_hResModule, MAKEINTRESOURCEW(m_nTemplate), nullptr,
                                   StaticDialogProc, reinterpret_cast<LPARAM>(this));
    // WM_INITDIALOG is handled inside CreateDialogParamW, so OnInitDialog has already set
    // m_bInitialised. If the view failed, this returns false although the window exists; the
    // destructor then removes it.
    return hwnd != nullptr && m_bInitialised;
}

BOOL CStatusHost::OnInitDialog() {
    m_bInitialised = m_View.Initialize(m_hWnd, m_hResModule, m_strDatFile, m_strModelId, this);
    return TRUE;
}

// Both pointers are used for two refreshes, and job may be null.
void CStatusHost::Apply(const CPrinterStatus* status, const CProgressInfo* job, int type) {
    m_View.SetViewStatus(status, job);
    m_View.ChangeDialogType(type);
    // A second refresh in the new type, as the controller does on its next update.
    m_View.SetViewStatus(status, job);
}

INT_PTR CStatusHost::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_DRAWITEM:
            return m_View.DrawItem(static_cast<UINT>(wParam),
                                   reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))
                       ? TRUE
                       : FALSE;
        case WM_CTLCOLORDLG:
            // The colour messages are among the few for which a dialog procedure returns its
            // result, a brush, directly. A stock brush must not be deleted, so nobody has to own
            // it.
            return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            // The brush fills only the control's background; the text background has its own
            // colour and would otherwise stand out against the white.
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
        case WM_CLOSE:
            End(IDCANCEL);
            return TRUE;
    }
    return CModelessDialog::DialogProc(msg, wParam, lParam);
}
