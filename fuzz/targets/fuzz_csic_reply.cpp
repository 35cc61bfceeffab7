// Cartridge chip replies ("II:" and "IR:") and the driver data's encoded cartridge entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cartridge/csic_reply.h"

namespace {
void Check(bool condition) {
    if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size heap copy, so that any read past the end is reported.
    std::vector<uint8_t> copy(data, data + size);
    const int length = static_cast<int>(size);
    CsicCartridgeInfo records[kCsicSlots];
    const int index = size > 0 ? data[size - 1] % kCsicSlots : 0;
    const int result = AnalyzeInfomationData(copy.data(), length, records, index);
    Check(result == 1 || result == -1);
    for (int i = 0; i < kCsicSlots; ++i) {
        if (i != index) Check(records[i] == CsicCartridgeInfo());
    }
    Check(records[index].strLogo.size() <= size);

    int black = 0, color = 0;
    const int remain = AnalyzeRemainData(copy.data(), length, &black, &color);
    Check(remain >= -1 && remain <= 1);
    Check(black >= -1 && black <= 0xFFFF && color >= -1 && color <= 0xFFFF);

    // The same bytes as a driver-data value.
    std::wstring text(copy.begin(), copy.end());
    const std::wstring decoded = DecodeHexText(text.c_str(), static_cast<int>(text.size()), L"(R)");
    Check(decoded.size() <= kCsicTextMax);
    const CsicDatEntry entry = SplitCsicEntry(decoded);
    Check(entry.strName.size() <= decoded.size());
    return 0;
}
