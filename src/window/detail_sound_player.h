// The module that holds the status window's sounds and their playing.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "config/win_handles.h"

class CDetailSoundPlayer {
  public:
    // The model's "WAVRES" module (install path + file name) when the data file names one,
    // otherwise the resource module; nullptr when neither is there (sounds are then off).
    static std::unique_ptr<CDetailSoundPlayer> Create(const std::wstring& datFile,
                                                      const std::wstring& modelId,
                                                      const std::wstring& installPath,
                                                      HMODULE resources);
    ~CDetailSoundPlayer();
    CDetailSoundPlayer(const CDetailSoundPlayer&) = delete;
    CDetailSoundPlayer& operator=(const CDetailSoundPlayer&) = delete;

    // Starts the sound resource asynchronously, without waiting for one already playing and
    // without a default sound. Remembers and returns whether it started.
    bool Play(int soundId);
    // Stops a sound this player started.
    void Purge();

    HMODULE Module() const { return m_hModule; }
    bool LastPlayStarted() const { return m_bLastPlay; }

  private:
    CDetailSoundPlayer() = default;

    UniqueModule m_hOwnModule;  // the "WAVRES" module, when loaded
    HMODULE m_hModule = nullptr;
    bool m_bLastPlay = false;
    bool m_bPlayed = false;  // something was started since the last purge
};
