/*
 * Two macro levels expand each build setting before it is stringized, so its words, not the
 * macro's name, become the wide literal compared.
 */
#include "cartridge/logo_words.h"

#define KV_LOGO_WIDEN2(x) L## #x
#define KV_LOGO_WIDEN(x) KV_LOGO_WIDEN2(x)

#ifndef KV_LOGO_WORD1
#define KV_LOGO_WORD1 KORVA
#endif
#ifndef KV_LOGO_WORD2
#define KV_LOGO_WORD2 KORVA - INKS
#endif

std::wstring_view LogoWord1() {
    return KV_LOGO_WIDEN(KV_LOGO_WORD1);
}

std::wstring_view LogoWord2() {
    return KV_LOGO_WIDEN(KV_LOGO_WORD2);
}

bool IsGenuineLogo(std::wstring_view logo) {
    return logo == LogoWord1() || logo == LogoWord2();
}
