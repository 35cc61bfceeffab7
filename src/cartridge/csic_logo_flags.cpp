/*
 * Turns a status's logo word and slot mask into one error flag per slot.
 */
#include "cartridge/csic_logo_flags.h"

#include "config/trace_scope.h"

int CsicWrDlg::CheckLOGOflagErr(int32_t logoWord, int32_t rcMask, CsicLogoFlags* flags) {
    TraceScope trace(L"CsicWrDlg::CheckLOGOflagErr");
    const auto word = static_cast<uint32_t>(logoWord);
    // Word 0x0201 with mask 0x3 gives 0x3, flagging slots 0 and 1.
    const int bits = static_cast<int>(static_cast<uint32_t>(rcMask) & ((word >> 8) | word) & 0xF);
    trace.Write(L"Logo check Result & RC flag = %#x\n", bits);
    if (flags != nullptr) {
        for (int i = 0; i < kCsicSlots; ++i) (*flags)[i] = (bits >> i) & 1;
    }
    return bits;
}
