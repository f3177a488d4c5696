// What a new user meets in the first minutes: the question when no template or script belongs to the file, where
// templates and scripts open, word wrap that fits the text area and can be switched off again, and a save.

#include "OpenWindowFixture.h"
#include "RDataEngine.h"
#include "REditZyq.h"
#include "RFloatingDockWidget.h"
#include "RLinefeeds.h"
#include "RProgress.h"
#include "RRangeList.h"
#include "RTabWidget.h"

#include <QTest>

namespace {

class FirstFaults : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        fProgramAsk = RMainDocumentOpen::fAsk;
        OpenWindowFixture::SetUp();
        // The application makes these at start-up; a save reports through them.
        if (!RProgress::FindProgress()) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
    }

    void TearDown() override
    {
        OpenWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    bool fOwnProgress = false;

    // The questions as the program asks them, before the fixture records them instead.
    RMainDocumentOpen::AskFunction fProgramAsk;
};

struct NoSourceCase
{
    const char* name;
    bool templates;
    bool withDocument;

    friend void PrintTo(const NoSourceCase& c, std::ostream* os) { *os << c.name; }
};

class FirstFaultsNoSource : public FirstFaults, public ::testing::WithParamInterface<NoSourceCase>
{
};

// The question box as the program shows it: every button it shows has a label.
TEST_P(FirstFaultsNoSource, QuestionLabelsEveryButton)
{
    const NoSourceCase& c = GetParam();
    RMainDocumentOpen::fAsk = fProgramAsk;
    if (c.withDocument) {
        ASSERT_TRUE(fWindow->MainDocumentNew()->CreateFile(0, true));
    }
    CloseBoxes();
    (c.templates ? fWindow->ActionTemplateEdit : fWindow->ActionScriptEdit)->trigger();
    ASSERT_EQ(fCloser->seen.size(), 1u);
    const SeenBox& box = fCloser->seen.front();
    EXPECT_TRUE(box.text.contains(c.templates ? QLatin1String("template") : QLatin1String("script")))
        << box.text.toStdString();
    EXPECT_EQ(box.buttons.size(), 3) << box.buttons.join(QLatin1Char('|')).toStdString();
    for (const QString& label : box.buttons)
        EXPECT_FALSE(label.isEmpty()) << box.buttons.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, FirstFaultsNoSource,
                         ::testing::Values(NoSourceCase{"TemplateForAFile", true, true},
                                           NoSourceCase{"TemplateWithoutAFile", true, false},
                                           NoSourceCase{"ScriptForAFile", false, true}),
                         [](const ::testing::TestParamInfo<NoSourceCase>& info) {
                             return std::string(info.param.name);
                         });

enum class SourceRoad
{
    NewTemplate,
    NewScript,
    OpenTemplate,
    FileOpen
};

struct PlacementCase
{
    const char* name;
    SourceRoad road;
    // The data document sits alone in a second group, side by side with the first, when the source comes.
    bool secondGroup;

    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class FirstFaultsPlacement : public FirstFaults, public ::testing::WithParamInterface<PlacementCase>
{
};

// A template or script comes as a tab of the group that was active, never in a floating window of its own.
TEST_P(FirstFaultsPlacement, SourceOpensAsATabOfTheActiveGroup)
{
    const PlacementCase& c = GetParam();
    fFrame->show();
    TFormEdit* data = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("a.bin"), QByteArray(64, 'a')),
                                                    nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1,
                                                    &data),
              0);
    if (c.secondGroup) {
        ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("b.bin"), QByteArray(64, 'b'))),
                  0);
        fWindow->SelectFile(static_cast<REditPage*>(data), 0);
        fWindow->ActionWindowsVerticalTabGroup->trigger();
        ASSERT_NE(data->GetTabWidget(), fWindow->MainTabGroups()->GetMainTabWidget());
    }
    RTabWidget* active = data->GetTabWidget();
    ASSERT_TRUE(active);
    ASSERT_FALSE(fWindow->MainTabGroups()->IsFloatingTabWidget(active));
    const int tabs = active->count();

    const QString bt = fDir.Write(QStringLiteral("t.bt"), "uchar first;\n");
    switch (c.road) {
    case SourceRoad::NewTemplate:
        fWindow->ActionTemplateNew->trigger();
        break;
    case SourceRoad::NewScript:
        fWindow->ActionScriptNew->trigger();
        break;
    case SourceRoad::OpenTemplate:
        fChosen = {bt};
        fWindow->ActionTemplateOpen->trigger();
        break;
    case SourceRoad::FileOpen:
        fChosen = {bt};
        fWindow->ActionFileOpen->trigger();
        break;
    }
    TFormEdit* source = gEdit;
    ASSERT_TRUE(source);
    ASSERT_NE(source, data);
    EXPECT_TRUE(source->IsTemplate() || source->IsScript());
    EXPECT_EQ(source->GetTabWidget(), active);
    EXPECT_EQ(active->count(), tabs + 1);
    EXPECT_EQ(active->currentWidget(), source);
    RFloatingDockWidget* floating = fWindow->MainTabGroups()->GetFloatingDockWidget();
    EXPECT_TRUE(!floating || !floating->window()->isVisible()) << "a floating window showed";
}

INSTANTIATE_TEST_SUITE_P(
    , FirstFaultsPlacement,
    ::testing::Values(PlacementCase{"NewTemplate", SourceRoad::NewTemplate, false},
                      PlacementCase{"NewScript", SourceRoad::NewScript, false},
                      PlacementCase{"OpenTemplate", SourceRoad::OpenTemplate, false},
                      PlacementCase{"FileOpenOfATemplate", SourceRoad::FileOpen, false},
                      PlacementCase{"NewTemplateBesideASecondGroup", SourceRoad::NewTemplate, true},
                      PlacementCase{"OpenTemplateBesideASecondGroup", SourceRoad::OpenTemplate, true}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// A typed byte is marked modified; the save writes it, keeps its mark in the modified colour (saved bytes stay
// marked until the file is reverted or closed), clears the document's modified state and says so.
TEST_F(FirstFaults, SaveKeepsTheModifiedColourAndSaysSo)
{
    const QString name = fDir.Write(QStringLiteral("s.bin"), QByteArray(64, '\0'));
    TFormEdit* data = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &data),
              0);
    ASSERT_TRUE(data && !data->IsTextMode());
    RFile* file = data->GetFile();
    const uchar typed = 0xAB;
    ASSERT_EQ(file->ChangeBytes(4, 1, &typed, 0, 1), 1);
    ASSERT_TRUE(file->IsModified());

    // The colour pair the byte window gives the editor for one byte.
    auto pairAt = [&](Rint64 pos) {
        uchar byte = 0;
        RColor fore = -1, back = -1;
        data->EditorGetHexData(Ruint64(pos), 1, &byte, &fore, &back);
        return std::pair{fore, back};
    };
    const RTextColor modifiedColor = R_GetModifiedColor();
    const std::pair modified{modifiedColor.fore, modifiedColor.back};
    ASSERT_NE(modified, (std::pair<RColor, RColor>{-1, -1})) << "the theme has no modified colour";
    EXPECT_EQ(pairAt(4), modified);
    EXPECT_NE(pairAt(3), modified);

    fWindow->ActionFileSave->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadAll(name).at(4), char(typed));
    EXPECT_FALSE(file->IsModified());
    EXPECT_FALSE(data->GetCaption().contains(QLatin1Char('*'))) << data->GetCaption().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Saved '") + name + QStringLiteral("'."));
    ASSERT_TRUE(file->GetModifiedRanges());
    EXPECT_EQ(file->GetModifiedRanges()->GetCount(), 1);
    EXPECT_EQ(pairAt(4), modified);
    EXPECT_NE(pairAt(3), modified);

    // A byte typed after the save is marked as well, the saved one keeps its mark.
    ASSERT_EQ(file->ChangeBytes(10, 1, &typed, 0, 1), 1);
    EXPECT_EQ(pairAt(10), modified);
    EXPECT_EQ(pairAt(4), modified);
}

// With word wrap on every character of a long line lies inside the text area, left of the mini map and the
// scroll bar; View > Word Wrap switches it off and on again.
TEST_F(FirstFaults, WrappedRowsFitTheTextAreaAndWrapSwitchesOff)
{
    fFrame->resize(900, 600);
    fFrame->show();
    TFormEdit* script = fWindow->MainDocumentNew()->CreateFile(1, true);
    ASSERT_TRUE(script);
    QByteArray line;
    for (int i = 0; i < 120; ++i)
        line += "word" + QByteArray::number(i) + ' ';
    ASSERT_EQ(
        script->GetFile()->InsertBytes(0, line.size(), reinterpret_cast<const unsigned char*>(line.constData()), 0, 1),
        line.size());
    QCoreApplication::processEvents();
    if (!script->GetWordWrap())
        fWindow->ActionViewWordWrap->trigger();
    ASSERT_TRUE(script->GetWordWrap());
    QCoreApplication::processEvents();
    REditZyq* editor = script->GetMainEditor();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_GT(editor->GetAddressWidth(), 0);

    int sublines = 0;
    for (Rint64 pos = 0; pos < line.size(); ++pos) {
        Rint64 row = 0, column = 0;
        int subline = 0;
        ASSERT_EQ(editor->PosToLineCol(pos, 0, row, subline, column), 1);
        sublines = std::max(sublines, subline + 1);
        double x = 0;
        ASSERT_EQ(editor->TextPosToPoint(pos, row, subline, x), 1);
        if (line[int(pos)] == ' ')
            continue;
        const double right = editor->GetAddressWidth() + x + editor->GetCharWidth() - editor->GetScrollX();
        ASSERT_LE(right, editor->width()) << "character " << pos << " of row " << subline << " is hidden";
    }
    EXPECT_GT(sublines, 2);

    fWindow->ActionViewWordWrap->trigger();
    EXPECT_FALSE(script->GetWordWrap());
    EXPECT_FALSE(fWindow->ActionViewWordWrap->isChecked());
    Rint64 row = 0, column = 0;
    int subline = 0;
    editor->PosToLineCol(line.size() - 2, 0, row, subline, column);
    EXPECT_EQ(subline, 0);
    fWindow->ActionViewWordWrap->trigger();
    EXPECT_TRUE(script->GetWordWrap());
    EXPECT_TRUE(fWindow->ActionViewWordWrap->isChecked());
}

} // namespace
