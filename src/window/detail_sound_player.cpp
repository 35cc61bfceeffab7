/*
 * Picks the module that holds the sounds, plays them from its resources and stops them before that
 * module is released. A player exists only with a module, so Play needs no check of its own.
 */
#include "window/detail_sound_player.h"

#include <mmsystem.h>

#include "config/model_data_file.h"

std::unique_ptr<CDetailSoundPlayer> CDetailSoundPlayer::Create(const std::wstring& datFile,
                                                               const std::wstring& modelId,
                                                               const std::wstring& installPath,
                                                               HMODULE resources) {
    std::unique_ptr<CDetailSoundPlayer> player(new CDetailSoundPlayer());
    const std::wstring wavRes = datFile.empty()
                                    ? std::wstring()
                                    : CModelDataFile(datFile, modelId).ReadString(datkeys::kWavRes);
    if (!wavRes.empty()) {
        std::wstring path = installPath;
        if (!path.empty() && path.back() != L'\\') path += L'\\';
        path += wavRes;
        // Only its resources are used: never run code of it.
        player->m_hOwnModule.reset(LoadLibraryExW(
            path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        player->m_hModule = player->m_hOwnModule.get();
    } else {
        player->m_hModule = resources;
    }
    // A named module that fails to load also ends here: there is no fallback to the resource
    // module.
    if (player->m_hModule == nullptr) player.reset();
    return player;
}

CDetailSoundPlayer::~CDetailSoundPlayer() {
    // Runs before m_hOwnModule is released, since an asynchronous sound may still be using its
    // resource.
    Purge();
}

bool CDetailSoundPlayer::Play(int soundId) {
    m_bLastPlay = PlaySoundW(MAKEINTRESOURCEW(soundId), m_hModule,
                             SND_RESOURCE | SND_ASYNC | SND_NOWAIT | SND_NODEFAULT) != FALSE;
    // Stays set when a later start fails, because the earlier sound may still be playing.
    m_bPlayed = m_bPlayed || m_bLastPlay;
    return m_bLastPlay;
}

void CDetailSoundPlayer::Purge() {
    // A null name stops the process's current sound, hence the guard: a player that started
    // nothing must not cut off another's.
    if (m_bPlayed) PlaySoundW(nullptr, nullptr, 0);
    m_bPlayed = false;
}
