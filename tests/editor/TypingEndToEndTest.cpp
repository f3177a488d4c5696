// Typing end to end: key clicks on a shown editor reach a real file through the test document, the typed bytes
// paint like bytes that were there all along, and undo takes the file back to what it was.

#include "EditorFixture.h"
#include "LinefeedsFixture.h"
#include "PaintProbe.h"
#include "TestDocumentAdapter.h"

#include <QApplication>
#include <QTest>
#include <cmath>

namespace {

struct EndToEndCase
{
    const char* name;
    int insertMode;
    QByteArray original;
    QByteArray expected;
};

// One shown editor over one file, set up the same way for the typed view and the views it is compared with.
struct ShownEditor
{
    ShownEditor(RFile* file, int insertMode)
    {
        window.resize(800, 300);
        editor = new REditZyq(&window);
        editor->setGeometry(0, 0, 800, 300);
        QFont font = TestFont();
        editor->SetEditorFont(&font);
        editor->SetCharSetID(kAnsiSet);
        document = std::make_unique<TestDocumentAdapter>(editor, file);
        {
            REditOptions options = editor->GetOptions();
            options.fInsertMode = insertMode;
            editor->SetOptions(options);
        }
        editor->SetHighlightLine(false);
        editor->SetHighlightByte(false);
        editor->SetCaretColor(0x0000FF);
        editor->SetCaretClock([] { return Ruint64(0); });
        editor->SetCursorFlashTime(1000);
        editor->SetFocusOverride(1);
        window.show();
        QApplication::processEvents();
        editor->SetActive(1);
    }

    // A byte's hex cell in the first row.
    QRect Cell(int i) const
    {
        const double* xs = editor->GetXPositions(0);
        return QRect(int(editor->GetAddressWidth() + xs[i]), editor->RowToPixel(0),
                     int(std::ceil(2 * editor->GetHexDigitWidth())), editor->GetRowHeight());
    }

    QWidget window;
    REditZyq* editor = nullptr; // owned by the window
    std::unique_ptr<TestDocumentAdapter> document;
};

class TypingEndToEnd : public LinefeedsFixture, public ::testing::WithParamInterface<EndToEndCase>
{
protected:
    static QByteArray Read(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), 0);
        file->ReadBytes(0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
};

TEST_P(TypingEndToEnd, TypedHexDigitsPaintAndUndo)
{
    const EndToEndCase& c = GetParam();
    RFile* file = OpenBytes(c.original);
    ShownEditor typed(file, c.insertMode);
    QTest::keyClicks(typed.editor, QStringLiteral("DEAD"));
    ASSERT_EQ(c.expected, Read(file));
    EXPECT_EQ(c.expected.size(), typed.editor->GetDataSize());
    EXPECT_EQ(2, typed.editor->GetCursorPos());
    EXPECT_EQ(0, typed.editor->GetCursorSubPos());

    // The typed cells look like a file that held the bytes from the start, and not like the original.
    ShownEditor held(OpenBytes(c.expected), c.insertMode);
    ShownEditor before(OpenBytes(QByteArray(c.expected.size(), '\0')), c.insertMode);
    held.editor->SetCursor(2, 0, 0, 0, 0, 1);
    before.editor->SetCursor(2, 0, 0, 0, 0, 1);
    const QImage image = typed.editor->grab().toImage();
    const QImage heldImage = held.editor->grab().toImage();
    const QImage beforeImage = before.editor->grab().toImage();
    for (int i = 0; i < 2; ++i) {
        const QRect cell = typed.Cell(i);
        ASSERT_EQ(cell, held.Cell(i));
        EXPECT_EQ(heldImage.copy(cell), image.copy(cell)) << "cell " << i;
        EXPECT_NE(beforeImage.copy(cell), image.copy(cell)) << "cell " << i;
    }
    QRect caret;
    ASSERT_TRUE(typed.editor->GetCursorRect(caret));
    EXPECT_TRUE(typed.Cell(2).contains(caret.topLeft())) << "the caret on cell 2";
    EXPECT_EQ(Q(0x0000FF), image.pixelColor(caret.left(), caret.top() + 1));

    int undone = 0;
    while (undone < 16 && typed.document->Undo())
        ++undone;
    EXPECT_GT(undone, 0);
    EXPECT_EQ(c.original, Read(file)) << "undo restores the bytes exactly";
    EXPECT_EQ(c.original.size(), typed.editor->GetDataSize());
    while (typed.document->Redo()) {
    }
    EXPECT_EQ(c.expected, Read(file));
}

INSTANTIATE_TEST_SUITE_P(
    , TypingEndToEnd,
    ::testing::Values(EndToEndCase{"InsertIntoEmpty", 1, QByteArray(), QByteArray("\xDE\xAD")},
                      EndToEndCase{"OverwriteZeros", 0, QByteArray(4, '\0'), QByteArray("\xDE\xAD\0\0", 4)}),
    [](const ::testing::TestParamInfo<EndToEndCase>& info) { return std::string(info.param.name); });

TEST_F(TypingEndToEnd, ReadOnlyFileTakesNoTypedKeys)
{
    RFile* file = OpenBytes(QByteArray(4, '\0'));
    file->SetReadOnly(1);
    ShownEditor typed(file, 1);
    QTest::keyClicks(typed.editor, QStringLiteral("DE"));
    EXPECT_EQ(QByteArray(4, '\0'), Read(file));
    EXPECT_EQ(0, typed.editor->GetCursorPos()) << "a refused edit leaves the cursor";
    EXPECT_EQ(0, typed.editor->GetCursorSubPos());
}

} // namespace
