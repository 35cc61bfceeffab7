/*
 * Wraps the platform's initialisation-file reads for one path and one section. The file is not
 * kept open or cached here: each read passes path and section to the platform again, and an empty
 * path gives the default or an empty result.
 */
#include "config/model_data_file.h"

#include <windows.h>

#include <algorithm>
#include <vector>

int CModelDataFile::ReadInt(const datkeys::IntKey& key) const {
    return ReadInt(key.pszName, key.nDefault);
}

int CModelDataFile::ReadInt(const wchar_t* key, int defaultValue) const {
    if (m_strPath.empty()) return defaultValue;
    return static_cast<int>(
        GetPrivateProfileIntW(m_strSection.c_str(), key, defaultValue, m_strPath.c_str()));
}

std::wstring CModelDataFile::ReadString(const wchar_t* key, unsigned maxChars) const {
    if (m_strPath.empty() || maxChars == 0) return {};
    std::vector<wchar_t> buffer(maxChars, L'\0');
    DWORD length = GetPrivateProfileStringW(m_strSection.c_str(), key, L"", buffer.data(), maxChars,
                                            m_strPath.c_str());
    return std::wstring(buffer.data(), std::min<DWORD>(length, maxChars - 1));
}

bool CModelDataFile::ReadSection(std::wstring* text) const {
    text->clear();
    if (m_strPath.empty()) return false;
    std::vector<wchar_t> buffer(kMaxSectionChars, L'\0');
    DWORD length = GetPrivateProfileSectionW(m_strSection.c_str(), buffer.data(), kMaxSectionChars,
                                             m_strPath.c_str());
    // The platform returns the buffer size less 2 when it had to cut the section, here 32765, so
    // lengths from there on are refused.
    if (length == 0 || length >= kMaxSectionChars - 2) return false;
    text->assign(buffer.data(), length);
    return true;
}
