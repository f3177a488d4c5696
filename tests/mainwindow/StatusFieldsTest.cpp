#include "FormEdit.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RRecoveryLink.h"
#include "RSettings.h"
#include "RStatusBar.h"
#include "RTheme.h"
#include "StatusWindowFixture.h"

#include <QMenu>
#include <QSizePolicy>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>

namespace {

using F = TFormZyqEd;
using S = RStatusBar;

// ---- Construction ----

using StatusFieldsBuild = StatusWindowFixture;

TEST_F(StatusFieldsBuild, FifteenFieldsInOrderWithTheirSettings)
{
    QStatusBar* bar = fWindow->statusBar();
    const QList<RStatusLabel*> labels = bar->findChildren<RStatusLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), int(S::kNumStatusFields));
    for (int i = 0; i < S::kNumStatusFields; ++i) {
        RStatusLabel* label = Label(i);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->parentWidget(), bar);
        EXPECT_EQ(labels[i], label) << "field " << i << " out of order";
        EXPECT_EQ(label->fAllowHover, i > 0) << "field " << i;
    }
    RStatusLabel* message = Label(S::kStatusMessage);
    EXPECT_EQ(message->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(message->indent(), 2);

    const struct
    {
        int index;
        int gap;
        bool marker;
    } settings[] = {{S::kStatusSize, 18, false},    {S::kStatusEndian, 18, false}, {S::kStatusRecovery, 2, false},
                    {S::kStatusSyntax, 0, true},    {S::kStatusReload, 0, true},   {S::kStatusPosition, 0, false},
                    {S::kStatusClipboard, 0, false}};
    for (const auto& s : settings) {
        EXPECT_EQ(Label(s.index)->fRightInset, s.gap) << "field " << s.index;
        EXPECT_EQ(Label(s.index)->fShowMenuMarker, s.marker) << "field " << s.index;
    }
}

TEST_F(StatusFieldsBuild, MenusAreAttachedToTheirFields)
{
    const struct
    {
        int index;
        QMenu* menu;
    } menus[] = {
        {S::kStatusPosition, fWindow->fStatusMenus[F::kMenuPosition]},
        {S::kStatusValue, fWindow->fStatusMenus[F::kMenuValue]},
        {S::kStatusSize, fWindow->fStatusMenus[F::kMenuSize]},
        {S::kStatusOffset, fWindow->fStatusMenus[F::kMenuOffset]},
        {S::kStatusTabs, fWindow->MenuViewTabs},
        {S::kStatusRecovery, fWindow->fStatusMenus[F::kMenuRecovery]},
        {S::kStatusClipboard, fWindow->MenuClipboard},
        {S::kStatusInterface, fWindow->fStatusMenus[F::kMenuInterfaces]},
        {S::kStatusCharSet, fWindow->fStatusMenus[F::kMenuCharSets]},
        {S::kStatusLinefeeds, fWindow->fStatusMenus[F::kMenuLinefeeds]},
        {S::kStatusMessage, nullptr},
        {S::kStatusEndian, nullptr},
        {S::kStatusInsert, nullptr},
    };
    for (const auto& m : menus) {
        EXPECT_EQ(Label(m.index)->fMenu, m.menu) << "field " << m.index;
    }
    ASSERT_EQ(fWindow->fStatusMenus[F::kMenuRecovery]->actions().size(), 1);
    EXPECT_EQ(fWindow->fStatusMenus[F::kMenuRecovery]->actions()[0], fWindow->ActionFileManageRecovery);
}

TEST_F(StatusFieldsBuild, ToolTipsCarryTheToggleKeysOnlyWhileTheyHaveOne)
{
    EXPECT_EQ(Label(S::kStatusPosition)->toolTip(), QString());
    EXPECT_EQ(Label(S::kStatusValue)->toolTip(), QString());
    EXPECT_EQ(Label(S::kStatusSize)->toolTip(), QStringLiteral("File Size"));
    EXPECT_EQ(Label(S::kStatusOffset)->toolTip(), QStringLiteral("Starting Address"));
    EXPECT_EQ(Label(S::kStatusInterface)->toolTip(), QStringLiteral("Edit As\r\n(controls options on the View menu)"));
    EXPECT_EQ(Label(S::kStatusLinefeeds)->toolTip(),
              QStringLiteral("Linefeed Type\r\n  CRLF=DOS (0D0A),\r\n  LF=Unix (0A),\r\n  CR=Mac (0D)"));
    EXPECT_EQ(Label(S::kStatusTabs)->toolTip(),
              QStringLiteral("Tab Size\r\n  TAB=Insert Tabs,\r\n  SPC=Insert Spaces"));
    EXPECT_EQ(Label(S::kStatusReload)->toolTip(), QStringLiteral("Manage Reloading Modified Files"));
    EXPECT_EQ(Label(S::kStatusRecovery)->toolTip(), QStringLiteral("Auto-Recovery"));

    const QString endian = QStringLiteral("Endian\r\n  LIT=Little Endian,\r\n  BIG=Big Endian");
    const QString insert = QStringLiteral("Insert/Overwrite Mode\r\n  INS=Insert\r\n  OVR=Overwrite");
    fWindow->ActionViewEndianToggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    fWindow->Status()->UpdateStatusBarToolTips();
    EXPECT_EQ(Label(S::kStatusEndian)->toolTip(), endian + QStringLiteral("\r\nClick or press Ctrl+E to toggle"));
    EXPECT_EQ(Label(S::kStatusInsert)->toolTip(), insert + QStringLiteral("\r\nClick or press Ins to toggle"));

    fWindow->ActionViewEndianToggle->setShortcut(QKeySequence());
    fWindow->ActionEditInsert->setShortcut(QKeySequence());
    fWindow->Status()->UpdateStatusBarToolTips();
    EXPECT_EQ(Label(S::kStatusEndian)->toolTip(), endian);
    EXPECT_EQ(Label(S::kStatusInsert)->toolTip(), insert);
}

TEST_F(StatusFieldsBuild, StartingWidthsComeFromTheDigitZero)
{
    const QFontMetrics metrics = fWindow->statusBar()->fontMetrics();
    const int digits = 4 * (metrics.horizontalAdvance(QStringLiteral("0")) + 1);
    EXPECT_EQ(Label(S::kStatusPosition)->minimumWidth(),
              digits + metrics.horizontalAdvance(QStringLiteral("Pos:")) + 3);
    EXPECT_EQ(Label(S::kStatusValue)->minimumWidth(), digits + metrics.horizontalAdvance(QStringLiteral("Val:")) + 3);
    // Size is filled at start-up; its starting width is only a floor that is never lowered by this call.
    Label(S::kStatusSize)->setMinimumWidth(1000);
    fWindow->Status()->CheckStatusPanelSizes();
    EXPECT_EQ(Label(S::kStatusSize)->minimumWidth(), 1000);
}

// ---- A hex document ----

class StatusFieldsHex : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        fDocument = OpenHex();
        ASSERT_TRUE(fDocument);
        ASSERT_EQ(gEdit, fDocument);
        ASSERT_FALSE(fDocument->IsTextMode());
    }
    RInterface& Profile() { return *fDocument->GetInterface(); }
    TFormEdit* fDocument = nullptr;
};

TEST_F(StatusFieldsHex, PositionValueAndSelection)
{
    fDocument->SetCursor(0x10, 0, 0, 0, 0);
    EXPECT_EQ(Text(S::kStatusPosition), QStringLiteral("Pos: 16 [10h]"));
    EXPECT_EQ(Text(S::kStatusValue), QStringLiteral("Val: 60 3Ch"));

    fDocument->SetSelection(0x10, 32, 0, 0, 0, 0);
    EXPECT_EQ(Text(S::kStatusPosition), QStringLiteral("Start: 16 [10h]"));
    EXPECT_EQ(Text(S::kStatusValue), QStringLiteral("Sel: 32 [20h]"));
}

TEST_F(StatusFieldsHex, ValueFieldFollowsItsFormatAndGoesAtTheEnd)
{
    fDocument->SetCursor(0x10, 0, 0, 0, 0);
    const struct
    {
        int format;
        const char* text;
    } cases[] = {{0, "Val: 3Ch"}, {1, "Val: 60"}, {10, "Val: 60 3Ch 00111100b"}, {7, ""}};
    for (const auto& c : cases) {
        Profile().fStatusValue = c.format;
        fWindow->UpdateStatusBarValue();
        EXPECT_EQ(Text(S::kStatusValue), QString::fromLatin1(c.text)) << "format " << c.format;
    }
    EXPECT_FALSE(Shown(S::kStatusValue));

    Profile().fStatusValue = 2;
    fDocument->SetCursor(256, 0, 0, 0, 0);
    EXPECT_TRUE(Text(S::kStatusValue).isEmpty());
    EXPECT_FALSE(Shown(S::kStatusValue));
}

TEST_F(StatusFieldsHex, SizeShowsCommasAndTheChangedMark)
{
    EXPECT_EQ(Text(S::kStatusSize), QStringLiteral("Size: 256"));
    fDocument->SetCursor(0, 0, 0, 0, 0);
    const unsigned char byte = 1;
    ASSERT_EQ(fDocument->GetFile()->InsertBytes(0, 1, &byte, 0, 1), 1);
    fWindow->UpdateStatusBarSize();
    EXPECT_EQ(Text(S::kStatusSize), QStringLiteral("Size: 257*"));
}

TEST_F(StatusFieldsHex, LargeSizeWithCommas)
{
    TFormEdit* big = Open(QStringLiteral("big.bin"), QByteArray(1234567, '\0'), QStringLiteral("&Hex"));
    ASSERT_TRUE(big);
    big->GetInterface()->fStatusSizeCommas = 1;
    big->GetInterface()->fStatusSize = 1;
    fWindow->UpdateStatusBarSize();
    EXPECT_EQ(Text(S::kStatusSize), QStringLiteral("Size: 1,234,567"));
}

TEST_F(StatusFieldsHex, StartingAddressShowsOffsetAndMakesPositionsVirtual)
{
    EXPECT_FALSE(Shown(S::kStatusOffset));
    fDocument->SetCursor(0x10, 0, 0, 0, 0);
    fDocument->SetStartingAddress(0x1000, 1);
    fWindow->Status()->UpdateStatusBar();
    fWindow->Status()->UpdateStatusBarToolTips();
    EXPECT_EQ(Text(S::kStatusOffset), QStringLiteral("OFFSET"));
    EXPECT_TRUE(Shown(S::kStatusOffset));
    EXPECT_EQ(Text(S::kStatusPosition), QStringLiteral("Pos: 4112 [1010h]"));
    EXPECT_EQ(Label(S::kStatusOffset)->toolTip(), QStringLiteral("Starting Address: 4096 [1000h]"));
}

TEST_F(StatusFieldsHex, ProfileCharSetEndianAndInsertFields)
{
    EXPECT_EQ(Text(S::kStatusInterface), QStringLiteral("Hex"));
    EXPECT_EQ(Text(S::kStatusCharSet), fDocument->GetCharSet()->fStatusText);
    EXPECT_FALSE(Text(S::kStatusCharSet).isEmpty());
    EXPECT_EQ(Text(S::kStatusInsert), QStringLiteral("OVR"));
    // Text-only fields stay hidden in a hex view.
    for (int index : {S::kStatusSyntax, S::kStatusLinefeeds, S::kStatusTabs}) {
        EXPECT_FALSE(Shown(index)) << "field " << index;
    }

    const struct
    {
        int endian;
        int swap;
        int group;
        const char* text;
    } cases[] = {{0, 0, 1, "LIT"}, {1, 0, 1, "BIG"}, {0, 1, 2, "LIT<>"}, {0, 1, 1, "LIT"}, {1, 1, 4, "BIG"}};
    for (const auto& c : cases) {
        Profile().fSwapLittleHexBytes = c.swap;
        Profile().fGroupBy = c.group;
        fDocument->ApplyInterface(0);
        fDocument->SetEndian(c.endian);
        fWindow->UpdateStatusBarEndian();
        EXPECT_EQ(Text(S::kStatusEndian), QString::fromLatin1(c.text))
            << "endian " << c.endian << " swap " << c.swap << " group " << c.group;
    }
}

TEST_F(StatusFieldsHex, ClipboardIconFollowsTheTheme)
{
    const struct
    {
        const char* theme;
        const char* icon;
    } cases[] = {{"Sunset Sky", "Clipboard.png"}, {"Bright Sky", "ClipboardLt.png"}};
    for (const auto& c : cases) {
        gTheme->ChangeTheme(QString::fromLatin1(c.theme), 1, 0);
        fWindow->Status()->UpdateStatusBarClipboard();
        EXPECT_TRUE(Text(S::kStatusClipboard).isEmpty());
        EXPECT_EQ(Icon(S::kStatusClipboard), QString::fromLatin1(c.icon)) << c.theme;
        EXPECT_FALSE(Label(S::kStatusClipboard)->pixmap().isNull()) << c.icon << " is not in the resources";
    }
    fWindow->SetClipboardIndex(3);
    fWindow->Status()->UpdateStatusBarClipboard();
    EXPECT_EQ(Text(S::kStatusClipboard), QStringLiteral("3"));
    EXPECT_TRUE(Icon(S::kStatusClipboard).isEmpty());
}

TEST_F(StatusFieldsHex, ReloadWatchShowsItsIconAndRunsTheTimer)
{
    EXPECT_FALSE(Shown(S::kStatusReload));
    fWindow->Status()->SetReloadingModifiedFiles(1);
    EXPECT_TRUE(Shown(S::kStatusReload));
    EXPECT_TRUE(fWindow->CheckChangeTimer.isActive());
    EXPECT_EQ(fWindow->CheckChangeTimer.interval(), 2000);
    fWindow->Status()->SetReloadingModifiedFiles(0);
    EXPECT_FALSE(Shown(S::kStatusReload));
    EXPECT_FALSE(fWindow->CheckChangeTimer.isActive());
}

TEST_F(StatusFieldsHex, FieldsWithoutADocumentAreHiddenButClipboardAndInsert)
{
    fWindow->SelectFile(static_cast<REditPage*>(nullptr), 1);
    ASSERT_EQ(gEdit, nullptr);
    for (int index = S::kStatusPosition; index < S::kNumStatusFields; ++index) {
        const bool always = index == S::kStatusClipboard || index == S::kStatusInsert;
        EXPECT_EQ(Shown(index), always) << "field " << index;
    }
    EXPECT_EQ(Text(S::kStatusInsert), QStringLiteral("INS"));
}

TEST_F(StatusFieldsHex, RecoveryFieldShowsTheFilesStateWhileRecoveryIsOn)
{
    gTheme->ChangeTheme(QStringLiteral("Sunset Sky"), 1, 0);
    RRecoveryLink entry;
    fDocument->GetFile()->SetRecoveryEntry(&entry);
    gConfig->fRecoveryOn = 1;
    const struct
    {
        int state;
        const char* icon;
    } cases[] = {
        {1, "RecoveryPend.png"}, {2, "Recovery.png"}, {3, "Recovery.png"}, {4, "RecoveryError.png"}, {0, ""}, {7, ""}};
    for (const auto& c : cases) {
        entry.fState = uint8_t(c.state);
        fWindow->Status()->UpdateStatusBarRecovery();
        EXPECT_EQ(Icon(S::kStatusRecovery), QString::fromLatin1(c.icon)) << "state " << c.state;
        EXPECT_EQ(Shown(S::kStatusRecovery), *c.icon != '\0') << "state " << c.state;
    }
    // An unchanged state is not drawn again; switching recovery off clears the field.
    entry.fState = 1;
    fWindow->Status()->UpdateStatusBarRecovery();
    fWindow->Status()->SetStatusBarLabel(S::kStatusRecovery, QString(), QStringLiteral("Recovery.png"));
    fWindow->Status()->UpdateStatusBarRecovery();
    EXPECT_EQ(Icon(S::kStatusRecovery), QStringLiteral("Recovery.png"));
    gConfig->fRecoveryOn = 0;
    fWindow->Status()->UpdateStatusBarRecovery();
    EXPECT_FALSE(Shown(S::kStatusRecovery));
    fDocument->GetFile()->SetRecoveryEntry(nullptr);
}

// ---- Widths ----

TEST_F(StatusFieldsHex, PositionKeepsItsWidthInsideTheBandOthersFitTheirText)
{
    const QString wide(40, QLatin1Char('W'));
    fWindow->Status()->SetStatusBarLabel(S::kStatusPosition, wide, QString());
    const int width = Label(S::kStatusPosition)->minimumWidth();
    ASSERT_EQ(width, TextWidth(wide));
    // Shorter texts: kept while within 16 px, else fitted.
    QString text = wide;
    while (TextWidth(text) >= width - 16)
        text.chop(1);
    QString inside = text + QLatin1Char('W');
    ASSERT_GE(TextWidth(inside), width - 16);
    fWindow->Status()->SetStatusBarLabel(S::kStatusPosition, inside, QString());
    EXPECT_EQ(Label(S::kStatusPosition)->minimumWidth(), width);
    fWindow->Status()->SetStatusBarLabel(S::kStatusPosition, text, QString());
    EXPECT_EQ(Label(S::kStatusPosition)->minimumWidth(), TextWidth(text));

    for (int index : {S::kStatusValue}) {
        fWindow->Status()->SetStatusBarLabel(index, wide, QString());
        fWindow->Status()->SetStatusBarLabel(index, inside, QString());
        EXPECT_EQ(Label(index)->minimumWidth(), TextWidth(wide));
    }
    // The Size field fits every text, its gap included.
    fWindow->Status()->SetStatusBarLabel(S::kStatusSize, wide, QString());
    fWindow->Status()->SetStatusBarLabel(S::kStatusSize, inside, QString());
    EXPECT_EQ(Label(S::kStatusSize)->minimumWidth(), TextWidth(inside) + 18);
    fWindow->Status()->SetStatusBarLabel(S::kStatusInsert, QStringLiteral("OVR"), QString());
    EXPECT_EQ(Label(S::kStatusInsert)->minimumWidth(), TextWidth(QStringLiteral("OVR")));
}

// Texts whose exact widths lie right at the band's edges, with kerned pairs, ligatures and characters beyond ASCII:
// the field follows the exact width, whatever shortcut it takes to find it.
TEST_F(StatusFieldsHex, PositionBandEdgesFollowTheExactWidth)
{
    const QString wide = QStringLiteral("Pos: AVAVAV To Wa fiff 1DDDD [12345h] WWWW");
    fWindow->Status()->SetStatusBarLabel(S::kStatusPosition, wide, QString());
    const int width = TextWidth(wide);
    ASSERT_EQ(Label(S::kStatusPosition)->minimumWidth(), width);
    // Texts of every width around both edges, made of pieces that kern, join or leave ASCII.
    const QString pieces[] = {QStringLiteral("AV"), QStringLiteral("To"),     QStringLiteral("fi"),
                              QStringLiteral("ff"), QStringLiteral("W"),      QStringLiteral("i"),
                              QStringLiteral("1"),  QStringLiteral("D"),      QStringLiteral("Pos: "),
                              QStringLiteral("]"),  QStringLiteral("\u00E9"), QStringLiteral("Yo.")};
    struct
    {
        int offset;
        bool keeps;
    } const edges[] = {{0, true}, {1, false}, {-16, true}, {-17, false}, {-8, true}};
    std::map<int, QString> byWidth;
    std::mt19937 random(3);
    auto allFound = [&] {
        return std::all_of(std::begin(edges), std::end(edges),
                           [&](const auto& edge) { return byWidth.count(width + edge.offset) > 0; });
    };
    for (int n = 0; n < 5000 && !allFound(); n++) {
        QString text;
        while (TextWidth(text) < width - 24)
            text += pieces[random() % std::size(pieces)];
        while (TextWidth(text) <= width + 1) {
            byWidth.emplace(TextWidth(text), text);
            text += pieces[random() % std::size(pieces)];
        }
    }
    for (const auto& edge : edges) {
        SCOPED_TRACE(testing::Message() << "offset " << edge.offset);
        const auto text = byWidth.find(width + edge.offset);
        ASSERT_NE(text, byWidth.end());
        // The width the wide text gave, whatever the case before left.
        Label(S::kStatusPosition)->setMinimumSize(width, 0);
        fWindow->Status()->SetStatusBarLabel(S::kStatusPosition, text->second, QString());
        EXPECT_EQ(Label(S::kStatusPosition)->minimumWidth(), edge.keeps ? width : width + edge.offset)
            << text->second.toStdString();
    }
}

// Position and Value are written into strings the fields keep from one move to the next. After each change the
// fields show that change's texts and fit a font they were not measured in, and a text read from a field earlier
// keeps what it said.
TEST_F(StatusFieldsHex, PositionAndValueFollowEveryChange)
{
    const RSettings saved = *gSettings;
    QString kept;
    TFormEdit* other = nullptr;
    const struct
    {
        const char* change;
        std::function<void()> make;
        const char* position;
        const char* value;
    } steps[] = {
        {"move", [&] { fDocument->SetCursor(0x10, 0, 0, 0, 0); }, "Pos: 16 [10h]", "Val: 60 3Ch"},
        {"texts as long",
         [&] {
             kept = Text(S::kStatusPosition);
             for (const Rint64 position : {0x11, 0x12, 0x13})
                 fDocument->SetCursor(position, 0, 0, 0, 0);
         },
         "Pos: 19 [13h]", "Val: 0 0h"},
        {"longer texts", [&] { fDocument->SetCursor(0xFF, 0, 0, 0, 0); }, "Pos: 255 [FFh]", "Val: 0 0h"},
        {"back", [&] { fDocument->SetCursor(0x10, 0, 0, 0, 0); }, "Pos: 16 [10h]", "Val: 60 3Ch"},
        {"same place", [&] { fDocument->SetCursor(0x10, 0, 0, 0, 0); }, "Pos: 16 [10h]", "Val: 60 3Ch"},
        {"byte under the cursor",
         [&] {
             const unsigned char byte = 0x41;
             ASSERT_EQ(fDocument->GetFile()->ChangeBytes(0x10, 1, &byte, 0, 1), 1);
             fWindow->UpdateStatusBarValue();
         },
         "Pos: 16 [10h]", "Val: 65 41h"},
        {"selection", [&] { fDocument->SetSelection(0x10, 32, 0, 0, 0, 0); }, "Start: 16 [10h]", "Sel: 32 [20h]"},
        {"selection gone",
         [&] {
             fDocument->SetSelection(0x11, 0, 0, 0, 0, 0);
             fDocument->SetCursor(0x11, 0, 0, 0, 0);
         },
         "Pos: 17 [11h]", "Val: 0 0h"},
        {"lower-case hex",
         [&] {
             gSettings->lowercaseHex = 1;
             fDocument->SetCursor(0xAB, 0, 0, 0, 0);
         },
         "Pos: 171 [abh]", "Val: 0 0h"},
        {"formats",
         [&] {
             Profile().fStatusPos = 0;
             Profile().fStatusValue = 1;
             fWindow->UpdateStatusBarPosition();
             fWindow->UpdateStatusBarValue();
         },
         "Pos: abh", "Val: 0"},
        {"another document",
         [&] {
             Profile().fStatusPos = 2;
             Profile().fStatusValue = 2;
             QByteArray bytes(32, '\0');
             for (int i = 0; i < bytes.size(); ++i)
                 bytes[i] = char(0x70 + i);
             other = Open(QStringLiteral("b.bin"), bytes, QStringLiteral("&Hex"));
             ASSERT_TRUE(other);
             ASSERT_EQ(gEdit, other);
             other->SetCursor(3, 0, 0, 0, 0);
         },
         "Pos: 3 [3h]", "Val: 115 73h"},
        {"larger font",
         [&] {
             QFont font = fWindow->statusBar()->font();
             font.setPixelSize(3 * QFontInfo(font).pixelSize());
             fWindow->statusBar()->setFont(font);
             other->SetCursor(4, 0, 0, 0, 0);
         },
         "Pos: 4 [4h]", "Val: 116 74h"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        EXPECT_EQ(Text(S::kStatusPosition), QString::fromLatin1(step.position));
        EXPECT_EQ(Text(S::kStatusValue), QString::fromLatin1(step.value));
    }
    // Thrice as large, both texts outgrew their fields.
    EXPECT_EQ(Label(S::kStatusPosition)->minimumWidth(), TextWidth(Text(S::kStatusPosition)));
    EXPECT_EQ(Label(S::kStatusValue)->minimumWidth(), TextWidth(Text(S::kStatusValue)));
    EXPECT_EQ(kept, QStringLiteral("Pos: 16 [10h]"));
    *gSettings = saved;
}

// ---- A text document ----

class StatusFieldsText : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        fDocument =
            Open(QStringLiteral("t.txt"), QByteArray("abcdefghij\nklmnopqrst\nuvwxyz0123\n"), QStringLiteral("&Text"));
        ASSERT_TRUE(fDocument);
        ASSERT_TRUE(fDocument->IsTextMode());
        ASSERT_TRUE(fDocument->GetLinefeeds());
    }
    RInterface& Profile() { return *fDocument->GetInterface(); }
    TFormEdit* fDocument = nullptr;
};

TEST_F(StatusFieldsText, SelectionInLinesAndBytes)
{
    Profile().fStatusSelection = 4;
    fDocument->SetSelection(1, 5, 0, 0, 0, 0);
    EXPECT_EQ(Text(S::kStatusValue), QStringLiteral("Sel: 5 [5h] bytes"));
    fDocument->SetSelection(1, 24, 0, 0, 0, 0);
    EXPECT_EQ(Text(S::kStatusValue), QStringLiteral("Sel: 3 lines"));
    // Other formats never count lines nor write commas.
    Profile().fStatusSelection = 0;
    fWindow->UpdateStatusBarValue();
    EXPECT_EQ(Text(S::kStatusValue), QStringLiteral("Sel: 18h"));
}

TEST_F(StatusFieldsText, ColumnSelectionCountsLinesAndColumnsInAnyFormat)
{
    // Columns 1 to 3 of the three lines.
    for (int format : {4, 0, 2}) {
        Profile().fStatusSelection = format;
        fDocument->SetSelection(1, 22 + 2, 0, 1, REditZyq::kNoX, REditZyq::kNoX);
        fWindow->UpdateStatusBarValue();
        ASSERT_TRUE(fDocument->GetCurrentEditor()->HasColumnSelection());
        EXPECT_EQ(Text(S::kStatusValue), QStringLiteral("Sel: 3 lines, 2 cols")) << "format " << format;
    }
}

TEST_F(StatusFieldsText, PositionInLines)
{
    Profile().fStatusPos = 4;
    fDocument->SetCursor(22 + 4, 0, 0, 0, 0);
    EXPECT_EQ(Text(S::kStatusPosition), QStringLiteral("Line 3, Col 5"));
    fDocument->SetSelection(22 + 1, 3, 0, 0, 0, 0);
    EXPECT_EQ(Text(S::kStatusPosition), QStringLiteral("Start: 3"));
}

TEST_F(StatusFieldsText, TextFieldsAtStart)
{
    EXPECT_EQ(Text(S::kStatusInsert), QStringLiteral("INS"));
    EXPECT_EQ(Text(S::kStatusLinefeeds), QStringLiteral("LF"));
    EXPECT_EQ(Text(S::kStatusSyntax), QStringLiteral("Plain"));
    const QString tabs =
        (Profile().fInsertSpaces ? QStringLiteral("SPC%1") : QStringLiteral("TAB%1")).arg(Profile().fTabSize);
    EXPECT_EQ(Text(S::kStatusTabs), tabs);
    EXPECT_EQ(Label(S::kStatusTabs)->fRightInset, 18);
    EXPECT_FALSE(Shown(S::kStatusEndian));

    const struct
    {
        int spaces;
        int size;
        const char* text;
    } cases[] = {{0, 4, "TAB4"}, {1, 4, "SPC4"}, {1, 8, "SPC8"}};
    for (const auto& c : cases) {
        Profile().fInsertSpaces = c.spaces;
        Profile().fTabSize = c.size;
        fWindow->UpdateStatusBarTabs();
        EXPECT_EQ(Text(S::kStatusTabs), QString::fromLatin1(c.text));
    }
}

TEST_F(StatusFieldsText, TemplateNameStandsInForASyntax)
{
    // Setting the template refreshes the field by itself.
    fDocument->SetActiveTemplate(QStringLiteral("/templates/hdr.bt"));
    EXPECT_EQ(Text(S::kStatusSyntax), QStringLiteral("hdr(Template)"));
}

TEST_F(StatusFieldsText, WideCharacterSetShowsEndianAndClosesTheTabsGap)
{
    const RCharSet* utf16 = nullptr;
    for (int id = 0; id < 64 && !utf16; ++id) {
        const RCharSet* set = RCharSet::LocateCharSet(id, 1);
        if (set && set->fUnitSize == 2)
            utf16 = set;
    }
    ASSERT_TRUE(utf16);
    fDocument->SetUseDefaultCharSet(0);
    fDocument->SetCharSetID(utf16->fID);
    fDocument->ApplyInterface(0);
    fWindow->Status()->UpdateStatusBar();
    EXPECT_TRUE(Shown(S::kStatusEndian));
    EXPECT_EQ(Text(S::kStatusEndian), QStringLiteral("LIT"));
    EXPECT_EQ(Label(S::kStatusTabs)->fRightInset, 0);
    EXPECT_EQ(Text(S::kStatusCharSet), utf16->fStatusText);
}

TEST_F(StatusFieldsText, CrlfFileAndByteOrderMark)
{
    TFormEdit* crlf = Open(QStringLiteral("c.txt"),
                           QByteArray("\xEF\xBB\xBF"
                                      "ab\r\ncd\r\n"),
                           QStringLiteral("&Text"));
    ASSERT_TRUE(crlf);
    const RCharSet* utf8 = nullptr;
    for (int id = 0; id < 64 && !utf8; ++id) {
        const RCharSet* set = RCharSet::LocateCharSet(id, 1);
        if (set && set->fBOMType == 3)
            utf8 = set;
    }
    ASSERT_TRUE(utf8);
    crlf->SetUseDefaultCharSet(0);
    crlf->SetCharSetID(utf8->fID);
    crlf->ApplyInterface(0);
    fWindow->Status()->UpdateStatusBar();
    EXPECT_EQ(Text(S::kStatusLinefeeds), QStringLiteral("CRLF"));
    ASSERT_EQ(crlf->GetBOMSize(), 3);
    EXPECT_EQ(Text(S::kStatusCharSet), utf8->fStatusText + QStringLiteral("+B"));
}

struct LinefeedCase
{
    int kind;
    const char* text;
};

void PrintTo(const LinefeedCase& c, std::ostream* os)
{
    *os << c.kind;
}

class StatusFieldsLinefeedKind : public ::testing::TestWithParam<LinefeedCase>
{
};

TEST_P(StatusFieldsLinefeedKind, NamesTheKind)
{
    EXPECT_EQ(S::StatusLinefeedText(GetParam().kind), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(, StatusFieldsLinefeedKind,
                         ::testing::Values(LinefeedCase{0, ""}, LinefeedCase{1, "LF"}, LinefeedCase{5, "LF"},
                                           LinefeedCase{7, "LF"}, LinefeedCase{2, "CRLF"}, LinefeedCase{6, "CRLF"},
                                           LinefeedCase{9, "CRLF"}, LinefeedCase{3, "CR"}, LinefeedCase{8, "CR"},
                                           LinefeedCase{4, "NEL"}, LinefeedCase{10, "NEL"}, LinefeedCase{11, "FF"},
                                           LinefeedCase{12, "LS"}, LinefeedCase{13, "PS"}, LinefeedCase{14, ""},
                                           LinefeedCase{-1, ""}),
                         [](const ::testing::TestParamInfo<LinefeedCase>& info) {
                             return std::string("Kind") + std::to_string(info.param.kind < 0 ? 99 : info.param.kind);
                         });

// ---- Format commands and field menus ----

TEST_F(StatusFieldsHex, FormatCommandsStoreInTheSharedProfileAndCheckTheirAction)
{
    TFormEdit* second = OpenHex(QStringLiteral("b.bin"));
    ASSERT_TRUE(second);
    ASSERT_NE(second, fDocument);
    ASSERT_EQ(second->GetInterface(), fDocument->GetInterface());
    second->SetCursor(0x10, 0, 0, 0, 0);

    const struct
    {
        QAction* action;
        QMenu* group;
        int RInterface::*field;
        int code;
    } cases[] = {
        {fWindow->ActionViewStatusPosHex, fWindow->MenuFilePosition, &RInterface::fStatusPos, 0},
        {fWindow->ActionViewStatusPosShortDecimal, fWindow->MenuFilePosition, &RInterface::fStatusPos, 9},
        {fWindow->ActionViewStatusSizeOctal, fWindow->MenuFileSize, &RInterface::fStatusSize, 3},
        {fWindow->ActionViewStatusSelectionSectorHex, fWindow->MenuSelectionSize, &RInterface::fStatusSelection, 5},
        {fWindow->ActionViewStatusValueBinary, fWindow->MenuSelectionValue, &RInterface::fStatusValue, 10},
        {fWindow->ActionViewStatusValueNone, fWindow->MenuSelectionValue, &RInterface::fStatusValue, 7},
    };
    for (const auto& c : cases) {
        const std::string name = c.action->objectName().toStdString();
        c.action->trigger();
        EXPECT_EQ(fDocument->GetInterface()->*c.field, c.code) << name;
        int checked = 0;
        for (QAction* other : c.group->actions()) {
            if (other->isChecked() && other != fWindow->ActionViewStatusSizeCommas)
                ++checked;
        }
        EXPECT_TRUE(c.action->isChecked()) << name;
        EXPECT_EQ(checked, 1) << name;
    }
    EXPECT_EQ(Text(S::kStatusPosition), QStringLiteral("Pos: 8w"));
    EXPECT_EQ(Text(S::kStatusSize), QStringLiteral("Size: 400o"));

    const bool commas = fDocument->GetInterface()->fStatusSizeCommas != 0;
    fWindow->ActionViewStatusSizeCommas->trigger();
    EXPECT_EQ(fDocument->GetInterface()->fStatusSizeCommas != 0, !commas);
}

TEST_F(StatusFieldsBuild, FormatCommandsWithoutADocumentDoNothing)
{
    ASSERT_EQ(gEdit, nullptr);
    RInterface* profile = gConfig->FindInterface(QStringLiteral("&Hex"));
    ASSERT_TRUE(profile);
    const int before = profile->fStatusPos;
    fWindow->ActionViewStatusPosOctal->trigger();
    fWindow->ActionViewStatusSizeCommas->trigger();
    EXPECT_EQ(profile->fStatusPos, before);
    EXPECT_FALSE(Shown(S::kStatusPosition));
}

TEST_F(StatusFieldsHex, FieldMenusAreFilledOnceAndTheValueMenuOnEachShow)
{
    QMenu* position = fWindow->fStatusMenus[F::kMenuPosition];
    for (int i = 0; i < 2; ++i)
        fWindow->Status()->FieldMenuAboutToShow(RStatusBar::kStatusPosition);
    const QList<QAction*> entries = position->actions();
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0]->menu(), fWindow->MenuFilePosition);
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2], fWindow->ActionEditCopyPosition);
    EXPECT_TRUE(entries[3]->isSeparator());
    EXPECT_EQ(entries[4], fWindow->ActionSearchGoto);

    for (int i = 0; i < 2; ++i)
        fWindow->Status()->FieldMenuAboutToShow(RStatusBar::kStatusSize);
    const QList<QAction*> size = fWindow->fStatusMenus[F::kMenuSize]->actions();
    ASSERT_EQ(size.size(), 5);
    EXPECT_EQ(size[0]->menu(), fWindow->MenuFileSize);
    EXPECT_EQ(size[2], fWindow->ActionEditCopySize);
    EXPECT_EQ(size[4], fWindow->ActionEditSetFileSize);

    for (int i = 0; i < 2; ++i)
        fWindow->Status()->FieldMenuAboutToShow(RStatusBar::kStatusOffset);
    const QList<QAction*> offset = fWindow->fStatusMenus[F::kMenuOffset]->actions();
    ASSERT_EQ(offset.size(), 2);
    EXPECT_EQ(offset[0], fWindow->ActionViewStartingAddress);
    EXPECT_EQ(offset[1], fWindow->ActionViewClearStartingAddress);

    QMenu* value = fWindow->fStatusMenus[F::kMenuValue];
    fWindow->Status()->FieldMenuAboutToShow(RStatusBar::kStatusValue);
    ASSERT_EQ(value->actions().size(), 1);
    EXPECT_EQ(value->actions()[0]->menu(), fWindow->MenuSelectionValue);
    fDocument->SetSelection(0, 4, 0, 0, 0, 0);
    fWindow->Status()->FieldMenuAboutToShow(RStatusBar::kStatusValue);
    ASSERT_EQ(value->actions().size(), 1);
    EXPECT_EQ(value->actions()[0]->menu(), fWindow->MenuSelectionSize);
}

} // namespace
