// An Edit As profile on a document: byte order, column selections across a mode switch, bytes per line, the
// ruler with a split view, word-wrap detection and the theme and option values the editors receive.

#include "DocumentFixture.h"
#include "RCharSet.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RRuler.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QSplitter>
#include <algorithm>
#include <functional>
#include <ostream>

namespace {

constexpr int kAscii = 1;

class DocProfile : public DocumentFixture
{
protected:
    std::unique_ptr<RInterface> MakeProfile(int text, int endian = 0, int id = 1)
    {
        auto profile = std::make_unique<RInterface>();
        profile->fTextMode = text;
        profile->fCharSetID = kAscii;
        profile->fEndian = endian;
        profile->fID = id;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        return profile;
    }

    TFormEdit* OpenWithProfile(const QByteArray& bytes, RInterface* profile, bool detectWrap = false)
    {
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        RFile* file = OpenBytes(bytes);
        document->SetFile(file);
        file->AddView(document);
        document->SetDetectWordWrap(detectWrap);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        return document;
    }

    static void Switch(TFormEdit* document, RInterface* profile, int reset = 0)
    {
        document->SetInterface(profile, reset);
        document->ApplyInterface(1);
    }
};

TEST_F(DocProfile, FirstProfileSetsTheByteOrderLaterOnesKeepIt)
{
    auto hexBig = MakeProfile(0, 1, 2);
    auto textLittle = MakeProfile(1, 0, 3);
    TFormEdit* document = OpenWithProfile(Counting(256), hexBig.get());
    EXPECT_EQ(1, document->GetEndian());
    EXPECT_TRUE(document->HasHexInterface());
    EXPECT_EQ(2, document->GetHexInterfaceID());

    Switch(document, textLittle.get());
    EXPECT_EQ(1, document->GetEndian());
    EXPECT_TRUE(document->HasTextInterface());
    EXPECT_EQ(3, document->GetInterfaceID());
    EXPECT_EQ(3, document->GetTextInterfaceID());
    EXPECT_EQ(2, document->GetHexInterfaceID());
    EXPECT_EQ(1, document->GetMainEditor()->GetEndian());

    // A reset takes the profile's byte order again.
    Switch(document, textLittle.get(), 1);
    EXPECT_EQ(0, document->GetEndian());
}

struct SelectionSwitchCase
{
    const char* name;
    bool column;
    bool toText;
    Rint64 selSize;
};

void PrintTo(const SelectionSwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocProfileSelection : public DocProfile, public ::testing::WithParamInterface<SelectionSwitchCase>
{
};

TEST_P(DocProfileSelection, ColumnSelectionDroppedWhenTheModeChanges)
{
    const SelectionSwitchCase& c = GetParam();
    auto hex = MakeProfile(0);
    auto otherHex = MakeProfile(0, 0, 4);
    auto text = MakeProfile(1, 0, 5);
    TFormEdit* document = OpenWithProfile(Counting(1024), hex.get());
    REditZyq* editor = document->GetCurrentEditor();
    document->SetCursor(100, 0, -1, 0, -1);
    if (c.column)
        editor->SetSelection(16, 40, 0, 1, 20.0, 60.0);
    else
        editor->SetSelection(16, 40, 0, 0);
    ASSERT_EQ(c.column, editor->HasColumnSelection());

    Switch(document, c.toText ? text.get() : otherHex.get());
    EXPECT_EQ(c.selSize, document->GetSelSize());
    if (c.selSize == 0) {
        EXPECT_EQ(16, document->GetCursorPos());
        EXPECT_EQ(16, document->GetSelStart());
    } else {
        EXPECT_EQ(100, document->GetCursorPos());
    }
}

INSTANTIATE_TEST_SUITE_P(DocProfile, DocProfileSelection,
                         ::testing::Values(SelectionSwitchCase{"ColumnToText", true, true, 0},
                                           SelectionSwitchCase{"PlainToText", false, true, 40},
                                           SelectionSwitchCase{"ColumnToHex", true, false, 40}),
                         [](const ::testing::TestParamInfo<SelectionSwitchCase>& info) { return info.param.name; });

struct WidthCase
{
    const char* name;
    int documentWidth;
    int profileWidth;
    bool automatic;
    int expected; // fixed width, or unused when automatic
};

void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocProfileWidth : public DocProfile, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(DocProfileWidth, DocumentWidthWinsOverTheProfile)
{
    const WidthCase& c = GetParam();
    auto profile = MakeProfile(0);
    profile->fBytesPerLine = c.profileWidth;
    profile->fGroupBy = 4;
    fDocuments.push_back(std::make_unique<TFormEdit>());
    TFormEdit* document = fDocuments.back().get();
    document->SetBytesPerLine(c.documentWidth);
    RFile* file = OpenBytes(Counting(4096));
    document->SetFile(file);
    file->AddView(document);
    document->SetInterface(profile.get(), 1);
    document->ApplyInterface(0);
    document->Initialize();

    for (REditZyq* editor : {document->GetMainEditor(), document->GetSplitEditor()}) {
        EXPECT_EQ(c.automatic, editor->GetAutoWidth());
        if (!c.automatic) {
            EXPECT_EQ(c.expected, editor->GetDataWidth());
        }
    }
    EXPECT_EQ(document->GetSplitEditor()->GetDataWidth(), document->GetDataWidth());
}

INSTANTIATE_TEST_SUITE_P(DocProfile, DocProfileWidth,
                         ::testing::Values(WidthCase{"DocumentFixed", 24, 16, false, 24},
                                           WidthCase{"DocumentFixedOverAutomatic", 24, 0, false, 24},
                                           WidthCase{"ProfileFixed", -1, 8, false, 8},
                                           WidthCase{"ProfileAutomatic", -1, 0, true, 0},
                                           WidthCase{"DocumentAutomatic", 0, 8, true, 0}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) { return info.param.name; });

TEST_F(DocProfile, AutomaticWidthFollowsTheWindow)
{
    auto profile = MakeProfile(0);
    profile->fBytesPerLine = 0;
    profile->fGroupBy = 1;
    TFormEdit* document = OpenWithProfile(Counting(4096), profile.get());
    document->show();
    document->resize(500, 400);
    QCoreApplication::processEvents();
    const int narrow = document->GetMainEditor()->GetDataWidth();
    document->resize(1400, 400);
    QCoreApplication::processEvents();
    const int wide = document->GetMainEditor()->GetDataWidth();
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);
}

struct FlatCase
{
    const char* name;
    bool addressIsBackground;
    bool lineIsBackground;
    int flat;
};

void PrintTo(const FlatCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocProfileFlat : public DocProfile, public ::testing::WithParamInterface<FlatCase>
{
};

TEST_P(DocProfileFlat, AddressColumnFlatOnlyWhenBothSlotsMatchTheBackground)
{
    const FlatCase& c = GetParam();
    auto profile = MakeProfile(0);
    TFormEdit* document = OpenWithProfile(Counting(256), profile.get());
    gTheme->SetColor(18, c.addressIsBackground ? SlotColor(13) : SlotColor(18));
    gTheme->SetColor(19, c.lineIsBackground ? SlotColor(13) : SlotColor(19));
    document->ApplyEditorConfig();
    EXPECT_EQ(c.flat, document->GetMainEditor()->GetAddressFlat());
    EXPECT_EQ(c.flat, document->GetSplitEditor()->GetAddressFlat());
}

INSTANTIATE_TEST_SUITE_P(DocProfile, DocProfileFlat,
                         ::testing::Values(FlatCase{"Both", true, true, 1}, FlatCase{"AddressOnly", true, false, 0},
                                           FlatCase{"LineOnly", false, true, 0}, FlatCase{"Neither", false, false, 0}),
                         [](const ::testing::TestParamInfo<FlatCase>& info) { return info.param.name; });

TEST_F(DocProfile, WithASplitViewOnlyTheSplitViewShowsTheRuler)
{
    auto profile = MakeProfile(0);
    profile->fRulerShow = 1;
    TFormEdit* document = OpenWithProfile(Counting(4096), profile.get());
    document->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(document->ScrollArea->Ruler->isHidden());

    document->ScrollAreaTop->show();
    document->SplitterTop->setSizes({200, 200});
    ASSERT_TRUE(document->IsSplitVisible());
    document->ApplyInterface(0);
    EXPECT_TRUE(document->ScrollArea->Ruler->isHidden());
    EXPECT_FALSE(document->ScrollAreaTop->Ruler->isHidden());

    profile->fRulerShow = 0;
    document->ApplyInterface(0);
    EXPECT_TRUE(document->ScrollArea->Ruler->isHidden());
    EXPECT_TRUE(document->ScrollAreaTop->Ruler->isHidden());
}

struct WrapCase
{
    const char* name;
    int longLines;
    bool detect;
    int wrap;
};

void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocProfileWrap : public DocProfile, public ::testing::WithParamInterface<WrapCase>
{
};

TEST_P(DocProfileWrap, DetectionLooksAtTheFirst256Lines)
{
    const WrapCase& c = GetParam();
    // 256 lines; a long line has 141 characters, over the 140 that count.
    QByteArray text;
    for (int line = 0; line < 300; ++line)
        text += (line < 256 && line % 32 == 0 && line / 32 < c.longLines ? QByteArray(141, 'x') : QByteArray("short")) +
                '\n';
    auto profile = MakeProfile(1);
    TFormEdit* document = OpenWithProfile(text, profile.get(), c.detect);
    ASSERT_NE(nullptr, document->GetLinefeeds());
    EXPECT_EQ(c.wrap, document->GetWordWrap());
    EXPECT_FALSE(document->GetDetectWordWrap());
}

// 8 of 256 lines is 3.1 %, 7 is 2.7 %.
INSTANTIATE_TEST_SUITE_P(DocProfile, DocProfileWrap,
                         ::testing::Values(WrapCase{"Over", 8, true, 1}, WrapCase{"Under", 7, true, 0},
                                           WrapCase{"NotAsked", 8, false, 0}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

struct SlotCase
{
    const char* name;
    int text;
    int slot;
    std::function<RColor(REditZyq*)> read;
    bool alpha;
};

void PrintTo(const SlotCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocProfileSlots : public DocProfile, public ::testing::WithParamInterface<SlotCase>
{
};

TEST_P(DocProfileSlots, EditorTakesTheThemeSlot)
{
    const SlotCase& c = GetParam();
    auto profile = MakeProfile(c.text);
    TFormEdit* document = OpenWithProfile(QByteArray("some text\nmore\n"), profile.get());
    document->ApplyEditorConfig();
    const RColor expected = c.alpha ? (SlotColor(c.slot) & 0xFF) : SlotColor(c.slot);
    for (REditZyq* editor : {document->GetMainEditor(), document->GetSplitEditor()}) {
        EXPECT_EQ(expected, c.read(editor));
    }
}

INSTANTIATE_TEST_SUITE_P(
    DocProfile, DocProfileSlots,
    ::testing::Values(
        SlotCase{"SelectionFore", 0, 14, [](REditZyq* e) { return e->GetSelectForeColor(); }, false},
        SlotCase{"SelectionBack", 0, 15, [](REditZyq* e) { return e->GetSelectBackColor(); }, false},
        SlotCase{"SelectionForeAlpha", 0, 160, [](REditZyq* e) { return e->GetSelectForeAlpha(); }, true},
        SlotCase{"SelectionBackAlpha", 0, 161, [](REditZyq* e) { return e->GetSelectBackAlpha(); }, true},
        SlotCase{"Caret", 0, 26, [](REditZyq* e) { return e->GetCaretColor(); }, false},
        SlotCase{"HexAddress", 0, 18, [](REditZyq* e) { return e->GetAddressColor(); }, false},
        SlotCase{"HexAddressText", 0, 17, [](REditZyq* e) { return e->GetAddressTextColor(); }, false},
        SlotCase{"TextAddress", 1, 297, [](REditZyq* e) { return e->GetAddressColor(); }, false},
        SlotCase{"TextHighlightLine", 1, 16, [](REditZyq* e) { return e->GetHighlightLineColor(); }, false},
        SlotCase{"TextHighlightLineAlpha", 1, 291, [](REditZyq* e) { return e->GetHighlightLineAlpha(); }, true},
        SlotCase{"HexHighlightLine", 0, 240, [](REditZyq* e) { return e->GetHighlightLineColor(); }, false},
        SlotCase{"Background", 0, 13, [](REditZyq* e) { return e->GetBackgroundColor(); }, false},
        SlotCase{"Line", 0, 19, [](REditZyq* e) { return e->GetLineColor(); }, false}),
    [](const ::testing::TestParamInfo<SlotCase>& info) { return info.param.name; });

TEST_F(DocProfile, CodeProfilesMarkTemplatesAndScripts)
{
    auto templ = MakeProfile(1, 0, -200);
    auto script = MakeProfile(1, 0, -100);
    auto tagged = MakeProfile(0, 0, 11);
    TFormEdit* document = OpenWithProfile(QByteArray("int x;\n"), templ.get());
    EXPECT_TRUE(document->IsTemplate());
    EXPECT_FALSE(document->IsScript());
    Switch(document, script.get());
    EXPECT_TRUE(document->IsScript());
    EXPECT_FALSE(document->IsTemplate());
    Switch(document, tagged.get());
    EXPECT_TRUE(document->HasTaggedInterface());
    EXPECT_FALSE(document->IsScript());
}

TEST_F(DocProfile, WrapWidthByColumnOrByWindow)
{
    auto fixed = MakeProfile(1);
    fixed->fWrapWidth = 40;
    fixed->fShowWrapLine = 1;
    TFormEdit* document = OpenWithProfile(QByteArray("a line of text\nanother\n"), fixed.get());
    REditZyq* editor = document->GetMainEditor();
    ASSERT_NE(nullptr, document->GetLinefeeds());
    EXPECT_EQ(int(40 * editor->GetCharWidth()), document->GetLinefeeds()->GetWrapWidth());
    EXPECT_EQ(1, editor->GetOptions().fWrapAtColumn);
    EXPECT_EQ(1, document->GetSplitEditor()->GetOptions().fWrapAtColumn);

    auto window = MakeProfile(1, 0, 6);
    window->fWrapWidth = -1;
    Switch(document, window.get());
    // The text area is what the address column leaves of the editor.
    const int expected =
        int(editor->width() - editor->GetAddressWidth() - editor->GetTextLeftMargin() - editor->GetSpaceWidth());
    EXPECT_EQ(std::max(expected, 1), document->GetLinefeeds()->GetWrapWidth());
    EXPECT_EQ(0, editor->GetOptions().fWrapAtColumn);

    // A narrower editor wraps narrower at once.
    const QSize before = editor->size();
    editor->resize(before.width() / 2, before.height());
    QResizeEvent resized(editor->size(), before);
    QCoreApplication::sendEvent(editor, &resized);
    const int narrower =
        int(editor->width() - editor->GetAddressWidth() - editor->GetTextLeftMargin() - editor->GetSpaceWidth());
    EXPECT_LT(narrower, expected);
    EXPECT_EQ(std::max(narrower, 1), document->GetLinefeeds()->GetWrapWidth());
}

TEST_F(DocProfile, ChosenCharacterSetOutlivesTheProfile)
{
    constexpr int kUtf8 = 20;
    auto profile = MakeProfile(1);
    TFormEdit* document = OpenWithProfile(QByteArray("text\n"), profile.get());
    EXPECT_EQ(kAscii, document->GetCharSetID());
    EXPECT_EQ(1, document->GetUseDefaultCharSet());

    document->SetCharSetID(kUtf8);
    EXPECT_EQ(0, document->GetUseDefaultCharSet());
    document->ApplyInterface(0);
    EXPECT_EQ(kUtf8, document->GetCharSetID());
    ASSERT_NE(nullptr, document->GetCharSet());
    EXPECT_EQ(kUtf8, document->GetCharSet()->GetID());

    // Back to the profile's set once the document follows it again.
    document->SetUseDefaultCharSet(1);
    document->ApplyInterface(0);
    EXPECT_EQ(kAscii, document->GetCharSetID());
}

} // namespace
