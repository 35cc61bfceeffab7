// Fills display formats that come from the resource module. The format is outside text, so it
// never reaches printf: each conversion ("%s", "%d", "%ls", ...) takes the next argument text.
// Plain C++.
#pragma once

#include <string>
#include <vector>

// "%%" gives "%"; conversions beyond the arguments give nothing; a lone "%" at the end stays.
std::wstring FillFormat(const std::wstring& format, const std::vector<std::wstring>& args);
