// The two logo texts a genuine cartridge's chip carries. They are settings of the build (CMake
// cache variables KV_LOGO_WORD1 and KV_LOGO_WORD2, compiled into logo_words.cpp only); the
// defaults are this package's values: the maker's name in capitals ("KORVA"), and its
// ten-character form ("KORVA-INKS"). Plain C++.
#pragma once

#include <string_view>

std::wstring_view LogoWord1();
std::wstring_view LogoWord2();

// Whole text, letter case significant: anything else (a trailing blank too) is not genuine.
bool IsGenuineLogo(std::wstring_view logo);
