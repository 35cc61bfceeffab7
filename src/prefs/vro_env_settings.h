// What the preferences dialog reads and stores: the per-user settings of one printer, with the
// model data file's defaults written back where a value is missing.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One row of the notification list.
struct NotifyEntry {
    int nNumber = 0;
    int bOn = 0;
    std::wstring strValueName;  // "%03d" of the number
    std::wstring strText;
};

// The rows the resource module offers: count from its string 1000, texts from 1001 + k.
std::vector<NotifyEntry> LoadNotifyEntries(HMODULE resModule);

class CVroEnvSettings {
  public:
    CVroEnvSettings(std::wstring keyPath, std::wstring datFile, std::wstring modelID);

    // The first form's switches; missing values take the model's defaults, written back.
    void GetFromReg();
    // Each row's state from "Notify"; a missing value takes "ITEM" + three digits of the
    // model, written back.
    void ReadNotify(std::vector<NotifyEntry>* items) const;
    // The Defaults button: sound and rows from the model data file (nothing stored yet).
    void LoadDefaults(std::vector<NotifyEntry>* items);
    // The second form's switches. The ordering ones exist only with the driver's ordering key;
    // the package switch only when its control is there.
    void GetSecondFormFromReg(const std::wstring& driverName, bool packageControl);
    // False when the per-user key does not open; then nothing is stored.
    bool SetToReg(const std::vector<NotifyEntry>& items) const;

    int m_bSoundNotifyEnable = 0;
    int m_bTrayIconEnable = 0;
    int m_nTrayIconSelected = 0;
    bool m_bSoundSupported = true;

    bool m_bSecondForm = false;
    bool m_bIoUsed = false;  // the driver's ordering key exists
    int m_bIoEnablePopup = 0;
    bool m_bBannerEnabled = false;  // "QB_GetBanner" was 0 or 1
    int m_bBanner = 0;
    bool m_bEnvCheckUsed = false;
    int m_bEnvCheck = 0;

  private:
    std::wstring m_strKeyPath;
    std::wstring m_strDatFile;
    std::wstring m_strModelID;
};
