// Pure decisions and texts of the preferences and the tray start.
#include <gtest/gtest.h>

#include "prefs/command_file_text.h"
#include "prefs/pref_rules.h"
#include "prefs/startup_text.h"

// The fields are filled in a different order from the output, which must not matter. Quotes inside
// the printer name are not escaped, and the percent sign passes through as plain text.
TEST(CommandFileText, LinesInTheirFixedOrderOnlyForSetFields) {
    CommandFileFields fields;
    fields.bTd = true;
    fields.strModel = L"KV-1000";
    fields.bR = true;
    fields.strPrinter = L"Korva \"A\" 100%";
    fields.strPort = L"LPT1:";
    fields.strHwnd = L"1A2B";
    EXPECT_EQ(FormatCommandFileText(fields).value(),
              L"/P \"Korva \"A\" 100%\"\n/O \"LPT1:\"\n/M \"KV-1000\"\n/R\n/HWND \"1A2B\"\n/TD\n");
    EXPECT_EQ(FormatCommandFileText(CommandFileFields()).value(), L"");
}

// Each line has room for 276 characters with its closing zero. A line that does not fit gives no
// text at all, not a shortened one.
TEST(CommandFileText, ALineLongerThanItsBufferFailsTheWhole) {
    CommandFileFields fields;
    fields.strPrinter = std::wstring(270, L'x');  // "/P \"" + 270 + "\"\n" = 276 + zero
    EXPECT_FALSE(FormatCommandFileText(fields).has_value());
    fields.strPrinter = std::wstring(269, L'x');  // exactly 275 characters and the zero
    EXPECT_TRUE(FormatCommandFileText(fields).has_value());
}

TEST(StartupText, ProgramPathsAreQuotedEverywhere) {
    const std::wstring tray = L"C:\\Program Files\\KV\\K_VTRAY1.EXE";
    // The Run value names the command file after /FU and adds the registry root after /EF;
    // FuCommandLine below stops after the file.
    EXPECT_EQ(RunValueText(tray, L"C:\\T\\K_V1.tmp"),
              L"\"C:\\Program Files\\KV\\K_VTRAY1.EXE\" /FU \"C:\\T\\K_V1.tmp\" /EF \"HKCU\"");
    EXPECT_EQ(FuCommandLine(tray, L"f"), L"\"" + tray + L"\" /FU \"f\"");
    // The last argument picks the option set: false gives /P3, /O5 and a closing /R, true gives
    // /P1 and /O1 without /R. A quote inside the printer name is again copied as it is.
    EXPECT_EQ(DirectTrayCommandLine(tray, L"A\"B", L"LPT1:", L"KV", false),
              L"\"" + tray + L"\" /P3 \"A\"B\" /O5 \"LPT1:\" /M \"KV\" /R");
    EXPECT_EQ(DirectTrayCommandLine(tray, L"A", L"P", L"KV", true),
              L"\"" + tray + L"\" /P1 \"A\" /O1 \"P\" /M \"KV\"");
}

TEST(StartupText, OptionTextsOfTheInstallerAndTheEntryIcon) {
    EXPECT_EQ(EntryIconParamText(L"Abcd"), L"/TD\n/P4 \"Abcd\"");
    // A last argument of 0 adds the /R line and 1 leaves it out. The option digits differ between
    // these texts, so they cannot be swapped for one another.
    EXPECT_EQ(ExecuteIconText(L"Pr", L"KV-1000", 0), L"/P2 \"Pr\"\n/M7 \"KV-1000\"\n/R\n/I\n");
    EXPECT_EQ(ExecuteIconText(L"Pr", L"KV-1000", 1), L"/P2 \"Pr\"\n/M7 \"KV-1000\"\n/I\n");
    EXPECT_EQ(InstallerStartupText(L"Pr", L"USB001", L"KV"),
              L"/P2 \"Pr\"\n/O6 \"USB001\"\n/M \"KV\"");
}

TEST(StartupText, CommandFileNamedByARunValue) {
    // The file is the quoted text after /F or /FU, in either case and after one or more spaces. In
    // the first row the quoted program path and the /EF value must both be passed over. Without a
    // complete pair of quotes the result is empty.
    const struct {
        const wchar_t* value;
        const wchar_t* file;
    } cases[] = {
        {L"\"C:\\a b\\t.exe\" /FU \"C:\\T\\K_V1.tmp\" /EF \"HKCU\"", L"C:\\T\\K_V1.tmp"},
        {L"C:\\t.exe /F \"C:\\T\\K_V2.tmp\"", L"C:\\T\\K_V2.tmp"},
        {L"C:\\t.exe /fu  \"x.tmp\"", L"x.tmp"},
        {L"C:\\t.exe /FU C:\\T\\K_V1.tmp", L""},  // not quoted
        {L"C:\\t.exe /FX \"x\"", L""},
        {L"C:\\t.exe /FU \"unterminated", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandFileInRunValue(c.value), c.file) << c.value;
    EXPECT_TRUE(HasCommandFileName(L"C:\\Temp\\k_v1A2.TMP"));
    EXPECT_FALSE(HasCommandFileName(L"C:\\Temp\\report.tmp"));
    // Only the file name counts: K_V in the folder part is not enough. The two checks above show
    // that the case of the name is ignored.
    EXPECT_FALSE(HasCommandFileName(L"C:\\K_V\\notes.txt"));
}

// The name ends at the first comma, and blanks or tabs before it are trimmed. Text without a comma
// stays whole, and a leading comma leaves an empty name.
TEST(StartupText, PrinterOptionIsShortenedToItsName) {
    EXPECT_EQ(SplitPrinterFriendlyName(L"Korva KV-1000 ,winspool,LPT1:"), L"Korva KV-1000");
    EXPECT_EQ(SplitPrinterFriendlyName(L"Korva KV-1000"), L"Korva KV-1000");
    EXPECT_EQ(SplitPrinterFriendlyName(L"Name\t,x"), L"Name");
    EXPECT_EQ(SplitPrinterFriendlyName(L",x"), L"");
}

TEST(PrefRules, SettingsAndPictures) {
    // Only 1 means on; other stored numbers, such as 2 or 0xFFFFFFFF, are read as off.
    EXPECT_EQ(OnOffSetting(1), 1);
    EXPECT_EQ(OnOffSetting(2), 0);
    EXPECT_EQ(OnOffSetting(0xFFFFFFFF), 0);
    // Pictures run from 0 to 3, and larger stored numbers fall back to 0.
    const int pictures[][2] = {{0, 0}, {1, 1}, {3, 3}, {4, 0}, {7, 0}};
    for (const auto& p : pictures) EXPECT_EQ(TrayPictureSetting(p[0]), p[1]) << p[0];
    // With a first argument of 1, picture 0 gives 501 and picture 2 gives 503, while picture 3
    // gives 500. A first argument of 0 also gives 500, and the out-of-range 7 is treated like
    // picture 0.
    EXPECT_EQ(PreviewBitmapId(1, 0), 501u);
    EXPECT_EQ(PreviewBitmapId(1, 2), 503u);
    EXPECT_EQ(PreviewBitmapId(1, 3), 500u);
    EXPECT_EQ(PreviewBitmapId(0, 1), 500u);
    EXPECT_EQ(PreviewBitmapId(1, 7), 501u);
    // The four items come in the order of the dialog's rows, and an index past them gives 0.
    const int numbers[] = {12, 11, 9, 501, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(NotifyItemNumber(k), numbers[k]);
}

TEST(PrefRules, HelpContextsAndResults) {
    EXPECT_EQ(HelpContextFor(100, false), 0x3000u);
    EXPECT_EQ(HelpContextFor(203, false), 0x3005u);
    EXPECT_EQ(HelpContextFor(207, true), 0x3010u);
    EXPECT_EQ(HelpContextFor(208, false), 0x3015u);
    EXPECT_EQ(HelpContextFor(31038, true), 0x3020u);
    EXPECT_EQ(HelpContextFor(31037, true), 0x3025u);
    // The same control has a context only when the flag is true; 0 stands for none.
    EXPECT_EQ(HelpContextFor(31037, false), 0u);
    // Maps what a dialog box returns to the exported result: IDOK (1) to 0, IDCANCEL (2) to 1, and
    // the failure value -1 to 253.
    EXPECT_EQ(SettingResultFor(1), 0);
    EXPECT_EQ(SettingResultFor(2), 1);
    EXPECT_EQ(SettingResultFor(-1), 253);
    EXPECT_EQ(AgentRequestForMode(0), 3);
    EXPECT_EQ(AgentRequestForMode(1), 2);
    EXPECT_EQ(AgentRequestForMode(5), 1);
}

TEST(PrefRules, FormPromotionAndServiceDecisions) {
    // When the first argument is true the second decides and the third is ignored; when it is
    // false the third decides.
    EXPECT_TRUE(UseSecondForm(true, true, false));
    EXPECT_FALSE(UseSecondForm(true, false, true));
    EXPECT_TRUE(UseSecondForm(false, false, true));
    EXPECT_FALSE(UseSecondForm(false, false, false));

    // With a first argument of true, the value 1 is kept and 5 is replaced by zero. With false,
    // the second argument decides between deleting and leaving things alone.
    EXPECT_EQ(AdjustPromotion(true, true, 1), PromotionAdjust::kKeep);
    EXPECT_EQ(AdjustPromotion(true, true, 5), PromotionAdjust::kWriteZero);
    EXPECT_EQ(AdjustPromotion(false, true, 0), PromotionAdjust::kDelete);
    EXPECT_EQ(AdjustPromotion(false, false, 0), PromotionAdjust::kKeep);

    // exists, agent ok, enabling, shared
    EXPECT_EQ(SharedServiceAction(false, true, true, false), ServiceAction::kInstall);
    // Either a working agent or sharing is enough to install while enabling; with neither, a
    // missing service stays missing and an existing one is removed.
    EXPECT_EQ(SharedServiceAction(false, false, true, true), ServiceAction::kInstall);
    EXPECT_EQ(SharedServiceAction(false, false, true, false), ServiceAction::kNone);
    EXPECT_EQ(SharedServiceAction(true, false, true, false), ServiceAction::kRemove);
    // When disabling, an existing service is removed if the agent is fine, but left in place if
    // sharing still needs it and the agent is not.
    EXPECT_EQ(SharedServiceAction(true, true, false, true), ServiceAction::kRemove);
    EXPECT_EQ(SharedServiceAction(true, false, false, true), ServiceAction::kNone);
}
