// A file's "ProductVersion" through the first language and code page of its version resource.
#pragma once

#include <string>

// Empty when the file has no version resource or no such string; at most 260 characters.
std::wstring GetFileProductVersion(const std::wstring& path);
