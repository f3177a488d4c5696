#include "FormGotoBar.h"
#include "REditZyq.h"
#include "RStatusBar.h"
#include "StatusWindowFixture.h"

#include <QAction>
#include <QFontMetricsF>

namespace {

quint64 gNow = 0;
quint64 Now()
{
    return gNow;
}

// One go-to on the active document: where the cursor ends and what the status bar says.
struct GotoCase
{
    const char* text;
    Rint64 cursorBefore;
    int result;
    Rint64 cursorAfter; // -1: unchanged
    const char* status;
};

class GotoNavigate : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        gNow = 100000;
        RStatusBar::SetStatusClock(&Now);
        fSavedTypes[0] = TFormGotoBar::fGotoType[0];
        fSavedTypes[1] = TFormGotoBar::fGotoType[1];
        gConfig->fGotoHistory.Clear();
    }
    void TearDown() override
    {
        TFormGotoBar::fGotoType[0] = fSavedTypes[0];
        TFormGotoBar::fGotoType[1] = fSavedTypes[1];
        RStatusBar::SetStatusClock(nullptr);
        StatusWindowFixture::TearDown();
    }

    TFormGotoBar* Bar()
    {
        fWindow->ActionSearchGoto->trigger();
        return FormGotoBar;
    }

    // Runs each case from its own cursor; a warning's hold runs out between cases.
    void RunCases(TFormEdit* edit, const std::vector<GotoCase>& cases)
    {
        TFormGotoBar* bar = Bar();
        ASSERT_TRUE(bar);
        for (const GotoCase& c : cases) {
            SCOPED_TRACE(c.text);
            gNow += 10000;
            edit->SetCursor(c.cursorBefore, 0, -1, 0, -1);
            R_ShowStatusMessage(QStringLiteral("before"));
            EXPECT_EQ(bar->GotoAddress(QString::fromLatin1(c.text), TFormGotoBar::kCurrentType, false), c.result);
            EXPECT_EQ(edit->GetCursorPos(), c.cursorAfter < 0 ? c.cursorBefore : c.cursorAfter);
            EXPECT_EQ(Status(), QString::fromLatin1(c.status));
            if (c.result == 0) {
                EXPECT_EQ(edit->GetSelSize(), 0);
            }
        }
    }

    // Lines of ten characters as wide as the editor's character cell (its widest hex digit), so that visual
    // columns fall on characters in any test font.
    static QByteArray Lines(int count, const QFont& font)
    {
        const QFontMetricsF metrics(font);
        char widest = '0';
        for (char c : QByteArray("0123456789ABCDEF"))
            if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(QLatin1Char(widest)))
                widest = c;
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += QByteArray(10, widest) + "\n";
        return bytes;
    }

    int fSavedTypes[2] = {};
};

TEST_F(GotoNavigate, ByteSectorAndShortInAHexDocument)
{
    TFormEdit* edit = Open(QStringLiteral("a.bin"), QByteArray(4096, 'x'), QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->GetSectorSize(), 512);
    RunCases(edit, {
                       {"<0,b", 0x100, 0, 4096, "Jumped to byte 4096 [1000h]"},
                       {"<1,b", 0x100, 0, 4095, "Jumped to byte 4095 [FFFh]"},
                       {"+10h,b", 0x100, 0, 0x110, "Jumped to byte 272 [110h]"},
                       {"-0x10,b", 0x100, 0, 0xF0, "Jumped to byte 240 [F0h]"},
                       {"1F0h,b", 0, 0, 0x1F0, "Jumped to byte 496 [1F0h]"},
                       {"5,s", 0x100, 0, 5 * 512, "Jumped to sector 5 [5h]"},
                       {"+1,s", 0x100, 0, 512 + 0x100, "Jumped to sector 1 [1h] offset 256 [100h]"},
                       {"8,s", 0, 0, 4096, "Jumped to sector 8 [8h]"},
                       {"9,s", 0x100, -1, -1, "Sector out of range."},
                       {"0x10,w", 0, 0, 0x20, "Jumped to short 16 [10h]"},
                       {"0x801,w", 0x100, -1, -1, "Short address out of range."},
                       {"0x1001,b", 0x100, -1, -1, "Byte address out of range."},
                       {"-0x101,b", 0x100, -1, -1, "Byte address out of range."},
                       {"100,5", 0x100, -1, -1, "Column '5' not supported for this goto type."},
                       {"100,,b", 0x100, -1, -1, "Invalid address '100,'"},
                       {"12Gh,b", 0x100, -1, -1, "Invalid address '12Gh'"},
                   });
}

TEST_F(GotoNavigate, LinesAndColumnsInATextDocument)
{
    TFormEdit* probe = Open(QStringLiteral("probe.txt"), QByteArray("x\n"), QStringLiteral("&Text"));
    ASSERT_TRUE(probe);
    TFormEdit* edit = Open(QStringLiteral("a.txt"), Lines(40, probe->GetMainEditor()->font()), QStringLiteral("&Text"));
    ASSERT_TRUE(edit);
    const Rint64 line10col4 = 9 * 11 + 3;
    RunCases(edit, {
                       {"20,l", line10col4, 0, 19 * 11, "Jumped to line 20 [14h]"},
                       {"+0,3,l", line10col4, 0, 9 * 11 + 6, "Jumped to line 10 [Ah] col 7 [7h]"},
                       {"-2,l", line10col4, 0, 7 * 11 + 3, "Jumped to line 8 [8h] col 4 [4h]"},
                       {"10|5,l", 0, 0, 9 * 11 + 4, "Jumped to line 10 [Ah] col 5 [5h]"},
                       {"0,l", line10col4, -1, -1, "Line number out of range."},
                       {"500,l", line10col4, -1, -1, "Line number out of range."},
                       {"10|x,l", line10col4, -1, -1, "Invalid column 'x'"},
                   });

    // Back from the end: "<0" is the last line, "<1" the one before.
    const Rint64 lines = edit->GetNumLines();
    for (Rint64 back : {0, 1}) {
        gNow += 10000;
        ASSERT_EQ(FormGotoBar->GotoAddress(QStringLiteral("<%1,l").arg(back), TFormGotoBar::kCurrentType, false), 0);
        EXPECT_EQ(edit->GetCursorLine() + 1, lines - back);
    }
}

TEST_F(GotoNavigate, AbsoluteAddressesAreVirtualAndRelativeOnesFileOffsets)
{
    TFormEdit* edit = Open(QStringLiteral("a.bin"), QByteArray(256, 'x'), QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    edit->SetStartingAddress(0x1000, 1);
    RunCases(edit, {
                       {"0x1010,b", 0, 0, 0x10, "Jumped to byte 4112 [1010h]"},
                       {"+10h,b", 0x10, 0, 0x20, "Jumped to byte 4128 [1020h]"},
                       {"0x10,b", 0, -1, -1, "Byte address out of range."},
                   });
}

TEST_F(GotoNavigate, OutOfRangeTargetsAreRememberedButNotReplayed)
{
    TFormEdit* edit = Open(QStringLiteral("a.bin"), QByteArray(256, 'x'), QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    TFormGotoBar* bar = Bar();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GotoAddress(QStringLiteral("10h,b"), TFormGotoBar::kCurrentType, false), 0);
    EXPECT_EQ(bar->GetLastGotoText(), QStringLiteral("10h,b"));

    gNow += 10000;
    EXPECT_EQ(bar->GotoAddress(QStringLiteral("1000h,b"), TFormGotoBar::kCurrentType, false), -1);
    EXPECT_EQ(gConfig->fGotoHistory.Get(0), QStringLiteral("1000h,b"));
    EXPECT_EQ(bar->GetLastGotoText(), QStringLiteral("10h,b"));

    gNow += 10000;
    EXPECT_EQ(bar->GotoAddress(QStringLiteral("zz,b"), TFormGotoBar::kCurrentType, false), -1);
    EXPECT_EQ(gConfig->fGotoHistory.Get(0), QStringLiteral("1000h,b"));
    EXPECT_EQ(bar->GetLastGotoText(), QStringLiteral("10h,b"));

    // noHistory touches neither.
    EXPECT_EQ(bar->GotoAddress(QStringLiteral("20h,b"), TFormGotoBar::kCurrentType, true), 0);
    EXPECT_EQ(gConfig->fGotoHistory.GetCount(), 2);
    EXPECT_EQ(bar->GetLastGotoText(), QStringLiteral("10h,b"));

    // Goto Again replays the last recorded go-to.
    edit->SetCursor(0x80, 0, -1, 0, -1);
    fWindow->ActionSearchGotoAgain->trigger();
    EXPECT_EQ(edit->GetCursorPos(), 0x10);
}

TEST_F(GotoNavigate, WithoutADocumentNothingHappens)
{
    ASSERT_TRUE(fWindow->FindCommands()->GotoBar());
    R_ShowStatusMessage(QStringLiteral("before"));
    EXPECT_EQ(FormGotoBar->GotoAddress(QStringLiteral("10,b"), TFormGotoBar::kCurrentType, false), -1);
    EXPECT_EQ(Status(), QStringLiteral("before"));
    EXPECT_EQ(gConfig->fGotoHistory.GetCount(), 0);
}

} // namespace
