// The 32 exports of K_V6M0RD.dll: what hosts (monitor program, tray program, driver UI) call.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Monitoring run: the host's calling order is PrMonitoringStart, PrGetChannel, PrCheckModelID,
// PrGetTimerValue, PrGetStatus on every tick, PrMonitoringEnd.
int PrSetRegDefaultValue(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                         LPCWSTR DatFileName);
// Returns 0 when the names resolve and 1 when they do not.
int PrReleaseRegistry(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID);
// Returns 0 when a run is open and 1 otherwise. A job that prints to a file port is handed to a
// progress meter and also gives 1, with no run opened. JobInfo may be null; if not, its first four
// bytes state its total size and that many bytes must be readable.
int PrMonitoringStart(HWND hMonWnd, LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName,
                      LPCWSTR ModelID, LPCWSTR DatFileName, LPCWSTR ResourceName,
                      const BYTE* JobInfo);
// Returns 0 on success and 1 on failure, and needs an open run. pdwChannel may be null; otherwise
// it is set to 0 first, so 0 means no channel was found.
int PrGetChannel(DWORD* pdwChannel);
// Returns 1 when the printer reports the expected model, 2 when it reports another one and 0 when
// the model could not be learned. The void spells out an empty parameter list for C hosts.
int PrCheckModelID(void);
int PrGetStatus(int iEnableGetStatusErr, int* pbPopup, int* pbSoundPlay, int* pbPrinting,
                int* pnRealStatusNo, int* pnSimpleStatusNo);
// Returns 0 even when no run is open, and 1 when the library is not enabled.
int PrMonitoringEnd(void);
// Returns the polling period, or -1 on failure. pbNetwork may be null; it is written only once the
// channel mode is known.
int PrGetTimerValue(DWORD dwChannel, int* pbNetwork);

// Windows and sibling programs.
int PrStartPreference(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                      LPCWSTR DatFileName, LPCWSTR ResourceName);
int PrStartView(int ViewType, LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName,
                LPCWSTR ModelID, LPCWSTR DatFileName, LPCWSTR ResourceName, void* lpViewData,
                DWORD dwViewDataSize);
int PrDocumentProperties(LPCWSTR PrinterName);
int PrIconInstall(LPCWSTR PrinterOption, LPCWSTR DriverName, LPCWSTR ModelID);
int PrDisplaySpoolJob(LPCWSTR PrinterName, HWND hOwner);

// Tray-side ordering pop-ups.
// Each answers 1. lpRecord32 and lpInkInfo: a TrayInkRecord (32 bytes) or null for the levels
// of the printer's last published reply. PrPackagePopUp: Title and Text of the offer, null or
// empty for the resource module's. PrBrusSameDrvs: lpszArg2 and lpszArg3 are reserved.
int PrBrusalPopUp(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                  void* lpRecord32);
int PrSmrtBrusalPopUp(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                      void* lpInkInfo);
int PrBrusSameDrvs(LPCWSTR DriverName, LPCWSTR lpszArg2, LPCWSTR lpszArg3);
int PrPackagePopUp(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                   LPCWSTR Title, LPCWSTR Text);

// Ordering and links.
int PrBuyInkMsgDlg(HINSTANCE hInst, LPCWSTR lpszPrinterName);
int PrKvPromoMsgDlg(HINSTANCE hInst, LPCWSTR lpszPrinterName);
int PrGetGoKorvaUrl(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                    int iCategory, LPCWSTR lpszAddParam, int* lpnSize, LPWSTR lpszUrl);
int PrEntryIconDlg(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID);

// One-shot status query; buffers are released with PrReleasePrinterStatus only.
int PrGetPrinterStatus(LPCSTR lpszPrinterName, BYTE** lppStatus);
int PrGetPrinterStatus2(LPCWSTR lpszPrinterName, BYTE** lppStatus, BYTE* lpbyGenuine);
// Accepts null and does nothing with it. Anything else goes to GlobalFree, so it must be memory
// from the global heap and must not be released twice.
void PrReleasePrinterStatus(BYTE* lpStatus);

// Cartridge checks.
int PrCheckGenuineCartridgeA(LPCSTR lpszFriendlyName, void* lpSummary, void* lpDetail,
                             DWORD* lpdwDetailSize);
int PrCheckGenuineCartridgeW(LPCWSTR lpszFriendlyName, void* lpSummary, void* lpDetail,
                             DWORD* lpdwDetailSize);

// Ink and printer capability queries.
int PrGetVroSpec(LPCWSTR FriendlyName, DWORD Level, DWORD* lpdwSupportLevel, BYTE* lpData,
                 DWORD* lpdwData);
// Shares its parameter types and their order with PrGetVroSpec, PrGetInkStatus and
// PrGetInkStatusEx, so a host can call all four through one function pointer type.
int PrGetStaticInkInfo(LPCWSTR FriendlyName, DWORD Level, DWORD* lpdwSupportLevel, BYTE* lpData,
                       DWORD* lpdwData);
int PrGetInkStatus(LPCWSTR FriendlyName, DWORD Level, DWORD* lpdwSupportLevel, BYTE* lpData,
                   DWORD* lpdwData);
int PrGetInkStatusEx(LPCWSTR FriendlyName, DWORD Level, DWORD* lpdwSupportLevel, BYTE* lpData,
                     DWORD* lpdwData);
int PrGetVroMonitorTimer(LPCWSTR FriendlyName, int* lpbNetwork, int* lpnInterval);
int PrGetInkName(LPCWSTR FriendlyName, DWORD dwColorCode, LPWSTR lpszName, DWORD* lpdwData);

#ifdef __cplusplus
}
#endif
