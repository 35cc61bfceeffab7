/*
 * Checks the shared memory table that lets processes find out whether a window of some kind is
 * already open for a printer. The tests register windows of their own and start
 * window_table_peer.exe to register others, then look at the results and at the raw records.
 * Register gives 0 when the window was entered, 1 with the other window's handle when a live one
 * holds the slot, and 2 when the request is refused. Peers keep their windows until the shared
 * event is signalled, so the event must be set before waiting for them to end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "config/win_handles.h"
#include "config/window_table.h"
#include "support/test_support.h"

namespace {

// The -1 stays when the peer could not be started or left no report, which no test mistakes for a
// result of Register.
struct PeerReport {
    int result = -1;
    HWND own = nullptr;
    HWND other = nullptr;
};

class WindowTable : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side apart. Tests within one process
        // share the names, so each must let go of the section before the next begins.
        const std::wstring tag = std::to_wstring(GetCurrentProcessId());
        m_section = L"KvWindowTableTest_" + tag;
        m_doneEvent = L"KvWindowTablePeerDone_" + tag;
        // Manual reset, so a single SetEvent releases every waiting peer and the event stays
        // signalled. It is named because the peer opens it by name.
        m_done.reset(CreateEventW(nullptr, TRUE, FALSE, m_doneEvent.c_str()));
        m_own = NewWindow();
    }
    // Peers are released and waited for first, since they hold section handles too. The named
    // section disappears with its last handle; one left open would carry records into the next
    // test.
    void TearDown() override {
        SetEvent(m_done.get());
        for (auto& peer : m_peers) WaitForSingleObject(peer.get(), 10000);
        for (HANDLE h : m_sections) CloseHandle(h);
        for (HWND w : m_windows) DestroyWindow(w);
    }

    HWND NewWindow() {
        HWND w = CreateWindowExW(0, L"STATIC", L"own", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
        m_windows.push_back(w);
        return w;
    }

    // Keeps the returned section handle open until TearDown, because the table would vanish with
    // the last handle to it.
    int Register(const std::wstring& key, int kind, HWND own, HWND* other) {
        HANDLE section = nullptr;
        int result = CWindowTable::Register(m_section, key, kind, own, other, &section);
        if (section != nullptr) m_sections.push_back(section);
        return result;
    }

    // Reads the table through a view of our own.
    std::wstring RecordName(size_t index) {
        UniqueHandle map(OpenFileMappingW(FILE_MAP_READ, FALSE, m_section.c_str()));
        UniqueView view(MapViewOfFile(map.get(), FILE_MAP_READ, 0, 0, 0));
        if (!view) return L"<no view>";
        // Records have a fixed size, and the first 16 bits tell a name from the end marker or a
        // released record.
        const auto* rec = static_cast<const BYTE*>(view.get()) + index * CWindowTable::kRecordSize;
        WORD first;
        std::memcpy(&first, rec, 2);
        if (first == CWindowTable::kEndMarker) return L"<end>";
        if (first == CWindowTable::kReleased) return L"<released>";
        // The text is copied into the result before the view is unmapped on return.
        return std::wstring(reinterpret_cast<const wchar_t*>(rec));
    }

    PeerReport RunPeer(const std::wstring& key, int kind) {
        const std::wstring report = TestBinDir() + L"wt_peer_" +
                                    std::to_wstring(GetCurrentProcessId()) + L"_" +
                                    std::to_wstring(m_peers.size()) + L".txt";
        DeleteFileW(report.c_str());
        // The order must match the arguments the peer reads: section, key, kind, report file,
        // event. Key and report path are quoted because they may contain spaces.
        std::wstring cmd = L"\"" + TestBinDir() + L"window_table_peer.exe\" " + m_section + L" \"" +
                           key + L"\" " + std::to_wstring(kind) + L" \"" + report + L"\" " +
                           m_doneEvent;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        PeerReport out;
        // CreateProcessW may write to the command line, so it gets the string's own buffer.
        if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &pi)) {
            return out;
        }
        CloseHandle(pi.hThread);
        // The peer is still running when RunPeer returns; its process handle is kept so that its
        // end can be waited for. It gives up by itself after 30 seconds without the event.
        m_peers.emplace_back(pi.hProcess);
        // The peer renames a whole report into place; a peer that ends first wrote none.
        for (int i = 0; i < 400 && !FileExists(report); ++i) {
            // The report is looked for again after the peer has ended, as it may have appeared
            // since the loop's own check.
            if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0 && !FileExists(report)) break;
            Sleep(25);
        }
        std::string text = ReadFileBytes(report);
        DeleteFileW(report.c_str());
        unsigned long long own = 0, other = 0;
        if (std::sscanf(text.c_str(), "%d %llu %llu", &out.result, &own, &other) == 3) {
            out.own = reinterpret_cast<HWND>(static_cast<uintptr_t>(own));
            out.other = reinterpret_cast<HWND>(static_cast<uintptr_t>(other));
        }
        return out;
    }

    std::wstring m_section, m_doneEvent;
    UniqueHandle m_done;
    HWND m_own = nullptr;
    std::vector<UniqueHandle> m_peers;
    std::vector<HANDLE> m_sections;
    std::vector<HWND> m_windows;
};

}  // namespace

TEST_F(WindowTable, OneWindowOfAKindPerPrinterAcrossProcesses) {
    PeerReport first = RunPeer(L"Korva KV-1000", 1);
    ASSERT_EQ(first.result, 0);
    EXPECT_EQ(RecordName(0), L"Korva KV-1000");
    EXPECT_EQ(RecordName(1), L"<end>");

    // A second status window, key differing only in case: told about the first.
    HWND other = nullptr;
    EXPECT_EQ(Register(L"KORVA kv-1000", 1, m_own, &other), 1);
    // Window handles are valid across processes, so the value the peer reported can be compared
    // directly.
    EXPECT_EQ(other, first.own);
    // Kind 2 shares the status window's slot.
    EXPECT_EQ(Register(L"Korva KV-1000", 2, m_own, &other), 1);

    // The preferences dialog registers beside it, in the same record.
    PeerReport prefs = RunPeer(L"Korva KV-1000", 0);
    EXPECT_EQ(prefs.result, 0);
    EXPECT_EQ(RecordName(1), L"<end>");

    // Once the first owner is gone, its stale handle is replaced.
    SetEvent(m_done.get());
    // The peer ends without calling ClearEntry, so it is the destroyed window that frees the slot,
    // not a cleared record.
    for (auto& peer : m_peers) WaitForSingleObject(peer.get(), 10000);
    EXPECT_EQ(Register(L"Korva KV-1000", 1, m_own, &other), 0);
    // A different live window is now told about m_own, which shows that the replacement was
    // stored.
    EXPECT_EQ(Register(L"Korva KV-1000", 1, NewWindow(), &other), 1);
    EXPECT_EQ(other, m_own);
}

TEST_F(WindowTable, ReleasedRecordIsReused) {
    HWND other = nullptr;
    ASSERT_EQ(Register(L"Printer A", 1, m_own, &other), 0);
    ASSERT_EQ(Register(L"Printer A", 0, m_own, &other), 0);
    ASSERT_EQ(Register(L"Printer B", 1, m_own, &other), 0);
    HANDLE section = m_sections.front();
    // The key is matched ignoring case here too. Clearing kind 1 leaves kind 0 in the record, so
    // it is not released yet.
    CWindowTable::ClearEntry(section, L"printer a", 1);
    EXPECT_EQ(RecordName(0), L"Printer A");  // the preferences dialog is still registered
    CWindowTable::ClearEntry(section, L"Printer A", 0);
    EXPECT_EQ(RecordName(0), L"<released>");
    ASSERT_EQ(Register(L"Printer C", 1, m_own, &other), 0);
    // The new printer fills the gap at index 0 and Printer B stays where it is, so the table does
    // not grow.
    EXPECT_EQ(RecordName(0), L"Printer C");
    EXPECT_EQ(RecordName(1), L"Printer B");
    EXPECT_EQ(RecordName(2), L"<end>");
}

TEST_F(WindowTable, RefusesWhatDoesNotFit) {
    HWND other = nullptr;
    HANDLE section = nullptr;
    // Called directly, because the helper above passes a valid section pointer in every case.
    EXPECT_EQ(CWindowTable::Register(m_section, L"P", 1, m_own, &other, nullptr), 2);
    EXPECT_EQ(CWindowTable::Register(m_section, L"", 1, m_own, &other, &section), 2);
    EXPECT_EQ(Register(std::wstring(520, L'x'), 1, m_own, &other), 2);
    // 519 characters and the terminating zero make 520, the most a record's name can hold. This
    // entry is the first of the 499.
    EXPECT_EQ(Register(std::wstring(519, L'x'), 1, m_own, &other), 0);
    // 499 printers fit; the 500th would push the end marker out of the section.
    for (int i = 1; i < 499; ++i) {
        ASSERT_EQ(Register(L"Printer " + std::to_wstring(i), 1, m_own, &other), 0) << i;
    }
    EXPECT_EQ(Register(L"One too many", 1, m_own, &other), 2);
    // A full table refuses new keys but still answers for those it holds.
    EXPECT_EQ(Register(L"Printer 17", 1, NewWindow(), &other), 1);
}

TEST(WindowTableKey, PortNameStandsInForAMissingPrinterName) {
    EXPECT_EQ(WindowTableKey(L"Korva KV-1000", L"USB001"), L"Korva KV-1000");
    EXPECT_EQ(WindowTableKey(L"", L"USB001"), L"USB001");
    // With both names missing the key is empty, which Register refuses with 2.
    EXPECT_EQ(WindowTableKey(nullptr, nullptr), L"");
}
