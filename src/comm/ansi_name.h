#pragma once

#include <string>

// The system code page form of a UTF-16 name, as the communication library takes names.
// False (with the system error in *pError) when the conversion fails.
bool ToAnsiName(const std::wstring& name, std::string* out, unsigned long* pError);
std::wstring FromAnsi(const char* text);
