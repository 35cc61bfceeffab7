// Status objects from replies and forced numbers, the offline check and the choice of the
// trouble-shooting offer, on the sample printer with the package's stand-ins.
#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "comm/qx_api_channel.h"
#include "config/printer_handle.h"
#include "interface/module_state.h"
#include "support/sim_scenario.h"
#include "status/print_job_probe.h"
#include "status/status_info.h"
#include "status/status_tables.h"
#include "status/reply_builder.h"
#include "status_test_env.h"

namespace {

// Replaces the spooler query with a fixed count of one waiting job, whatever handle comes in, so
// the offline button can be tested without queueing a job.
DWORD OneJob(HANDLE) {
    return 1;
}

// Both helpers end in CreateStatusObject. Forced passes no reply, so the status number alone picks
// the row; Reply passes number 0, so the bytes have to supply the status.
class StatusInfoTest : public testing::Test {
  protected:
    // A fatal failure here also keeps the test body from running against a half-prepared printer.
    void SetUp() override { ASSERT_TRUE(env.Ready()); }
    // The enumerator is set outside the fixture object, so without this reset OneJob would go on
    // answering for the tests that follow.
    void TearDown() override { SetPrintJobEnumerator(nullptr); }

    std::unique_ptr<CPrinterStatus> Forced(uint32_t channel, int32_t statusNo, uint32_t network = 0,
                                           uint32_t resetMark = 1) {
        return info.CreateStatusObject(channel, nullptr, 0, statusNo, network, resetMark);
    }
    // The tests pass a temporary and read the object after it is gone, so the returned object must
    // not point into the reply bytes.
    std::unique_ptr<CPrinterStatus> Reply(uint32_t channel, const Bytes& reply) {
        return info.CreateStatusObject(channel, reply.data(), static_cast<int>(reply.size()), 0, 0,
                                       1);
    }

    // Declared before info, so it is built first and destroyed last.
    StatusTestEnv env;
    CStatusInfo info;  // no data file: no trouble-shooting look-up
};

}  // namespace

TEST_F(StatusInfoTest, RepliesDecodeIntoTheirRows) {
    auto low = Reply(4, AsciiReply("ST:04;WR:11;IQ:64320000;"));
    ASSERT_NE(low, nullptr);
    EXPECT_TRUE(low->IsDecoded());
    EXPECT_EQ(low->RealStatusNo(), kStatusInkLow);
    EXPECT_EQ(low->StatusData().WarningBits, 0x10u);
    EXPECT_EQ(low->StatusData().InkConditionBits, 0x1100u);
    EXPECT_EQ(low->Picture()[0], low->StatusInfo()[kColPictureType]);

    // Twelve bytes follow the leading 3, laid out as four groups of three. The group with 2 in the
    // middle ends in 'n' while two others end in 0, so one reply raises a missing slot and an
    // empty ink, and the expected 25 shows which one is reported.
    Bytes inks = BinaryReply()
                     .Tag(0x01, {0x00})
                     .Tag(0x02, {0x05})
                     .Tag(0x0F, {3, 0x03, 1, 0, 0x05, 3, 40, 0x04, 2, 'n', 0x01, 0, 0})
                     .Build();
    auto missing = Reply(0x10000005, inks);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->RealStatusNo(), 25);  // slot 2 not installed is tested before ink out

    EXPECT_EQ(Reply(4, AsciiReply("ST:04;", 0x00)), nullptr);  // no end mark: refused
    // The channel decides which format is read: an hbm reply is refused on channel 4, just as the
    // next test has an @BDC reply refused on 0x2000001.
    EXPECT_EQ(Reply(4, Bytes{'h', 'b', 'm', 0xFE, 1, 22}), nullptr);

    // Null is kept for refused replies. No reply and number 0 still give an object, with a BDC row
    // and the default status.
    auto none = Forced(4, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->IsDecoded());
    EXPECT_EQ(none->StatusInfo()[kColFormat], kFormatBdc);
    EXPECT_EQ(none->RealStatusNo(), kStatusDefault);
}

TEST_F(StatusInfoTest, HbmRepliesOnTheirChannel) {
    // After the three-letter mark come records of tag, length and body. Tag 0x01 with its one byte
    // is passed over, then tag 0xFE with two bytes (22, 0) gives kStatusCommError2.
    auto comm = Reply(0x2000001, Bytes{'h', 'b', 'm', 0x01, 1, 0, 0xFE, 2, 22, 0});
    ASSERT_NE(comm, nullptr);
    // IsDecoded stays false although the reply was accepted, so it cannot serve as a test for a
    // usable hbm reply.
    EXPECT_FALSE(comm->IsDecoded());
    EXPECT_EQ(comm->StatusInfo()[kColFormat], kFormatHbm);
    EXPECT_EQ(comm->RealStatusNo(), kStatusCommError2);
    // The mark is accepted in capitals too, and a code of 5 ends in the default status instead of
    // a refusal.
    auto other = Reply(0x2000001, Bytes{'H', 'B', 'M', 0xFE, 1, 5});
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->RealStatusNo(), kStatusDefault);
    // The trailing 0xFF record of length 0 gets the whole reply refused, even though a 0xFE record
    // comes first.
    EXPECT_EQ(Reply(0x2000001, Bytes{'h', 'b', 'm', 0xFE, 1, 22, 0xFF, 0}), nullptr);
    EXPECT_EQ(Reply(0x2000001, AsciiReply("ST:04;")), nullptr);
}

TEST_F(StatusInfoTest, OfflineSubButtonOnlyWhileAJobWaits) {
    auto zero = Forced(0, kStatusOffline);  // no format-0 row for 59: the last row
    ASSERT_NE(zero, nullptr);
    const int32_t* last = StatusInfoRow(StatusInfoRowCount() - 1);
    EXPECT_TRUE(std::equal(zero->StatusInfo().begin(), zero->StatusInfo().end(), last));

    // The spooler here lists no jobs: the production path drops the button.
    auto idle = Forced(4, kStatusOffline);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->RealStatusNo(), kStatusOffline);
    EXPECT_EQ(idle->StatusInfo()[kColSubButton], 0);

    SetPrintJobEnumerator(OneJob);
    // The network flag and a cleared reset mark can take printer-command buttons away, as the next
    // test shows. The offline cancel button must survive both as long as a job waits.
    auto waiting = Forced(4, kStatusOffline, 0x8000, 0);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->StatusInfo()[kColMainButton], kButtonDefault);
    EXPECT_EQ(waiting->StatusInfo()[kColSubButton], kButtonOfflineCancel);
}

TEST_F(StatusInfoTest, PrinterCommandButtonsOnlyOnTheDirectCommandChannel) {
    struct Case {
        const char* what;
        uint32_t channel;
        int32_t statusNo;
        uint32_t network;
        uint32_t resetMark;
        int32_t main;
        int32_t sub;
    } cases[] = {
        {"command channel keeps both", 0x10000005, 5, 0, 0, 1606, 1608},
        {"no channel keeps both", 0, 1000, 0, 0, 1600, 0},
        {"other channel, no reset mark", 0x10000003, 5, 0, 0, 1601, 0},
        {"other channel, reset mark kept", 0x10000003, 5, 0, 1, 1606, 0},
        {"network command channel", 0x10000005, 5, 0x8000, 1, 1606, 0},
        {"paper discharge always goes", 4, kStatusPaperJam, 0, 1, 1601, 0},
        {"default buttons untouched", 4, kStatusReady, 0x8000, 0, 1600, 0},
    };
    // Status 5 shows the rule: its row holds 1606 and 1608, and channel 0x10000005 without the
    // network flag keeps both, even with reset mark 0. On 0x10000003 the sub button becomes 0,
    // while 1606 stays with reset mark 1 and turns into 1601 with 0. The network flag makes
    // 0x10000005 behave like the other channel.
    for (const auto& c : cases) {
        auto status = Forced(c.channel, c.statusNo, c.network, c.resetMark);
        ASSERT_NE(status, nullptr) << c.what;
        EXPECT_EQ(status->StatusInfo()[kColMainButton], c.main) << c.what;
        EXPECT_EQ(status->StatusInfo()[kColSubButton], c.sub) << c.what;
        // The mark comes back as it was passed in, also where it changed the buttons.
        EXPECT_EQ(status->ResetMark(), c.resetMark) << c.what;
    }
}

TEST_F(StatusInfoTest, WorkOfflineAttributeOfTheSpooler) {
    EXPECT_EQ(CStatusInfo::CheckPrinterOffline(env.Printer()), 0);
    // Writing a level 2 record needs administer rights on the printer, which a handle opened with
    // the default access may lack.
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE raw = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<wchar_t*>(env.Printer().c_str()), &raw, &access));
    UniquePrinter printer(raw);
    // SetPrinterW at level 2 takes the whole record, so the current one is read, changed and
    // written back. A failed ASSERT leaves only the lambda, and the check after the call still
    // runs.
    auto setAttributes = [&](DWORD attributes) {
        std::vector<BYTE> buffer = GetPrinterInfo2(printer.get());
        ASSERT_FALSE(buffer.empty());
        auto* pi = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
        pi->Attributes = attributes;
        // With a null descriptor the call leaves the printer's security settings as they are.
        pi->pSecurityDescriptor = nullptr;
        ASSERT_TRUE(SetPrinterW(printer.get(), 2, buffer.data(), 0));
    };
    // The buffer is a temporary that is freed at the end of this statement, so the value is copied
    // out and no pointer into it is kept.
    const DWORD before =
        reinterpret_cast<PRINTER_INFO_2W*>(GetPrinterInfo2(printer.get()).data())->Attributes;
    setAttributes(before | PRINTER_ATTRIBUTE_WORK_OFFLINE);
    EXPECT_EQ(CStatusInfo::CheckPrinterOffline(env.Printer()), 1);
    setAttributes(before & ~PRINTER_ATTRIBUTE_WORK_OFFLINE);
    EXPECT_EQ(CStatusInfo::CheckPrinterOffline(env.Printer()), 0);
    // An unknown printer gives 0 as well, so 0 alone does not prove that the printer exists.
    EXPECT_EQ(CStatusInfo::CheckPrinterOffline(L"KV No Such Printer"), 0);
}

TEST_F(StatusInfoTest, TroubleShootingOfferByStatusAndConnection) {
    // Must come before anything that loads the communication library, which finds its scenario
    // through the environment set here.
    SimScenario sim(env.Scenario(0x0007));
    // The fixture's own interpreter has no data file and so makes no trouble-shooting look-up;
    // this one has it.
    CStatusInfo withData(Globals().BaseInfo.DatFileName());
    // kNetwork is kDirect with the 0x8000 bit added. kUnknown is no mode at all: it selects a
    // scenario that names another printer.
    constexpr unsigned kDirect = 0x0007, kNetwork = 0x8007, kUnknown = 0;
    struct Case {
        const char* what;
        int32_t statusNo;
        unsigned mode;
        const char* script;
        int setupUtility;
        int32_t kind;
        uint16_t windowParam;
    } cases[] = {
        {"paper jam window", kStatusPaperJam, kDirect, "", 0, kTroublePaperJamWindow, 0},
        {"no paper jam window: help pages", kStatusPaperJam, kDirect, "UtIsSupportTypeW.4 = 0", 0,
         kTroubleHelpResource, 0},
        {"ink out: utility", 2, kDirect, "", 0, kTroubleInkUtility, 0},
        {"utility declines: ink window", 2, kDirect, "UtIsSupportTypeW.0 = 0", 0, kTroubleInkWindow,
         0},
        {"network ink low: ink window", kStatusInkLow, kNetwork, "", 0, kTroubleInkWindow, 1},
        {"network paper jam", kStatusPaperJam, kNetwork, "", 0, kTroublePaperJamWindow, 0},
        {"printer unknown to the library", 2, kUnknown, "", 0, kTroubleInkWindow, 0},
        {"setup utility", kStatusInkSetup, kDirect, "", 1, kTroubleSetupUtility, 0},
        {"setup switch off", kStatusInkSetup, kDirect, "", 0, kTroubleInkUtility, 0},
        {"page switched off in the data file", kStatusReady, kDirect, "", 0, kTroubleNone, 0},
    };
    // One interpreter serves all the rows, so each row sets scenario, script and setup switch anew
    // before it creates a status. An empty script thus also withdraws the refusal scripted by an
    // earlier row.
    for (const auto& c : cases) {
        sim.Rewrite(c.mode == kUnknown ? std::string("[printer]\nname = Someone Else\n")
                                       : env.Scenario(c.mode));
        env.WriteUtilityScript(c.script);
        Globals().State.nSetupUtility = c.setupUtility;
        // The network argument is 0 even in the network rows: the connection must be learned from
        // the simulated printer, not from the caller.
        auto status = withData.CreateStatusObject(kCommandChannel, nullptr, 0, c.statusNo, 0, 1);
        ASSERT_NE(status, nullptr) << c.what;
        TroubleDialogInfo ts;
        EXPECT_EQ(status->GetTroubleDialogInfo(&ts), c.kind) << c.what;
        EXPECT_EQ(ts.wWindowParam, c.windowParam) << c.what;
        EXPECT_EQ(ts.hResource != nullptr, c.kind == kTroubleHelpResource) << c.what;
    }
    // The log covers the whole loop. The two refusals looked for below come from the rows that
    // script UtIsSupportTypeW.4 and UtIsSupportTypeW.0 as 0.
    const std::string log = env.UtilityLog();
    const std::string names = Narrow(env.Printer()) + ", KORVA KV-1000 Series";
    EXPECT_NE(log.find("UtIsSupportTypeW(" + names + ", 4) -> 0"), std::string::npos) << log;
    EXPECT_NE(log.find("UtIsSupportTypeW(" + names + ", 0) -> 0"), std::string::npos) << log;
    // Choosing never runs the utility; only the trouble-shooting button does.
    EXPECT_EQ(log.find("UtInkReplacementW("), std::string::npos) << log;
    EXPECT_EQ(log.find("Wnd"), std::string::npos) << log;
}

// Hosts ask for the offer at every status update all day: the utility module is loaded once
// and stays until the interpreter ends, instead of being loaded and freed per look-up.
TEST_F(StatusInfoTest, UtilityModuleStaysLoadedWhileTheInterpreterLives) {
    SimScenario sim(env.Scenario(0x0007));
    env.WriteUtilityScript("");
    const wchar_t kUtility[] = L"K_VUTL1.DLL";
    // If something else already held the module, the checks below could not show who keeps it
    // loaded. GetModuleHandleW adds no reference, so looking does not keep it alive either.
    ASSERT_EQ(GetModuleHandleW(kUtility), nullptr);
    {
        // The inner block ends the interpreter while the scenario and environment still stand, so
        // the last check sees only what its destructor released.
        CStatusInfo withData(Globals().BaseInfo.DatFileName());
        HMODULE first = nullptr;
        constexpr int32_t kInkOut = 2;
        for (int32_t statusNo :
             {kInkOut, int32_t{kStatusPaperJam}, kInkOut, int32_t{kStatusInkLow}}) {
            auto status = withData.CreateStatusObject(kCommandChannel, nullptr, 0, statusNo, 0, 1);
            ASSERT_NE(status, nullptr);
            TroubleDialogInfo ts;
            EXPECT_NE(status->GetTroubleDialogInfo(&ts), kTroubleNone) << statusNo;
            const HMODULE loaded = GetModuleHandleW(kUtility);
            ASSERT_NE(loaded, nullptr) << "freed after the look-up for " << statusNo;
            if (first == nullptr) first = loaded;
            EXPECT_EQ(loaded, first);
        }
        // The move must hand over the loaded module. At the end of the block moved is destroyed
        // first and the emptied withData after it, and the module must be gone once both have
        // ended.
        CStatusInfo moved(std::move(withData));
        EXPECT_NE(moved.CreateStatusObject(kCommandChannel, nullptr, 0, kInkOut, 0, 1), nullptr);
        EXPECT_EQ(GetModuleHandleW(kUtility), first);
    }
    EXPECT_EQ(GetModuleHandleW(kUtility), nullptr) << "the interpreter left the module loaded";
}
