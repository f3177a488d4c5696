// What a new user meets in the first minutes: the question when no template or script belongs to the file, and
// word wrap that fits the text area and can be switched off again.

#include "OpenWindowFixture.h"
#include "REditZyq.h"
#include "RLinefeeds.h"

#include <QTest>

namespace {

class FirstFaults : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        fProgramAsk = TFormZyqEd::fAsk;
        OpenWindowFixture::SetUp();
    }

    // The questions as the program asks them, before the fixture records them instead.
    TFormZyqEd::AskFunction fProgramAsk;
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
    TFormZyqEd::fAsk = fProgramAsk;
    if (c.withDocument) {
        ASSERT_TRUE(fWindow->CreateFile(0, true));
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

// With word wrap on every character of a long line lies inside the text area, left of the mini map and the
// scroll bar; View > Word Wrap switches it off and on again.
TEST_F(FirstFaults, WrappedRowsFitTheTextAreaAndWrapSwitchesOff)
{
    fFrame->resize(900, 600);
    fFrame->show();
    TFormEdit* script = fWindow->CreateFile(1, true);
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
