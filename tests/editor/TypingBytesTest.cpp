// Typed keys into bytes: which keys each notation accepts, the byte arithmetic the document calls back, the
// automatic indentation and the tab conversion.

#include "EditorViewFixture.h"
#include "RCharSet.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

struct SentEdit
{
    Ruint64 pos;
    int subPos;
    int value;
    int type;
};

class TypingBytes : public EditorView
{
protected:
    // Records every OnEdit instead of a document.
    void Listen(bool cancel = false)
    {
        QObject::connect(fEditor.get(), &REditZyq::OnEdit, fEditor.get(),
                         [this, cancel](Ruint64 pos, int sub, QChar c, int type, int&, bool& Cancel) {
                             fSent = SentEdit{pos, sub, c.unicode(), type};
                             Cancel = cancel;
                         });
    }
    std::optional<SentEdit> fSent;
};

struct KeyCase
{
    int areaType;
    int digit;
    int key;
    bool accepted;
    int value;
};

class TypingBytesKeys : public TypingBytes, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(TypingBytesKeys, KeyIsCheckedAgainstTheAreaNotation)
{
    const KeyCase& k = GetParam();
    OpenHex(QByteArray(32, '\0'));
    fEditor->SetTypeLeft(k.areaType);
    fEditor->SetCursor(5, k.digit, 0, 0, 0, 1);
    Listen();
    const QChar typed = QChar(char16_t(k.key >= Qt::Key_A && k.key <= Qt::Key_Z ? k.key + 32 : k.key));
    QChar c = typed;
    int count = 1;
    const bool done = fEditor->ProcessEdit(c, k.key, count);
    if (k.accepted) {
        EXPECT_TRUE(done);
        EXPECT_TRUE(c.isNull()) << "an accepted key is consumed";
        ASSERT_TRUE(fSent.has_value());
        EXPECT_EQ(5u, fSent->pos);
        EXPECT_EQ(k.digit, fSent->subPos);
        EXPECT_EQ(k.value, fSent->value);
        EXPECT_EQ(k.areaType, fSent->type);
    } else {
        EXPECT_FALSE(done);
        EXPECT_EQ(typed, c) << "a refused key falls through";
        EXPECT_FALSE(fSent.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(, TypingBytesKeys,
                         ::testing::Values(KeyCase{0, 0, Qt::Key_A, true, 10}, KeyCase{0, 1, Qt::Key_F, true, 15},
                                           KeyCase{0, 0, Qt::Key_G, false, 0}, KeyCase{0, 0, Qt::Key_Space, false, 0},
                                           KeyCase{2, 0, Qt::Key_4, false, 0}, KeyCase{2, 0, Qt::Key_3, true, 3},
                                           KeyCase{2, 2, Qt::Key_7, true, 7}, KeyCase{2, 1, Qt::Key_8, false, 0},
                                           KeyCase{3, 4, Qt::Key_1, true, 1}, KeyCase{3, 0, Qt::Key_2, false, 0},
                                           KeyCase{4, 0, Qt::Key_3, false, 0}, KeyCase{4, 0, Qt::Key_2, true, 2},
                                           KeyCase{4, 2, Qt::Key_9, true, 9}, KeyCase{4, 1, Qt::Key_A, false, 0}));

TEST_F(TypingBytes, UpperAndLowerCaseLettersAreTheSameDigit)
{
    OpenHex(QByteArray(4, '\0'));
    Listen();
    for (const QChar typed : {QChar(u'a'), QChar(u'A')}) {
        fSent.reset();
        QChar c = typed;
        int count = 1;
        EXPECT_TRUE(fEditor->ProcessEdit(c, Qt::Key_A, count));
        ASSERT_TRUE(fSent.has_value());
        EXPECT_EQ(10, fSent->value);
    }
}

TEST_F(TypingBytes, CancelledEditReportsFailureButConsumesTheKey)
{
    OpenText("abc");
    Listen(true);
    QChar c(u'x');
    int count = 1;
    EXPECT_FALSE(fEditor->ProcessEdit(c, Qt::Key_X, count));
    EXPECT_TRUE(c.isNull());
    ASSERT_TRUE(fSent.has_value());
    EXPECT_EQ(1, fSent->type);
    EXPECT_EQ(int(u'x'), fSent->value);
}

TEST_F(TypingBytes, DigitOnTheFirstCellOfASwappedGroupEditsItsLastByte)
{
    OpenHex(QByteArray(16, '\0'));
    fEditor->SetGroupBy(4);
    fEditor->SetSwapLittleHexBytes(1);
    fEditor->SetCursor(4, 0, 0, 0, 0, 1);
    Listen();
    QChar c(u'7');
    int count = 1;
    EXPECT_TRUE(fEditor->ProcessEdit(c, Qt::Key_7, count));
    ASSERT_TRUE(fSent.has_value());
    EXPECT_EQ(7u, fSent->pos);
}

struct ByteCase
{
    int type;
    int digit;
    int value;
    int old;
    int expected;
};

class TypingBytesChange : public TypingBytes, public ::testing::WithParamInterface<ByteCase>
{
};

TEST_P(TypingBytesChange, DigitReplacesItsPartOfTheByte)
{
    const ByteCase& b = GetParam();
    unsigned char out[4] = {0, 0, 0, 0};
    int count = 0;
    EXPECT_EQ(1, fEditor->ChangeByte(QChar(char16_t(b.value)), b.digit, b.type, static_cast<unsigned char>(b.old), out,
                                     &count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(b.expected, out[0]);
}

INSTANTIATE_TEST_SUITE_P(, TypingBytesChange,
                         ::testing::Values(ByteCase{0, 0, 0xA, 0x5C, 0xAC}, ByteCase{0, 1, 3, 0x5C, 0x53},
                                           ByteCase{2, 0, 3, 0x15, 0xD5}, ByteCase{2, 1, 5, 0xFF, 0xEF},
                                           ByteCase{2, 2, 0, 0xFF, 0xF8}, ByteCase{3, 0, 1, 0x00, 0x80},
                                           ByteCase{3, 7, 0, 0xFF, 0xFE}, ByteCase{4, 0, 2, 99, 200},
                                           ByteCase{4, 0, 1, 99, 199}, ByteCase{4, 1, 5, 206, 250},
                                           ByteCase{4, 1, 6, 206, 206}, ByteCase{4, 1, 3, 206, 236},
                                           ByteCase{4, 2, 9, 250, 250}, ByteCase{4, 2, 4, 250, 254}));

TEST_F(TypingBytes, CharacterAreaEncodesThroughTheCharacterSet)
{
    unsigned char out[8] = {};
    int count = 0;
    EXPECT_EQ(1, fEditor->ChangeByte(QChar(u'A'), 0, 1, 0, out, &count));
    EXPECT_EQ(1, count);
    EXPECT_EQ('A', out[0]);

    fEditor->SetCharSetID(kUnicodeSet);
    ASSERT_TRUE(fEditor->CharToBytes(QChar(u'A'), out, &count));
    ASSERT_EQ(2, count);
    EXPECT_EQ(0x41, out[0]);
    EXPECT_EQ(0x00, out[1]);
}

TEST_F(TypingBytes, LinefeedBytesComeFromTheLineIndex)
{
    unsigned char out[8] = {};
    int count = 0;
    ASSERT_TRUE(fEditor->CharToBytes(QChar(u'\n'), out, &count));
    ASSERT_EQ(2, count);
    EXPECT_EQ(0x0D, out[0]);
    EXPECT_EQ(0x0A, out[1]);

    OpenText("one\ntwo\n");
    unsigned char expected[8] = {};
    int expectedCount = 0;
    fIndex->GetLinefeedBytesToInsert(expected, &expectedCount);
    ASSERT_TRUE(fEditor->CharToBytes(QChar(u'\n'), out, &count));
    ASSERT_EQ(expectedCount, count);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(expected), expectedCount),
              QByteArray(reinterpret_cast<char*>(out), count));
}

struct IndentCase
{
    const char* line;
    int type;
    int useTabs;
    int capacity;
    const char* expected; // null: nothing to do
};

class TypingBytesIndent : public TypingBytes, public ::testing::WithParamInterface<IndentCase>
{
};

TEST_P(TypingBytesIndent, NewLineTakesTheIndentation)
{
    const IndentCase& ic = GetParam();
    OpenText(QByteArray(ic.line) + "\nnext\n");
    fEditor->SetTabSize(4);
    fEditor->SetIndentSize(4);
    unsigned char out[300] = {};
    int length = 0;
    const int result =
        fEditor->CalculateAutoIndent(Rint64(qstrlen(ic.line)), 0, out, ic.type, length, ic.capacity, 0, ic.useTabs);
    if (!ic.expected) {
        EXPECT_EQ(0, result);
        EXPECT_EQ(0, length);
        return;
    }
    EXPECT_EQ(1, result);
    EXPECT_EQ(QByteArray(ic.expected), QByteArray(reinterpret_cast<char*>(out), length));
}

INSTANTIATE_TEST_SUITE_P(
    , TypingBytesIndent,
    ::testing::Values(IndentCase{"    foo {", 1, 1, 256, "\t\t"}, IndentCase{"    foo {", 1, 0, 256, "        "},
                      IndentCase{"    foo (", 1, 0, 256, "        "}, IndentCase{"    foo {", 0, 0, 256, "    "},
                      IndentCase{"    if x:", 2, 1, 256, "\t\t"}, IndentCase{"    if x:", 2, 0, 256, "        "},
                      IndentCase{"    if x:", 1, 0, 256, "    "}, IndentCase{"    foo {", 1, 0, 3, "   "},
                      IndentCase{"\t  x", 0, 1, 256, "\t  "}, IndentCase{"foo", 0, 0, 256, nullptr},
                      IndentCase{"", 1, 0, 256, nullptr}));

TEST_F(TypingBytes, IndentationNeedsTextModeAndALine)
{
    OpenHex("    foo {\n");
    unsigned char out[16] = {};
    int length = 0;
    EXPECT_EQ(0, fEditor->CalculateAutoIndent(9, 0, out, 1, length, 16, 0, 0));
    EXPECT_EQ(0, length);
}

struct UnindentCase
{
    int spaces;
    int removed;
};

class TypingBytesUnindent : public TypingBytes, public ::testing::WithParamInterface<UnindentCase>
{
};

TEST_P(TypingBytesUnindent, BackspaceRemovesBackToTheLastStop)
{
    const UnindentCase& u = GetParam();
    OpenText(QByteArray(u.spaces, ' ') + "x\n");
    fEditor->SetTabSize(4);
    unsigned char out[16] = {};
    int length = 0;
    EXPECT_EQ(u.removed > 0 ? 1 : 0, fEditor->CalculateAutoIndent(u.spaces, 0, out, 0, length, 16, 1, 0));
    EXPECT_EQ(u.removed, length);
}

INSTANTIATE_TEST_SUITE_P(, TypingBytesUnindent,
                         ::testing::Values(UnindentCase{6, 2}, UnindentCase{8, 4}, UnindentCase{4, 4},
                                           UnindentCase{1, 1}));

struct TabifyCase
{
    int toTabs;
    const char* in;
    const char* out;
    int replacements;
};

class TypingBytesTabify : public TypingBytes, public ::testing::WithParamInterface<TabifyCase>
{
};

TEST_P(TypingBytesTabify, BlanksConvert)
{
    const TabifyCase& t = GetParam();
    const QByteArray in(t.in);
    std::vector<unsigned char> out(size_t(in.size()) * 4 + 4, 0xEE);
    int outLength = -1;
    EXPECT_EQ(t.replacements,
              fEditor->CalculateTabifiedLine(t.toTabs, reinterpret_cast<const unsigned char*>(in.data()),
                                             int(in.size()), out.data(), outLength, 4));
    EXPECT_EQ(QByteArray(t.out), QByteArray(reinterpret_cast<char*>(out.data()), outLength));
}

INSTANTIATE_TEST_SUITE_P(, TypingBytesTabify,
                         ::testing::Values(TabifyCase{1, "        x", "\t\tx", 8}, TabifyCase{1, "abc x", "abc x", 0},
                                           TabifyCase{1, "ab  x", "ab\tx", 2}, TabifyCase{1, "a \tb", "a \tb", 0},
                                           TabifyCase{1, "   \t", "   \t", 0}, TabifyCase{0, "ab\tx", "ab  x", 1},
                                           TabifyCase{0, "\t\tx", "        x", 2}, TabifyCase{0, "abc", "abc", 0}));

TEST_F(TypingBytes, TabifyWorksInCodeUnitsOfTheCharacterSet)
{
    fEditor->SetCharSetID(kUnicodeSet);
    ASSERT_EQ(2, fEditor->GetCodeUnitSize());
    const QString line = QStringLiteral("    a\tb");
    const QByteArray in =
        fEditor->GetCharSet()->FromUnicode(fEditor->GetEndian(), line.constData(), int(line.size()), nullptr);
    ASSERT_EQ(14, in.size());
    std::vector<unsigned char> out(64, 0);
    int outLength = 0;
    EXPECT_EQ(4, fEditor->CalculateTabifiedLine(1, reinterpret_cast<const unsigned char*>(in.data()), int(in.size()),
                                                out.data(), outLength, 4));
    const QString back = fEditor->GetCharSet()->ToUnicode(
        fEditor->GetEndian(), reinterpret_cast<const char*>(out.data()), outLength, nullptr);
    EXPECT_EQ(QStringLiteral("\ta\tb"), back);

    EXPECT_EQ(1, fEditor->CalculateTabifiedLine(0, reinterpret_cast<const unsigned char*>(in.data()), int(in.size()),
                                                out.data(), outLength, 4));
    EXPECT_EQ(QStringLiteral("    a   b"),
              fEditor->GetCharSet()->ToUnicode(fEditor->GetEndian(), reinterpret_cast<const char*>(out.data()),
                                               outLength, nullptr));
}

} // namespace
