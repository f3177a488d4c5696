// The Format menu through the catalogue's actions: each command changes the active text document as one undo step
// named in the Edit menu, the text-only commands leave a hex view alone, and the others still reach it.

#include "ExecuteFixture.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFormat.h"
#include "RFormatLink.h"

#include <QTest>

namespace {

class FormatCommands : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        R_SetFormatLink(RFormat::Link());
    }

    void TearDown() override
    {
        R_SetFormatLink(nullptr);
        ExecuteFixture::TearDown();
    }

    void Trigger(QAction* action)
    {
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        action->trigger();
        QCoreApplication::processEvents();
    }

    static QByteArray Bytes(TFormEdit* window)
    {
        RFile* file = window->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    static void Select(TFormEdit* window, Rint64 start, Rint64 size)
    {
        window->SetCursor(start + size, 0, -1, 0, -1);
        window->SetSelection(start, size, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    }
};

TEST_F(FormatCommands, EachCommandIsOneUndoStepNamedInTheEditMenu)
{
    const QByteArray original("int a;\nint b;\n// c\nint d;\n");
    TFormEdit* window = Open(QStringLiteral("f.c"), original);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->HasTextInterface());
    struct Step
    {
        QAction* action;
        const char* undo;
    } steps[] = {
        {fWindow->ActionFormatIndent, "&Undo Indent"},
        {fWindow->ActionFormatComment, "&Undo Insert Comments"},
        {fWindow->ActionFormatDuplicate, "&Undo Duplicate"},
        {fWindow->ActionFormatMoveLinesDown, "&Undo Moves Lines Down"},
        {fWindow->ActionFormatUppercase, "&Undo Change Case"},
        {fWindow->ActionFormatUnindent, "&Undo Unindent"},
        {fWindow->ActionFormatUncomment, "&Undo Delete Comments"},
    };
    Select(window, 0, 14);
    QByteArray before = Bytes(window);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.undo);
        Trigger(step.action);
        EXPECT_NE(before, Bytes(window));
        before = Bytes(window);
        EXPECT_EQ(QString::fromLatin1(step.undo), fWindow->ActionEditUndo->text());
    }
    for (size_t i = 0; i < std::size(steps); ++i)
        Trigger(fWindow->ActionEditUndo);
    EXPECT_EQ(original, Bytes(window));
}

TEST_F(FormatCommands, HexViewGetsOnlyTheCommandsThatWorkOnBytes)
{
    const QByteArray original("  ab \n\n");
    TFormEdit* window = Open(QStringLiteral("h.bin"), original);
    ASSERT_TRUE(window);
    ASSERT_FALSE(window->HasTextInterface());
    // The handlers themselves guard, whatever the menu's state: the signal reaches them even while disabled.
    for (QAction* action : {fWindow->ActionFormatTabify, fWindow->ActionFormatUntabify, fWindow->ActionFormatComment,
                            fWindow->ActionFormatUncomment, fWindow->ActionFormatIndent, fWindow->ActionFormatUnindent,
                            fWindow->ActionFormatTrim, fWindow->ActionFormatDeleteLine}) {
        Select(window, 0, 6);
        emit action->triggered(false);
        EXPECT_EQ(original, Bytes(window)) << action->objectName().toStdString();
    }
    Select(window, 2, 2);
    Trigger(fWindow->ActionFormatUppercase);
    EXPECT_EQ(QByteArray("  AB \n\n"), Bytes(window));
    Select(window, 2, 2);
    Trigger(fWindow->ActionFormatDuplicate);
    EXPECT_EQ(QByteArray("  ABAB \n\n"), Bytes(window));
}

TEST_F(FormatCommands, HexViewDisablesTheTextOnlyEntries)
{
    ASSERT_TRUE(Open(QStringLiteral("h.bin"), QByteArray("ab\ncd\n")));
    const QAction* textOnly[] = {fWindow->ActionFormatTabify,
                                 fWindow->ActionFormatUntabify,
                                 fWindow->ActionFormatComment,
                                 fWindow->ActionFormatUncomment,
                                 fWindow->ActionFormatIndent,
                                 fWindow->ActionFormatUnindent,
                                 fWindow->ActionFormatTrim,
                                 fWindow->ActionFormatDeleteLine,
                                 fWindow->ActionFormatDeleteBlankLines,
                                 fWindow->ActionFormatDeleteLeftWord,
                                 fWindow->ActionFormatDeleteRightWord,
                                 fWindow->ActionFormatDeleteToEndOfLine};
    const QAction* bytes[] = {fWindow->ActionFormatUppercase,   fWindow->ActionFormatLowercase,
                              fWindow->ActionFormatCapitalize,  fWindow->ActionFormatDuplicate,
                              fWindow->ActionFormatMoveLinesUp, fWindow->ActionFormatMoveLinesDown};
    for (const QAction* action : textOnly)
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    for (const QAction* action : bytes)
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(FormatCommands, WithoutADocumentNothingHappens)
{
    ASSERT_EQ(gEdit, nullptr);
    fWindow->UpdateMenuFormat();
    for (QAction* action : {fWindow->ActionFormatIndent, fWindow->ActionFormatUppercase, fWindow->ActionFormatDuplicate,
                            fWindow->ActionFormatDeleteLine})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    fWindow->on_ActionFormatIndent_triggered();
    fWindow->on_ActionFormatUppercase_triggered();
    fWindow->on_ActionFormatMoveLinesUp_triggered();
}

} // namespace
