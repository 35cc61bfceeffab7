// Command files and temporary parameter files for the started sibling programs: UTF-16 text in
// the temporary folder under a unique "K_V" name, read by the program named with /FU.
#pragma once

#include <string>

#include "prefs/command_file_text.h"

class CCommandFile {
  public:
    void Reset() { m_Fields = CommandFileFields(); }
    CommandFileFields& Fields() { return m_Fields; }

    // 1 with the file's full path, or 0; a half-written file is deleted.
    int Write(std::wstring* path) const;
    // Removes a file by its path, or by its name in the temporary folder when the plain name
    // does not exist.
    static bool Delete(const std::wstring& name);

  private:
    CommandFileFields m_Fields;
};

// The text and its terminating zero, in one write, with the temporary attribute. Without a
// temporary folder the current folder is used only when currentDirFallback is set. False (and
// nothing left behind) on failure.
bool WriteTempTextFile(const std::wstring& text, bool currentDirFallback, std::wstring* path);

// True when the file is one the library wrote: a "K_V....tmp" name whose text starts with an
// option. A Run value may name any file; only ours may be deleted.
bool IsOwnCommandFile(const std::wstring& path);
