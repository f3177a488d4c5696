// "-select:", "-startaddress", "-goto:" and "-line:" on an open document: what they change, and the message when
// they refuse.

#include "FormEdit.h"
#include "FormGotoBar.h"
#include "RStandardPaths.h"
#include "SaveWindowFixture.h"

#include <ostream>

namespace {

struct OptionCase
{
    const char* argument;
    // Empty when the option succeeds.
    const char* message;
    Rint64 selStart;
    Rint64 selSize;
    Rint64 startingAddress;

    friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.argument; }
};

class CommandLineOptions : public SaveWindowFixture, public ::testing::WithParamInterface<OptionCase>
{
};

// The document: 64 bytes, the cursor at 8 and nothing selected (a selection of 0 bytes at 0).
TEST_P(CommandLineOptions, ChangeTheDocumentOrSayWhyNot)
{
    const OptionCase& c = GetParam();
    TFormEdit* window = Open(fDir.Write(QStringLiteral("d.bin"), Counting(64)));
    ASSERT_TRUE(window);
    window->SetCursor(8, 0, -1, 2, 0);
    CloseBoxes();

    const int status = fWindow->CommandLine()->Process(QLatin1String(c.argument));
    const QString message = QLatin1String(c.message);
    EXPECT_EQ(status, message.isEmpty() ? 0 : -1);
    EXPECT_EQ(BoxTexts(), message.isEmpty() ? QStringList() : QStringList{QStringLiteral("Error: ") + message});
    EXPECT_EQ(window->GetSelStart(), c.selStart);
    EXPECT_EQ(window->GetSelSize(), c.selSize);
    EXPECT_EQ(window->GetStartingAddress(), c.startingAddress);
}

INSTANTIATE_TEST_SUITE_P(
    , CommandLineOptions,
    ::testing::Values(
        OptionCase{"-select::16", "", 8, 16, 0}, OptionCase{"-select:0x10:4", "", 16, 4, 0},
        OptionCase{"-SELECT:2:3,d", "", 2, 3, 0},
        OptionCase{"-select:10", "Error in making selection. No colon was found in the selection string.", 0, 0, 0},
        OptionCase{"-select:x:4", "Could not parse selection start value.", 0, 0, 0},
        OptionCase{"-select:4:-1", "Could not parse selection size value.", 0, 0, 0},
        OptionCase{"-select:4:", "Could not parse selection size value.", 0, 0, 0},
        OptionCase{"-startaddress:0x1000", "", 0, 0, 4096}, OptionCase{"-StartAddress:100h", "", 0, 0, 256},
        OptionCase{"-startaddress0x1000", "Could not set starting address since no colon was found in the input.", 0, 0,
                   0},
        OptionCase{"-startaddress", "Could not set starting address since no colon was found in the input.", 0, 0, 0},
        OptionCase{"-startaddress:zz", "Invalid start address value.", 0, 0, 0}));

using CommandLineGoto = SaveWindowFixture;

TEST_F(CommandLineGoto, MovesToTheAddressOrLineWithoutTouchingTheHistory)
{
    TFormEdit* edit = Open(fDir.Write(QStringLiteral("d.bin"), Counting(64)));
    ASSERT_TRUE(edit);
    CloseBoxes();
    gConfig->fGotoHistory.Clear();
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-goto:+0x10")), 0);
    EXPECT_EQ(edit->GetCursorPos(), 0x10);
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-goto:+0x10")), 0);
    EXPECT_EQ(edit->GetCursorPos(), 0x20);
    // A hex view's line is a row of bytes.
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-LINE:2")), 0);
    EXPECT_EQ(edit->GetCursorPos(), edit->GetDataWidth());
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-goto:0x1000")), -1);
    EXPECT_EQ(gConfig->fGotoHistory.GetCount(), 0);
    ASSERT_TRUE(FormGotoBar);
    EXPECT_TRUE(FormGotoBar->GetLastGotoText().isEmpty());
    EXPECT_TRUE(FormGotoBar->isHidden());
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CommandLineGoto, WithoutADocumentSaysSoAndMakesNoBar)
{
    CloseBoxes();
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-line:3")), -1);
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-goto:3")), -1);
    EXPECT_EQ(BoxTexts(),
              (QStringList{QStringLiteral("Error: Could not goto line since no file is currently open."),
                           QStringLiteral("Error: Could not goto address since no file is currently open.")}));
    EXPECT_EQ(FormGotoBar, nullptr);
}

} // namespace
