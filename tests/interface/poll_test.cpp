// PrGetStatus on a sample printer served by the printer simulator.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <string>

#include "support/sim_scenario.h"
#include "config/printer_handle.h"
#include "config/reg_key.h"
#include "config/sample_package.h"
#include "interface/exports.h"

namespace {

// Polls a simulated printer through PrGetStatus and checks three results of each poll: the
// returned values, the status published in the printer's registry key, and the popup and sound
// decisions. The fixture starts the run and keeps that key open, so tests can plant values before
// a poll and read them after it. Some outcomes depend on the previous poll or on a "ComStatus"
// already stored, so the order of polls and writes within a test matters.
const wchar_t kDriver[] = L"KORVA KV-1000 Series";

// The outputs begin at -1, which none of the tests expects back, so a value the export left
// unwritten is noticed.
struct Poll {
    int result = 0, popup = -1, sound = -1, printing = -1, real = -1, simple = -1;
};

class PollTest : public ::testing::Test {
  protected:
    // Starts a run on a printer whose status channel 4 plays the given reply lines.
    void Start(const std::string& replies, const std::string& calls = {}, bool openChannel = true) {
        ASSERT_TRUE(m_printer.Added());
        const std::string extra = calls.empty() ? std::string() : "[calls]\n" + calls + "\n";
        m_sim = std::make_unique<SimScenario>(PrinterScenario(
            m_printer.Name(), "KV-1000",
            "channel = 0x10000005 0x0007\nchannel = 4 0x0004\n[status 4]\n" + replies + "\n",
            extra));
        ASSERT_EQ(PrMonitoringStart(nullptr, m_printer.Name().c_str(), kDriver, L"LPT1:",
                                    L"KV-1000", nullptr, nullptr, nullptr),
                  0);
        ASSERT_TRUE(m_target.Open(HKEY_CURRENT_USER, TargetPath(), false, KEY_ALL_ACCESS));
        if (openChannel) {
            ASSERT_EQ(PrGetChannel(nullptr), 0);
        }
    }
    void TearDown() override { PrMonitoringEnd(); }

    static std::wstring TargetPath() {
        return L"Software\\KORVA\\VRO3\\VROData\\KVLTarget\\P0000000000000000";
    }
    Poll DoPoll(int enableErr = 0) {
        Poll p;
        p.result = PrGetStatus(enableErr, &p.popup, &p.sound, &p.printing, &p.real, &p.simple);
        return p;
    }
    void SetOffline() {
        UniquePrinter printer;
        PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
        ASSERT_TRUE(
            OpenPrinterW(const_cast<LPWSTR>(m_printer.Name().c_str()), printer.put(), &access));
        std::vector<BYTE> info = GetPrinterInfo2(printer.get());
        ASSERT_FALSE(info.empty());
        // The strings of the structure lie in the same buffer and are reached by pointers, so the
        // block must stay alive and be passed back whole. Only the offline bit is added; the other
        // attributes are kept.
        auto* p2 = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
        p2->Attributes |= PRINTER_ATTRIBUTE_WORK_OFFLINE;
        ASSERT_TRUE(SetPrinterW(printer.get(), 2, info.data(), 0));
    }
    // The item is the notification code as text, such as "012", and a value of 1 lets that code
    // raise a popup.
    void SetNotify(const wchar_t* item, DWORD value) {
        CRegKey notify;
        ASSERT_TRUE(notify.Open(m_target.Handle(), L"Notify", true));
        notify.WriteDword(item, value);
    }

    ScopedUserHive m_hive;
    ScopedPrinter m_printer;
    std::unique_ptr<SimScenario> m_sim;
    CRegKey m_target;
};

}  // namespace

TEST_F(PollTest, ReplyIsDecodedPublishedAndNotified) {
    Start("reply = ascii st=00 er=06");
    m_target.WriteDword(L"SoundNotifyEnable", 1);
    SetNotify(L"012", 1);
    Poll p = DoPoll();
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.real, 5);  // paper out
    EXPECT_EQ(p.simple, 3);
    EXPECT_EQ(p.printing, 1);
    EXPECT_EQ(p.popup, 1);
    EXPECT_EQ(p.sound, 1);
    // The reply exactly as the printer sent it: header, length bytes, fields, form feed.
    const std::string fields = "ST:00;ER:06;\f";
    const std::string reply = "@BDC ST\r\n" + std::string(1, static_cast<char>(fields.size())) +
                              std::string(1, '\0') + fields;
    EXPECT_EQ(m_target.ReadStatus(), std::vector<BYTE>(reply.begin(), reply.end()));
    EXPECT_EQ(m_target.ReadDword(L"Channel"), 4u);
    EXPECT_EQ(m_target.ReadDword(L"ComStatus"), 1u);
    SetNotify(L"012", 0);
    p = DoPoll();
    EXPECT_EQ(p.popup, 0);
    // The sound stays off too, although "SoundNotifyEnable" is still 1.
    EXPECT_EQ(p.sound, 0);
}

TEST_F(PollTest, UnchangedStatusWhilePrintingIsNotNotifiedAgain) {
    Start("reply = ascii st=04 wr=20");  // status 32: simple 13, notification 501
    SetNotify(L"501", 1);
    m_target.WriteDword(L"SoundNotifyEnable", 1);
    Poll first = DoPoll();
    EXPECT_EQ(first.real, 32);
    EXPECT_EQ(first.simple, 13);
    EXPECT_EQ(first.popup, 1);
    // The switch for 501 is still on, so the missing popup comes from the unchanged status and not
    // from the settings.
    Poll again = DoPoll();
    EXPECT_EQ(again.result, 1);
    EXPECT_EQ(again.real, 32);
    EXPECT_EQ(again.popup, 0);
    EXPECT_EQ(again.sound, 0);
}

TEST_F(PollTest, NothingThisTimeAndBusyReads) {
    Start("reply = none\nreply = busy\nreply = ascii st=04");
    EXPECT_EQ(DoPoll().result, 0);
    Poll busy = DoPoll();
    EXPECT_EQ(busy.result, -1);
    // Zero and not the preset -1: a busy poll clears its outputs.
    EXPECT_EQ(busy.popup, 0);
    EXPECT_EQ(busy.sound, 0);
    EXPECT_EQ(busy.printing, 0);
    EXPECT_EQ(busy.real, 0);
    EXPECT_EQ(m_target.StatusSize(), 0u);  // nothing published yet
    EXPECT_EQ(DoPoll().real, 1);
}

TEST_F(PollTest, FirstReadNotAvailableWritesNothing) {
    // With no "times=", the rule holds for every read, so the reply line is not reached.
    Start("reply = ascii st=04", "QXGetStatus = -17");
    // Removed first, so that its absence after the poll proves that nothing was written.
    m_target.DeleteValue(L"ComStatus");
    Poll p = DoPoll();
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.real, 0);
    EXPECT_FALSE(m_target.HasValue(L"ComStatus"));
    EXPECT_EQ(m_target.StatusSize(), 0u);
}

TEST_F(PollTest, DecodedCommunicationErrorIsForcedNotPublished) {
    // ST 00 with no error field gives 21, while the same ST with ER 06 in the first test gives 5.
    // A 21 counts as a failed communication: the real status stays 0 and only the simple one, 11,
    // reflects it.
    Start("reply = ascii st=00");  // decodes to 21
    Poll p = DoPoll();
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.real, 0);
    EXPECT_EQ(p.simple, 11);  // forced 21
    EXPECT_EQ(m_target.StatusSize(), 0u);
    EXPECT_EQ(m_target.ReadDword(L"ComStatus"), 0u);
    // The argument 1 asks for errors to be reported, which changes the forced status from 21 to
    // 22, the simple status from 11 to 14 and "ComStatus" from 0 to 4.
    EXPECT_EQ(DoPoll(1).simple, 14);  // reported errors force 22
    EXPECT_EQ(m_target.ReadDword(L"ComStatus"), 4u);
}

TEST_F(PollTest, WithoutChannelTheKeptComStatusDecides) {
    // No channel is selected, so the reply is not read; the last check confirms that no status
    // call was made.
    Start("reply = ascii st=04", {}, false);
    SetOffline();
    // A kept "ComStatus" 3 forces status 16 even on an offline printer, and is left as it is;
    // on no channel (format 0) the row is the format's last one.
    m_target.WriteDword(L"ComStatus", 3);
    Poll p = DoPoll();
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.real, 0);
    EXPECT_EQ(p.simple, 11);
    EXPECT_EQ(m_target.ReadDword(L"ComStatus"), 3u);
    EXPECT_EQ(m_target.StatusSize(), 0u);
    // Any other kept value lets the offline printer force 59, which records "ComStatus" 5.
    m_target.WriteDword(L"ComStatus", 2);
    EXPECT_EQ(DoPoll().result, 1);
    EXPECT_EQ(m_target.ReadDword(L"ComStatus"), 5u);
    EXPECT_EQ(m_sim->CountCalls("QXGetStatus("), 0);
}

TEST_F(PollTest, OfflinePrinterForcesStatus59) {
    // The channel is open here but each read fails with -1, so the offline state decides. Status
    // 59 gives the simple status 12.
    Start("reply = ascii st=04", "QXGetStatus = -1");
    SetOffline();
    Poll p = DoPoll();
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.simple, 12);
    EXPECT_EQ(m_target.ReadDword(L"ComStatus"), 5u);
}
