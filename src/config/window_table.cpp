/*
 * Keeps the shared table that lets one window of a kind run per printer. MultiExecuteCheck works
 * out the section name and the record key and passes them to Register, which opens or creates the
 * section, looks the key up and appends a record when the walk meets the end marker. ClearEntry
 * later empties the slot through the section handle that Register gave out. Records are walked
 * from index 0 up to the marker, and a record whose first unit is zero is free for reuse. The
 * table lasts as long as some process holds the section open.
 */
#include "config/window_table.h"

#include <cstring>

#include "config/driver_files.h"
#include "config/private_registry.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

// A record is 1,040 bytes of name, 2 bytes of padding and three 8-byte slots at 1042, 1050 and
// 1058, ending at 1066. The tail cleared on reuse is 2 + 3 * 8 = 26 bytes.
constexpr size_t kOffsetPad = 1040;
constexpr size_t kOffsetSlot12 = 1042;  // kinds 1 and 2 (the status window)
constexpr size_t kOffsetSlot0 = 1050;   // kind 0 (the preferences dialog)
constexpr size_t kOffsetSlot3 = 1058;   // kind 3
constexpr size_t kTailBytes = 26;

BYTE* Record(void* view, size_t index) {
    return static_cast<BYTE*>(view) + index * CWindowTable::kRecordSize;
}

// The first UTF-16 unit of the name doubles as the record state: end marker, released, or in use.
WORD FirstUnit(const BYTE* record) {
    WORD unit;
    std::memcpy(&unit, record, sizeof(unit));
    return unit;
}

void SetFirstUnit(BYTE* record, WORD unit) {
    std::memcpy(record, &unit, sizeof(unit));
}

// Case-insensitive comparison of the stored name (bounded by its field) with the key.
bool NameEquals(const BYTE* record, const std::wstring& key) {
    // One unit more than the field, so a name that fills all 520 units still gets a terminator.
    wchar_t name[CWindowTable::kNameUnits + 1];
    std::memcpy(name, record, CWindowTable::kNameUnits * sizeof(wchar_t));
    name[CWindowTable::kNameUnits] = L'\0';
    return lstrcmpiW(name, key.c_str()) == 0;
}

// Kinds 1 and 2 share a slot, so a window of one blocks the other for the same printer.
bool SlotOffset(int kind, size_t* offset) {
    switch (kind) {
        case 0:
            *offset = kOffsetSlot0;
            return true;
        case 1:
        case 2:
            *offset = kOffsetSlot12;
            return true;
        case 3:
            *offset = kOffsetSlot3;
            return true;
        default:
            return false;
    }
}

HWND ReadSlot(const BYTE* record, size_t offset) {
    // Handles take 8 bytes whatever the pointer size, so 32-bit and 64-bit processes agree on the
    // layout. The slots are not 8-byte aligned, hence memcpy.
    uint64_t value;
    std::memcpy(&value, record + offset, sizeof(value));
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

void WriteSlot(BYTE* record, size_t offset, HWND hwnd) {
    const uint64_t value = reinterpret_cast<uintptr_t>(hwnd);
    std::memcpy(record + offset, &value, sizeof(value));
}

// -1: no record for the key (walk ended); otherwise the result of the registration.
int CheckMapPrinter(void* view, const std::wstring& key, int kind, HWND hOwn, HWND* phOther) {
    TraceScope trace(L"enter : CheckMapPrinter");
    for (size_t i = 0; i < CWindowTable::kRecordCount; ++i) {
        BYTE* record = Record(view, i);
        if (FirstUnit(record) == CWindowTable::kEndMarker) return -1;
        // Released records are passed over here too: their name reads as empty, and Register
        // refuses an empty key.
        if (!NameEquals(record, key)) continue;
        size_t offset = 0;
        if (!SlotOffset(kind, &offset)) {
            trace.Write(L"exit : CheckMapPrinter(1)\n");
            return 1;
        }
        HWND stored = ReadSlot(record, offset);
        if (stored == nullptr) {
            WriteSlot(record, offset, hOwn);
            trace.Write(L"exit : CheckMapPrinter(0)[1]\n");
            return 0;
        }
        // A handle whose window is gone, say after a crash, does not block the printer; its slot
        // is taken over below.
        if (IsWindow(stored)) {
            *phOther = stored;
            trace.Write(L"exit : CheckMapPrinter(1)\n");
            return 1;
        }
        WriteSlot(record, offset, hOwn);
        trace.Write(L"exit : CheckMapPrinter(0)[2]\n");
        return 0;
    }
    trace.Write(L"exit : CheckMapPrinter(0)[3]\n");
    return 0;
}

int AppendPrinter(void* view, const std::wstring& key, int kind, HWND hOwn) {
    size_t offset = 0;
    if (!SlotOffset(kind, &offset)) return 1;
    for (size_t i = 0; i < CWindowTable::kRecordCount; ++i) {
        BYTE* record = Record(view, i);
        const WORD first = FirstUnit(record);
        if (first != CWindowTable::kReleased && first != CWindowTable::kEndMarker) {
            if (!NameEquals(record, key)) continue;
            WriteSlot(record, offset, hOwn);  // added meanwhile by another process
            return 0;
        }
        // The end marker moves to the next record, which must exist.
        if (first == CWindowTable::kEndMarker && i + 1 >= CWindowTable::kRecordCount) return 2;
        // Releasing a record zeroes only its first unit. Without this clearing, "XY" written over
        // a released "ABCDEF" would read "XYCDEF".
        std::memset(record, 0, CWindowTable::kNameUnits * sizeof(wchar_t));
        std::memcpy(record, key.c_str(), key.size() * sizeof(wchar_t));
        std::memset(record + kOffsetPad, 0, kTailBytes);
        // The first name in a new table takes record 0 and moves the marker to record 1. The
        // marker never leaves record 499, so at most 499 names fit.
        if (first == CWindowTable::kEndMarker) {
            SetFirstUnit(Record(view, i + 1), CWindowTable::kEndMarker);
        }
        WriteSlot(record, offset, hOwn);
        return 0;
    }
    return 2;
}

}  // namespace

std::wstring WindowTableKey(const wchar_t* printerName, const wchar_t* portName) {
    if (printerName != nullptr && printerName[0] != L'\0') return printerName;
    return portName != nullptr ? portName : L"";
}

// Results 0 and 1 from the table hand the section to the caller, who must close it. When the
// section cannot be created or mapped the result is also 0, but *phSection stays null and *phOther
// is not written.
int CWindowTable::Register(const std::wstring& sectionName, const std::wstring& key, int kind,
                           HWND hOwn, HWND* phOther, HANDLE* phSection) {
    TraceScope trace(L"MultiExecuteCheck");
    if (phSection == nullptr || sectionName.empty() || key.empty()) return 2;
    *phSection = nullptr;
    HWND other = nullptr;
    UniqueHandle section(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            kSectionSize, sectionName.c_str()));
    // GetLastError must be read before another API call replaces it; it is what tells a new
    // section from one that already existed.
    const bool created = section && GetLastError() != ERROR_ALREADY_EXISTS;
    if (!section) return 0;  // no table: the window may go ahead
    UniqueView view(MapViewOfFile(section.get(), FILE_MAP_ALL_ACCESS, 0, 0, kSectionSize));
    if (!view) return 0;
    // A new section is zero-filled and would read as 500 released records; the marker in record 0
    // makes it an empty table.
    if (created) SetFirstUnit(Record(view.get(), 0), kEndMarker);

    int result = CheckMapPrinter(view.get(), key, kind, hOwn, &other);
    if (result < 0) {
        // The name needs room for its terminator: 519 units fit, 520 do not.
        if (key.size() >= kNameUnits) {
            trace.Write(L"exit  : MultiExecuteCheck\n");
            return 2;
        }
        result = AppendPrinter(view.get(), key, kind, hOwn);
        if (result == 2) return 2;
    }
    if (phOther != nullptr) *phOther = other;
    *phSection = section.release();
    trace.Write(L"exit  : MultiExecuteCheck\n");
    return result;
}

// Empties the slot without comparing the window in it, so only the caller whose registration
// succeeded should use this. A caller that got result 1 holds the section too, but the slot
// belongs to the other window.
void CWindowTable::ClearEntry(HANDLE hSection, const std::wstring& key, int kind) {
    size_t offset = 0;
    if (hSection == nullptr || !SlotOffset(kind, &offset)) return;
    UniqueView view(MapViewOfFile(hSection, FILE_MAP_ALL_ACCESS, 0, 0, kSectionSize));
    if (!view) return;
    for (size_t i = 0; i < kRecordCount; ++i) {
        BYTE* record = Record(view.get(), i);
        if (FirstUnit(record) == kEndMarker) return;
        if (FirstUnit(record) == kReleased || !NameEquals(record, key)) continue;
        WriteSlot(record, offset, nullptr);
        // The record may still serve windows of other kinds; it is released only once all three
        // slots are empty.
        if (ReadSlot(record, kOffsetSlot12) == nullptr &&
            ReadSlot(record, kOffsetSlot0) == nullptr &&
            ReadSlot(record, kOffsetSlot3) == nullptr) {
            SetFirstUnit(record, kReleased);
        }
        return;
    }
}

// Processes meet in the same table only if they arrive at the same name, so a missing printer
// name, driver or value falls back to one fixed default.
std::wstring WindowTableSectionName(const wchar_t* printerName) {
    if (printerName != nullptr && printerName[0] != L'\0') {
        const std::wstring driver = GetPrinterDriverName(printerName);
        if (!driver.empty()) {
            std::wstring name = GetPrivateRegString(
                printerName, driver, regnames::kDriverKeyPrefix + driver, regnames::kMapFileName);
            if (!name.empty()) return name;
        }
    }
    return CWindowTable::kDefaultSectionName;
}

int MultiExecuteCheck(const wchar_t* printerName, const wchar_t* portName, int kind, HWND hOwn,
                      HWND* phOther, HANDLE* phSection) {
    // Checked before the arguments are built, which would otherwise look up the driver for
    // nothing.
    if (phSection == nullptr) return 2;
    return CWindowTable::Register(WindowTableSectionName(printerName),
                                  WindowTableKey(printerName, portName), kind, hOwn, phOther,
                                  phSection);
}
