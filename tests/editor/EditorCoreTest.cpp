#include "EditorFixture.h"

#include <functional>

namespace {

class EditorCore : public EditorFixture
{
};

TEST_F(EditorCore, ConstructionDefaults)
{
    REditZyq editor;
    EXPECT_EQ(editor.GetBackgroundColor(), 0xFFFFFF);
    EXPECT_EQ(editor.GetBackgroundColor2(), 0xFDF5F5);
    EXPECT_EQ(editor.GetSelectBackColor(), 0xF67745);
    EXPECT_EQ(editor.GetSelectForeAlpha(), 180);
    EXPECT_EQ(editor.GetSelectBackAlpha(), 180);
    EXPECT_EQ(editor.GetHighlightLineColor(), 0xA0FFFF);
    EXPECT_EQ(editor.GetTearAlpha(), 51);
    EXPECT_EQ(editor.GetHighlightStructAlpha(), 40);
    EXPECT_EQ(editor.GetAddressColor(), -2);
    EXPECT_EQ(editor.GetLineColor(), -4);
    EXPECT_EQ(editor.GetEmptyAreaColor(), -5);
    EXPECT_EQ(editor.font().family(), "Courier New");
    EXPECT_EQ(editor.font().pointSize(), 10);
    EXPECT_EQ(editor.GetDataWidth(), 16);
    EXPECT_EQ(editor.GetGroupBy(), 1);
    EXPECT_FALSE(editor.GetAutoWidth());
    EXPECT_EQ(editor.GetTypeLeft(), 0);
    EXPECT_EQ(editor.GetTypeRight(), 1);
    EXPECT_EQ(editor.GetCharsPerByteLeft(), 2);
    EXPECT_EQ(editor.GetCharsPerByteRight(), 1);
    EXPECT_EQ(editor.GetAddressWidth(), 90);
    EXPECT_EQ(editor.GetContentWidth(), 650);
    EXPECT_EQ(editor.GetRowCapacity(), 16);
    EXPECT_EQ(editor.GetTextCapacity(), 256);
    EXPECT_EQ(editor.GetMinAddressDigitsHex(), 4);
    EXPECT_EQ(editor.GetMinAddressDigitsText(), 2);
    EXPECT_EQ(editor.GetSeparatorWidth(), 4);
    EXPECT_EQ(editor.GetSeparatorSpacing(), 3);
    EXPECT_EQ(editor.GetLineSpacing(), 2);
    EXPECT_EQ(editor.GetTabSize(), 4);
    EXPECT_EQ(editor.GetSectorLinesSize(), 512);
    EXPECT_EQ(editor.GetTextMode(), 0);
    EXPECT_EQ(editor.GetCharSet(), nullptr);
    EXPECT_EQ(editor.GetCodeUnitSize(), 1);
    EXPECT_TRUE(editor.IsLayoutDirty());
    EXPECT_EQ(editor.GetOptions().fHexDisplayFormat, 0);
    EXPECT_EQ(editor.GetOptions().fInsertMode, 1);
    EXPECT_EQ(editor.GetOptions().fWheelRows, 2);
    EXPECT_EQ(editor.GetOptions().fFoldLineColor, 0x404040);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(editor.GetWhitespaceSymbols()[i], 0) << i;
    EXPECT_TRUE(editor.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(editor.hasMouseTracking());
    EXPECT_EQ(editor.focusPolicy(), Qt::WheelFocus);
}

struct AlphaCase
{
    const char* name;
    void (REditZyq::*set)(int);
    int (REditZyq::*get)() const;
    bool clamped;
};

void PrintTo(const AlphaCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorCoreAlpha : public EditorFixture, public ::testing::WithParamInterface<AlphaCase>
{
};

TEST_P(EditorCoreAlpha, OutOfRangeValuesAreClampedOnlyWhereTheSetterClamps)
{
    const AlphaCase& c = GetParam();
    (fEditor.get()->*c.set)(300);
    EXPECT_EQ((fEditor.get()->*c.get)(), c.clamped ? 255 : 300);
    (fEditor.get()->*c.set)(-5);
    EXPECT_EQ((fEditor.get()->*c.get)(), c.clamped ? 0 : -5);
}

const AlphaCase kAlphas[] = {
    {"SelectFore", &REditZyq::SetSelectForeAlpha, &REditZyq::GetSelectForeAlpha, true},
    {"SelectBack", &REditZyq::SetSelectBackAlpha, &REditZyq::GetSelectBackAlpha, true},
    {"Tear", &REditZyq::SetTearAlpha, &REditZyq::GetTearAlpha, true},
    {"HighlightLine", &REditZyq::SetHighlightLineAlpha, &REditZyq::GetHighlightLineAlpha, false},
    {"InactiveCaret", &REditZyq::SetInactiveCaretAlpha, &REditZyq::GetInactiveCaretAlpha, false},
    {"HighlightStruct", &REditZyq::SetHighlightStructAlpha, &REditZyq::GetHighlightStructAlpha, false},
};

INSTANTIATE_TEST_SUITE_P(EditorCore, EditorCoreAlpha, ::testing::ValuesIn(kAlphas),
                         [](const auto& info) { return std::string(info.param.name); });

struct RepaintCase
{
    const char* name;
    std::function<void(REditZyq&)> setDefault;
    std::function<void(REditZyq&)> setOther;
    bool repaints; // whether a changed value asks for a whole-widget repaint
};

void PrintTo(const RepaintCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorCoreRepaint : public EditorFixture, public ::testing::WithParamInterface<RepaintCase>
{
};

TEST_P(EditorCoreRepaint, TheCurrentValueChangesNothingANewOneRepaintsWhereDue)
{
    const RepaintCase& c = GetParam();
    const int before = fEditor->GetRepaintCount();
    c.setDefault(*fEditor);
    EXPECT_EQ(fEditor->GetRepaintCount(), before) << "the default value asked for a repaint";
    c.setOther(*fEditor);
    EXPECT_EQ(fEditor->GetRepaintCount() > before, c.repaints);
    const int after = fEditor->GetRepaintCount();
    c.setOther(*fEditor);
    EXPECT_EQ(fEditor->GetRepaintCount(), after) << "setting the same value again repainted";
}

const RepaintCase kRepaints[] = {
    {"Background", [](REditZyq& e) { e.SetBackgroundColor(0xFFFFFF); },
     [](REditZyq& e) { e.SetBackgroundColor(0x123456); }, true},
    {"Background2", [](REditZyq& e) { e.SetBackgroundColor2(0xFDF5F5); }, [](REditZyq& e) { e.SetBackgroundColor2(0); },
     true},
    {"SelectBack", [](REditZyq& e) { e.SetSelectBackColor(0xF67745); }, [](REditZyq& e) { e.SetSelectBackColor(1); },
     true},
    {"SelectAlphaClampsFirst", [](REditZyq& e) { e.SetSelectBackAlpha(180); },
     [](REditZyq& e) { e.SetSelectBackAlpha(999); }, true},
    {"HighlightLine", [](REditZyq& e) { e.SetHighlightLine(true); }, [](REditZyq& e) { e.SetHighlightLine(false); },
     true},
    {"AddressType", [](REditZyq& e) { e.SetAddressType(0); }, [](REditZyq& e) { e.SetAddressType(1); }, true},
    {"MinHexDigits", [](REditZyq& e) { e.SetMinAddressDigitsHex(4); }, [](REditZyq& e) { e.SetMinAddressDigitsHex(9); },
     true},
    {"Divisions", [](REditZyq& e) { e.SetDivisionLines(4); }, [](REditZyq& e) { e.SetDivisionLines(8); }, true},
    {"MatchBraceForeStoresOnly", [](REditZyq& e) { e.SetMatchBraceForeColor(-1); },
     [](REditZyq& e) { e.SetMatchBraceForeColor(0xFF); }, false},
    {"MatchBraceBackNoRepaint", [](REditZyq& e) { e.SetMatchBraceBackColor(-1); },
     [](REditZyq& e) { e.SetMatchBraceBackColor(0xFF); }, false},
    {"HighlightVariableNoRepaint", [](REditZyq& e) { e.SetHighlightVariableAlpha(40); },
     [](REditZyq& e) { e.SetHighlightVariableAlpha(90); }, false},
    {"DrawTearNotScrolled", [](REditZyq& e) { e.SetDrawTear(1); }, [](REditZyq& e) { e.SetDrawTear(0); }, false},
    {"DebugEnabledWithoutBreakpoints", [](REditZyq& e) { e.SetDebugEnabled(1); },
     [](REditZyq& e) { e.SetDebugEnabled(0); }, false},
    {"EditorFont",
     [](REditZyq& e) {
         QFont f = e.font();
         e.SetEditorFont(&f);
     },
     [](REditZyq& e) {
         QFont f = TestFont("DejaVu Sans Mono", 14);
         e.SetEditorFont(&f);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(EditorCore, EditorCoreRepaint, ::testing::ValuesIn(kRepaints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorCore, AddressDigitsOutsideTheirRangeAreIgnored)
{
    const int repaints = fEditor->GetRepaintCount();
    fEditor->SetMinAddressDigitsHex(3);
    fEditor->SetMinAddressDigitsHex(17);
    fEditor->SetMinAddressDigitsText(0);
    fEditor->SetMinAddressDigitsText(17);
    EXPECT_EQ(fEditor->GetMinAddressDigitsHex(), 4);
    EXPECT_EQ(fEditor->GetMinAddressDigitsText(), 2);
    EXPECT_EQ(fEditor->GetRepaintCount(), repaints);
    fEditor->SetMinAddressDigitsHex(16);
    fEditor->SetMinAddressDigitsText(1);
    EXPECT_EQ(fEditor->GetMinAddressDigitsHex(), 16);
    EXPECT_EQ(fEditor->GetMinAddressDigitsText(), 1);
}

TEST_F(EditorCore, TypeToSizeTable)
{
    const int expected[][2] = {{0, 2}, {1, 1}, {2, 3}, {3, 8}, {4, 3}, {-1, 0}, {5, 0}, {100, 0}};
    for (const auto& row : expected)
        EXPECT_EQ(REditZyq::TypeToSize(row[0]), row[1]) << row[0];
}

} // namespace
