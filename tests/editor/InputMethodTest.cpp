// Input-method compositions in the document, driven by synthesised input-method events (offscreen has no input
// method of its own); the test document carries out the inserts and removals on a real file.

#include "PaintProbe.h"
#include "RAppGlobals.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Keeps the key presses that an input method hands to the numeric areas.
class KeyRecordingEditor : public REditZyq
{
public:
    struct Key
    {
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
    };
    std::vector<Key> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        keys.push_back({event->key(), event->text(), event->modifiers()});
        REditZyq::keyPressEvent(event);
    }
};

class InputMethod : public PaintView
{
protected:
    void SetUp() override
    {
        PaintView::SetUp();
        auto editor = std::make_unique<KeyRecordingEditor>();
        fKeys = editor.get();
        fEditor = std::move(editor);
        fEditor->resize(800, 400);
        QFont font = TestFont();
        fEditor->SetEditorFont(&font);
        fEditor->SetCharSetID(kAnsiSet);
        fEditor->ResizeColumns();
        fEditor->ResizeControl();
        fEditor->SetFocusOverride(0);
        fEditor->SetShadowCursor(false);
    }

    // A text document in UTF-8, input methods on, the cursor at pos.
    void Text(const QByteArray& bytes, Rint64 pos, int insertMode = 1)
    {
        OpenText(bytes);
        fEditor->SetCharSetID(kUtf8);
        fEditor->SetAllowIMEs(1);
        {
            REditOptions options = fEditor->GetOptions();
            options.fInsertMode = insertMode;
            fEditor->SetOptions(options);
        }
        fEditor->SetCursor(pos, 0, 0, 0, 3, 1);
    }

    // One update of the input method; cursorAt >= 0 adds a cursor attribute. Returns whether it was accepted.
    bool Send(const QString& preedit, const QString& commit = {}, int cursorAt = -1, int replaceFrom = 0,
              int replaceLength = 0)
    {
        QList<QInputMethodEvent::Attribute> attributes;
        if (cursorAt >= 0)
            attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, cursorAt, 1));
        QInputMethodEvent event(preedit, attributes);
        if (!commit.isEmpty() || replaceLength > 0)
            event.setCommitString(commit, replaceFrom, replaceLength);
        QCoreApplication::sendEvent(fEditor.get(), &event);
        return event.isAccepted();
    }

    QByteArray Bytes() const
    {
        QByteArray bytes(int(fFile->GetSize()), 0);
        fFile->ReadBytes(0, fFile->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    KeyRecordingEditor* fKeys = nullptr;
};

TEST_F(InputMethod, OffByDefaultAndTheAttributeFollowsTheOption)
{
    Text("hello world", 6);
    fEditor->SetAllowIMEs(0);
    EXPECT_FALSE(fEditor->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(fEditor->inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_FALSE(Send(QStringLiteral("x"), {}, 1));
    EXPECT_FALSE(Send({}, QStringLiteral("y")));
    EXPECT_EQ(Bytes(), QByteArray("hello world"));
    EXPECT_EQ(fAdapter->inputMethodEdits, 0);

    fEditor->SetAllowIMEs(1);
    EXPECT_TRUE(fEditor->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(fEditor->inputMethodQuery(Qt::ImEnabled).toBool());
    REditZyq fresh;
    EXPECT_FALSE(fresh.testAttribute(Qt::WA_InputMethodEnabled)) << "a new widget's option is off";
}

// Two characters composed over "hello world" at the w, then the composition ends one way or another.
struct EndCase
{
    const char* name;
    int insertMode;
    QString commit;
    QByteArray composing; // the document while "äö" is composed
    QByteArray after;
    Rint64 cursor;
};

class InputMethodEnds : public InputMethod, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(InputMethodEnds, ComposingLeavesOnlyThePreeditBytes)
{
    const EndCase& c = GetParam();
    Text("hello world", 6, c.insertMode);

    ASSERT_TRUE(Send(QStringLiteral("ä"), {}, 1));
    EXPECT_EQ(Bytes(), c.insertMode ? QByteArray("hello \xC3\xA4world") : QByteArray("hello \xC3\xA4orld"));
    EXPECT_EQ(fEditor->GetPreeditStart(), 6);
    EXPECT_EQ(fEditor->GetPreeditLength(), 2);
    EXPECT_EQ(fEditor->GetCursorPos(), 8) << "the cursor attribute stands behind the composition";

    ASSERT_TRUE(Send(QStringLiteral("äö"), {}, 1));
    EXPECT_EQ(Bytes(), c.composing);
    EXPECT_EQ(fEditor->GetPreeditLength(), 4);
    EXPECT_EQ(fEditor->GetCursorPos(), 8) << "one character into the composition is two bytes";

    ASSERT_TRUE(Send({}, c.commit));
    EXPECT_EQ(Bytes(), c.after);
    EXPECT_EQ(fEditor->GetPreeditLength(), 0);
    EXPECT_EQ(fEditor->GetCursorPos(), c.cursor);
    EXPECT_EQ(fEditor->GetSelSize(), 0);
    EXPECT_TRUE(fEditor->GetOverwrittenBytes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    , InputMethodEnds,
    ::testing::Values(EndCase{"InsertCommit", 1, QStringLiteral("ÄÖ"), "hello \xC3\xA4\xC3\xB6world",
                              "hello \xC3\x84\xC3\x96world", 10},
                      EndCase{"InsertCancel", 1, {}, "hello \xC3\xA4\xC3\xB6world", "hello world", 6},
                      EndCase{"OverwriteCommit", 0, QStringLiteral("Z"), "hello \xC3\xA4\xC3\xB6rld", "hello Zorld", 7},
                      EndCase{"OverwriteCancel", 0, {}, "hello \xC3\xA4\xC3\xB6rld", "hello world", 6}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(InputMethod, OverwriteTakesWholeCharactersAndGivesThemBack)
{
    // Each é is two bytes: one composed character covers both.
    Text("ab\xC3\xA9\xC3\xA9z", 2, 0);
    ASSERT_TRUE(Send(QStringLiteral("x")));
    EXPECT_EQ(Bytes(), QByteArray("abx\xC3\xA9z"));
    EXPECT_EQ(fEditor->GetOverwrittenBytes(), QByteArray("\xC3\xA9"));
    ASSERT_TRUE(Send(QStringLiteral("xyz")));
    EXPECT_EQ(Bytes(), QByteArray("abxyz")) << "past the data end nothing more is taken";
    ASSERT_TRUE(Send({}));
    EXPECT_EQ(Bytes(), QByteArray("ab\xC3\xA9\xC3\xA9z"));
}

TEST_F(InputMethod, SelectionIsDeletedFirst)
{
    Text("hello world", 0);
    fEditor->SetSelection(0, 5, 0, -1);
    ASSERT_TRUE(Send({}, {}));
    EXPECT_EQ(fEditor->GetSelSize(), 5) << "an empty update leaves a selection alone";

    ASSERT_TRUE(Send(QStringLiteral("x"), {}, 1));
    EXPECT_EQ(Bytes(), QByteArray("x world"));
    EXPECT_EQ(fEditor->GetSelSize(), 0);
    EXPECT_EQ(fEditor->GetPreeditStart(), 0);
    EXPECT_EQ(fEditor->GetCursorPos(), 1);
}

TEST_F(InputMethod, RefusedRemovalLeavesTheEventIgnored)
{
    Text("hello world", 6);
    ASSERT_TRUE(Send(QStringLiteral("a")));
    fFile->SetReadOnly(1);
    EXPECT_FALSE(Send(QStringLiteral("ab")));
    EXPECT_EQ(Bytes(), QByteArray("hello aworld"));
    EXPECT_EQ(fEditor->GetPreeditLength(), 1) << "the composition is still where it was";

    fFile->SetReadOnly(0);
    ASSERT_TRUE(Send({}));
    EXPECT_EQ(Bytes(), QByteArray("hello world"));
}

TEST_F(InputMethod, ReplacementRangeIsCountedInCharacters)
{
    Text("hello w\xC3\xB6rld", 12);
    // Five characters back from the end of the row is the w; five bytes back would be inside the o.
    ASSERT_TRUE(Send({}, QStringLiteral("W"), -1, -5, 1));
    EXPECT_EQ(Bytes(), QByteArray("hello W\xC3\xB6rld"));
    EXPECT_EQ(fEditor->GetCursorPos(), 7);
}

struct KeyCase
{
    QString preedit;
    QString commit;
    int key;
    QString text;
};

class InputMethodKeys : public InputMethod, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(InputMethodKeys, NumericAreaTypesTheCharacterAsAKey)
{
    const KeyCase& c = GetParam();
    OpenHex(QByteArray(4, '\0'));
    fEditor->SetAllowIMEs(1);
    fEditor->SetActive(1);
    fEditor->SetCursor(0, 0, 0, 0, 3, 1);
    EXPECT_FALSE(Send(c.preedit, c.commit));
    ASSERT_EQ(fKeys->keys.size(), 1u);
    EXPECT_EQ(fKeys->keys[0].key, c.key);
    EXPECT_EQ(fKeys->keys[0].text, c.text);
    EXPECT_EQ(fKeys->keys[0].modifiers, Qt::NoModifier);
    EXPECT_EQ(fEditor->GetPreeditLength(), 0);
    EXPECT_EQ(fAdapter->inputMethodEdits, 0) << "nothing is composed in a numeric area";
}

INSTANTIATE_TEST_SUITE_P(, InputMethodKeys,
                         ::testing::Values(KeyCase{{}, QStringLiteral("3"), Qt::Key_3, QStringLiteral("3")},
                                           KeyCase{QStringLiteral("ab"), {}, Qt::Key_B, QStringLiteral("b")},
                                           KeyCase{QStringLiteral("q"), QStringLiteral("c"), Qt::Key_C,
                                                   QStringLiteral("c")},
                                           // Full width: its upper case is past 255, so no key code.
                                           KeyCase{{}, QStringLiteral("３"), 0, QStringLiteral("３")}));

TEST_F(InputMethod, NothingToTypeSendsNoKey)
{
    OpenHex(QByteArray(4, '\0'));
    fEditor->SetAllowIMEs(1);
    EXPECT_FALSE(Send({}, {}));
    EXPECT_TRUE(fKeys->keys.empty());
}

TEST_F(InputMethod, HexCharacterAreaComposes)
{
    OpenHex(QByteArray("abcdef"));
    fEditor->SetCharSetID(kUtf8);
    fEditor->SetAllowIMEs(1);
    fEditor->SetCursor(2, 0, 0, 1, 3, 1);
    ASSERT_TRUE(Send(QStringLiteral("é"), {}, 1));
    EXPECT_EQ(Bytes(), QByteArray("ab\xC3\xA9"
                                  "cdef"));
    ASSERT_TRUE(Send({}, QStringLiteral("e")));
    EXPECT_EQ(Bytes(), QByteArray("abecdef"));
    EXPECT_EQ(fEditor->GetCursorPos(), 3);
    EXPECT_TRUE(fKeys->keys.empty());
}

struct ClickCase
{
    const char* name;
    int insertMode;
    Rint64 click;
    QByteArray moved;
    Rint64 cursor;
};

class InputMethodClicks : public InputMethod, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(InputMethodClicks, ClickMovesTheCursorOrTheComposition)
{
    const ClickCase& c = GetParam();
    Text("hello world", 6, c.insertMode);
    ASSERT_TRUE(Send(QStringLiteral("ab"), {}, 2));
    const QByteArray composing = Bytes();
    fEditor->MovePreeditString(c.click, 0);
    EXPECT_EQ(Bytes(), c.moved);
    EXPECT_EQ(fEditor->GetCursorPos(), c.cursor);
    EXPECT_EQ(fEditor->GetPreeditStart(), c.cursor);
    EXPECT_EQ(fEditor->GetPreeditLength(), 2);
    // Cancelling afterwards must give back exactly the original text, wherever the composition went.
    ASSERT_TRUE(Send({}));
    EXPECT_EQ(Bytes(), QByteArray("hello world"));
}

INSTANTIATE_TEST_SUITE_P(, InputMethodClicks,
                         ::testing::Values(ClickCase{"InsideStays", 1, 7, "hello abworld", 6},
                                           ClickCase{"Behind", 1, 10, "hello woabrld", 8},
                                           ClickCase{"Before", 1, 0, "abhello world", 0},
                                           ClickCase{"OverwriteBehind", 0, 9, "hello worab", 9},
                                           ClickCase{"OverwriteBefore", 0, 1, "hablo world", 1}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// The mouse hands a press and a drag to the open composition instead of selecting.
TEST_F(InputMethod, MousePressAndDragMoveTheComposition)
{
    Text("hello world", 6);
    ASSERT_TRUE(Send(QStringLiteral("ab"), {}, 2));
    auto cellOf = [this](Rint64 column) {
        const double x = fEditor->GetAddressWidth() + fEditor->GetTextLeftMargin() +
                         (column + 0.5) * fEditor->GetCharWidth() - double(fEditor->GetScrollX());
        return QPoint(int(x), fEditor->RowToPixel(0) + fEditor->GetRowHeight() / 2);
    };
    QTest::mousePress(fEditor.get(), Qt::LeftButton, Qt::NoModifier, cellOf(1));
    EXPECT_EQ(Bytes(), QByteArray("habello world"));
    EXPECT_EQ(fEditor->GetPreeditStart(), 1);
    EXPECT_EQ(fEditor->GetSelSize(), 0);
    // Far enough to count as a drag: the composition follows, still nothing is selected.
    QTest::mouseMove(fEditor.get(), cellOf(9));
    QTest::mouseRelease(fEditor.get(), Qt::LeftButton, Qt::NoModifier, cellOf(9));
    EXPECT_EQ(fEditor->GetSelSize(), 0);
    EXPECT_EQ(Bytes().indexOf("ab"), fEditor->GetPreeditStart());
    EXPECT_GT(fEditor->GetPreeditStart(), 1);
    ASSERT_TRUE(Send({}));
    EXPECT_EQ(Bytes(), QByteArray("hello world"));
}

TEST_F(InputMethod, QueriesAnswerWithTheDecodedRow)
{
    // Row 1 of a hex view holds a two-byte é: characters and bytes part ways behind it.
    OpenHex(QByteArray(16, 'x') + QByteArray("ab\xC3\xA9"
                                             "cdefghijklmn"));
    fEditor->SetCharSetID(kUtf8);
    fEditor->SetCursor(21, 0, 0, 1, 3, 1);
    EXPECT_EQ(fEditor->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("abécdefghijklmn"));
    EXPECT_EQ(fEditor->inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
    EXPECT_EQ(fEditor->inputMethodQuery(Qt::ImCurrentSelection).toString(), QString());
    fEditor->SetSelection(18, 3, 0, -1);
    EXPECT_EQ(fEditor->inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("éc"));
    EXPECT_EQ(fEditor->inputMethodQuery(Qt::ImFont).value<QFont>(), fEditor->font());
    EXPECT_FALSE(fEditor->inputMethodQuery(Qt::ImAnchorPosition).isValid());

    QRect caret;
    ASSERT_TRUE(fEditor->GetCursorRect(caret));
    EXPECT_EQ(fEditor->inputMethodQuery(Qt::ImCursorRectangle).toRect(), caret);
}

TEST_F(InputMethod, TextQueriesLeaveTheLinefeedOut)
{
    Text("first\r\nsecond line\r\n", 10);
    EXPECT_EQ(fEditor->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("second line"));
    EXPECT_EQ(fEditor->inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
}

TEST_F(InputMethod, PreeditPaintsInTheInputMethodColours)
{
    OpenHex(QByteArray("abcdef"));
    fEditor->SetIMEBackColor(0x00C000);
    fEditor->SetAllowIMEs(1);
    fEditor->SetCursor(2, 0, 0, 1, 3, 1);
    ASSERT_TRUE(Send(QStringLiteral("zz")));
    // The row and byte highlights of the cursor would cover the colours probed.
    fEditor->SetHighlightLine(false);
    fEditor->SetHighlightByte(false);
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(Cell(0, 2, 1)), Q(0x00C000));
    EXPECT_EQ(image.pixelColor(Cell(0, 3, 0)), Q(0x00C000));
    EXPECT_NE(image.pixelColor(Cell(0, 4, 1)), Q(0x00C000));

    ASSERT_TRUE(Send({}));
    EXPECT_NE(Paint().pixelColor(Cell(0, 2, 1)), Q(0x00C000));
}

TEST_F(InputMethod, TurningTheOptionOffCancelsAComposition)
{
    Text("hello world", 6, 0);
    ASSERT_TRUE(Send(QStringLiteral("ab")));
    fEditor->SetAllowIMEs(0);
    EXPECT_EQ(Bytes(), QByteArray("hello world"));
    EXPECT_EQ(fEditor->GetPreeditLength(), 0);
}

TEST_F(InputMethod, DebugLevelTracesEachEvent)
{
    Text("hello world", 6);
    const int saved = gDebug;
    gDebug = 1;
    ::testing::internal::CaptureStdout();
    Send(QStringLiteral("ä"), {}, -1, 0, 0);
    Send({}, QStringLiteral("b"), -1, -1, 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    gDebug = saved;
    EXPECT_EQ(out, "ime: '\xC3\xA4' '' 0 0 0\nime: '' 'b' -1 1 0\n");
}

TEST_F(InputMethod, OneUndoTakesBackACommittedComposition)
{
    for (const int insertMode : {1, 0}) {
        SCOPED_TRACE(insertMode);
        OpenText("hello world");
        fEditor->SetCharSetID(kUtf8);
        fEditor->SetAllowIMEs(1);
        {
            REditOptions options = fEditor->GetOptions();
            options.fInsertMode = insertMode;
            fEditor->SetOptions(options);
        }
        fEditor->SetCursor(6, 0, 0, 0, 3, 1);
        ASSERT_TRUE(Send(QStringLiteral("ä"), {}, 1));
        ASSERT_TRUE(Send(QStringLiteral("äö"), {}, 2));
        ASSERT_TRUE(Send({}, QStringLiteral("ÄÖ")));
        ASSERT_EQ(fAdapter->Undo(), 1);
        EXPECT_EQ(Bytes(), QByteArray("hello world"));
        fAdapter->Redo();
        EXPECT_EQ(Bytes(),
                  insertMode ? QByteArray("hello \xC3\x84\xC3\x96world") : QByteArray("hello \xC3\x84\xC3\x96rld"));
    }
}

} // namespace
