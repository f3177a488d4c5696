// Tabify, Untabify and Trim read the lines of one-byte sets and UTF-8 byte by byte and gather their edits into a few
// large ones; the same text in UTF-16 takes the character-by-character way. Both must give the same text, counts
// and selection, and one Undo must give the file back.

#include "HeldLineCount.h"
#include "TextFormatFixture.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {

struct Command
{
    const char* name;
    std::function<int(TFormEdit*)> run;
};

const Command kCommands[] = {
    {"Untabify", [](TFormEdit* d) { return RFormat::Tabify(d, 0); }},
    {"Tabify", [](TFormEdit* d) { return RFormat::Tabify(d, 1); }},
    {"Trim", [](TFormEdit* d) { return RFormat::Trim(d); }},
};

QByteArray Utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QString FromUtf16(const QByteArray& bytes)
{
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

// What a command leaves, with the selection in characters.
struct Outcome
{
    QString text;
    std::string status;
    Rint64 selStart = 0;
    Rint64 selSize = 0;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << '"' << o.text.toStdString() << "\" [" << o.selStart << ", +" << o.selSize << "] " << o.status;
}

using TextFormatBytes = TextFormatFixture;

// Each text as UTF-8 (and as ANSI when it is ASCII) against UTF-16, whole and with a selection of its middle lines.
TEST_F(TextFormatBytes, ByteWayMatchesTheCharacterWay)
{
    const char* const texts[] = {
        "\ta\tbc\tdef\tg\n",
        "x\t\ty\n  \t z\n",
        "ab   cd    e\n        f\n",
        // Wide characters take one column each, as the editor counts them.
        "\xc3\xa9\txy\t\xe2\x82\xac\tz\n\xce\xb1 \t w\n",
        "\xe4\xb8\xad\xe6\x96\x87    \xe6\x96\x87\n",
        // Line ends of every kind; blanks before them.
        "a \t\r\nb  \rc\t\n   \r\n\t\n",
        // Blanks after a multi-byte character and after broken bytes.
        "\xc3\xa9  \n\xe2\x82\xac\t\n",
        "no end \t",
    };
    for (const char* text : texts) {
        const QString characters = QString::fromUtf8(text);
        for (const int tab : {1, 3, 4, 8}) {
            for (const Command& command : kCommands) {
                for (const bool middle : {false, true}) {
                    SCOPED_TRACE(testing::Message() << command.name << " tab " << tab << (middle ? " middle" : "")
                                                    << " \"" << text << '"');
                    // The selection runs from the second character of the second line to the last line's start.
                    const qsizetype firstBreak = characters.indexOf(u'\n');
                    const qsizetype lastBreak = characters.lastIndexOf(u'\n', characters.size() - 2);
                    const bool canSelect = middle && firstBreak >= 0 && lastBreak > firstBreak;
                    if (middle && !canSelect)
                        continue;
                    auto run = [&](int charSet, const QByteArray& bytes, int width, auto decode,
                                   auto unitsOf) -> Outcome {
                        TFormEdit* document = OpenText(bytes, {charSet, tab, tab});
                        if (canSelect) {
                            const Rint64 from = unitsOf(characters.left(firstBreak + 2));
                            const Rint64 to = unitsOf(characters.left(lastBreak + 1));
                            Place(document, from, to - from);
                        }
                        Take("message");
                        EXPECT_EQ(0, command.run(document));
                        Outcome outcome;
                        outcome.text = decode(Bytes(document));
                        const std::vector<std::string> messages = Take("message");
                        // Sizes in bytes differ with the width of a character.
                        outcome.status = messages.empty() ? std::string()
                                                          : QString::fromStdString(messages.back())
                                                                .remove(QRegularExpression(QStringLiteral(" \\(.*\\)")))
                                                                .toStdString();
                        outcome.selStart = SelStart(document) / width;
                        outcome.selSize = SelSize(document) / width;
                        if (outcome.text != characters) {
                            document->EditorUndo();
                            EXPECT_EQ(bytes.toHex(' '), Bytes(document).toHex(' '));
                        }
                        return outcome;
                    };
                    const Outcome reference = run(kUtf16, Utf16(characters), 2, FromUtf16,
                                                  [](const QString& s) { return Rint64(s.size() * 2); });
                    const Outcome utf8 = run(
                        kUtf8, characters.toUtf8(), 1, [](const QByteArray& b) { return QString::fromUtf8(b); },
                        [](const QString& s) { return Rint64(s.toUtf8().size()); });
                    // Selections in UTF-8 count bytes; compare them as characters.
                    Outcome expected = reference;
                    const QString before = expected.text.left(expected.selStart);
                    const QString inside = expected.text.mid(expected.selStart, expected.selSize);
                    expected.selStart = before.toUtf8().size();
                    expected.selSize = inside.toUtf8().size();
                    EXPECT_EQ(expected, utf8);
                    const QByteArray raw(text);
                    if (std::all_of(raw.begin(), raw.end(), [](char b) { return (b & 0x80) == 0; })) {
                        const Outcome ansi = run(
                            kAscii, QByteArray(text), 1, [](const QByteArray& b) { return QString::fromLatin1(b); },
                            [](const QString& s) { return Rint64(s.size()); });
                        EXPECT_EQ(reference, ansi);
                    }
                }
            }
        }
    }
}

// Bytes that are no character, or a byte-order mark where a line starts, send a UTF-8 line the character-by-character
// way; whole characters take the byte way. Either way the command gives what the editor's own scan of the line gives.
TEST_F(TextFormatBytes, BrokenUtf8LinesGoCharacterByCharacter)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int command; // index into kCommands
    } cases[] = {
        {"TrimAfterALeadByte", QByteArray("ab\xe2\x82  \n", 7), 2},
        {"TrimAfterAContinuationByte", QByteArray("a\x82 \t\n", 5), 2},
        {"UntabifyAfterAnInvalidByte", QByteArray("a\xff\tb\n", 5), 0},
        {"UntabifyAfterAMark", QByteArray("\xef\xbb\xbf\tb\n", 6), 0},
        {"UntabifyAfterACutSequence", QByteArray("\xe2\x82\tb\n", 5), 0},
        {"TabifyAfterAnOverlongForm", QByteArray("\xc0\xaf   x\n", 7), 1},
        {"TabifyAfterAnEncodedSurrogate", QByteArray("\xed\xa0\x80   x\n", 8), 1},
        // Whole characters, for the byte way: one outside the basic plane is one column.
        {"UntabifyAfterAFourByteCharacter", QByteArray("\xf0\x9f\x98\x80 \t w\t\n", 10), 0},
        {"TabifyAfterAThreeByteCharacter", QByteArray("\xe2\x82\xac   \xe2\x82\xac    x\n", 16), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenText(c.bytes, {kUtf8, 4, 4});
        REditZyq* editor = document->GetCurrentEditor();
        const auto* line = reinterpret_cast<const unsigned char*>(c.bytes.constData());
        const int length = int(c.bytes.indexOf('\n'));
        QByteArray expect = c.bytes;
        if (c.command == 2) {
            const int at = editor->CalculateLastWhitespacePosition(line, length, 0);
            if (at >= 0)
                expect = c.bytes.left(at) + c.bytes.mid(length);
        } else {
            std::vector<unsigned char> out(size_t(length) * 4 + 16);
            int outLength = 0;
            editor->CalculateTabifiedLine(c.command == 1, line, length, out.data(), outLength, 4);
            expect = QByteArray(reinterpret_cast<const char*>(out.data()), outLength) + c.bytes.mid(length);
        }
        EXPECT_EQ(0, kCommands[c.command].run(document));
        EXPECT_EQ(expect.toHex(' '), Bytes(document).toHex(' '));
        if (expect != c.bytes) {
            document->EditorUndo();
            EXPECT_EQ(c.bytes.toHex(' '), Bytes(document).toHex(' '));
        }
    }
}

// Changed lines far apart, with megabytes of unchanged ones between them, and a line longer than any window: every
// change lands, the rest stays byte for byte, and one Undo gives it all back. The file is big enough for its lines
// to be counted in the background; the count is held halfway, as a slow disk leaves it, and the command waits for
// it instead of taking the bytes not yet counted for one line.
TEST_F(TextFormatBytes, FarApartAndLongLinesAreOneUndoStep)
{
    QByteArray gap;
    for (int i = 0; i < 120000; ++i)
        gap += "unchanged line of text number " + QByteArray::number(i).rightJustified(8, '0') + " with a tail\n";
    ASSERT_GT(gap.size(), 5 << 20);
    QByteArray longLine(3 << 20, 'L');
    for (qsizetype i = 1000; i < longLine.size(); i += 1000000)
        longLine[i] = '\t';
    const QByteArray bytes = "\tfirst  \n" + gap + longLine + " \t\n" + gap + "\tlast \t";

    auto expand = [](const QByteArray& line, int tab) {
        QByteArray out;
        for (const char c : line) {
            if (c == '\t')
                out.append(QByteArray(tab - out.size() % tab, ' '));
            else
                out.append(c);
        }
        return out;
    };
    auto trim = [](QByteArray line) {
        while (!line.isEmpty() && (line.endsWith(' ') || line.endsWith('\t')))
            line.chop(1);
        return line;
    };
    auto lineByLine = [](const QByteArray& text, const std::function<QByteArray(const QByteArray&)>& change) {
        QByteArray out;
        for (const QByteArray& line : text.split('\n'))
            out += change(line) + '\n';
        out.chop(1);
        return out;
    };
    struct Case
    {
        int command;
        QByteArray expect;
    } cases[] = {
        {0, lineByLine(bytes, [&](const QByteArray& l) { return expand(l, 4); })},
        {2, lineByLine(bytes, trim)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kCommands[c.command].name);
        TFormEdit* document = OpenText(bytes, {kAscii, 4, 4});
        RLinefeeds* index = document->GetLinefeeds();
        ASSERT_NE(index, nullptr);
        {
            const HeldLineCount held(index, bytes.size() / 2);
            ASSERT_TRUE(index->IsScanning());
            EXPECT_EQ(0, kCommands[c.command].run(document));
        }
        const QByteArray after = Bytes(document);
        EXPECT_EQ(c.expect.size(), after.size());
        EXPECT_TRUE(c.expect == after);
        document->EditorUndo();
        EXPECT_TRUE(bytes == Bytes(document));
    }
}

// Lines changed far apart inside a selection of the lines counted so far, while the count of the rest is held: each
// change is an edit of its own, and the first starts the count over, so the command must not go on with line places
// the index no longer holds.
TEST_F(TextFormatBytes, ASelectionOfCountedLinesIsFormattedWhileTheCountIsHeld)
{
    QByteArray bytes;
    std::vector<qsizetype> lineStarts;
    // More than a stretch's room of unchanged lines between the changed ones.
    for (int i = 0; i < 1800000; ++i) {
        lineStarts.push_back(bytes.size());
        const QByteArray number = QByteArray::number(i).rightJustified(7, '0');
        bytes += i % 350000 == 0 ? "\tline " + number + " \t\n" : "line " + number + "\n";
    }
    // Lines 10,000 to 800,000 hold two changed lines; the count is held past them.
    const qsizetype from = lineStarts[10000];
    const qsizetype to = lineStarts[800000];
    const qsizetype holdAt = bytes.size() * 3 / 4;
    auto formatted = [&](const std::function<QByteArray(const QByteArray&)>& change) {
        QByteArray out = bytes.left(from);
        for (const QByteArray& line : bytes.mid(from, to - from).split('\n'))
            out += change(line) + '\n';
        out.chop(1);
        return out + bytes.mid(to);
    };
    struct Case
    {
        int command;
        QByteArray expect;
    } cases[] = {
        {0, formatted([](const QByteArray& l) {
             QByteArray out;
             for (const char b : l)
                 out += b == '\t' ? QByteArray(4 - out.size() % 4, ' ') : QByteArray(1, b);
             return out;
         })},
        {2, formatted([](QByteArray l) { return l.endsWith(" \t") ? l.chopped(2) : l; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kCommands[c.command].name);
        TFormEdit* document = OpenText(bytes, {kAscii, 4, 4});
        RLinefeeds* index = document->GetLinefeeds();
        ASSERT_NE(index, nullptr);
        {
            const HeldLineCount held(index, holdAt);
            ASSERT_TRUE(index->IsScanning());
            ASSERT_GT(index->GetNumLines(), 800000);
            Place(document, from, to - from);
            EXPECT_EQ(0, kCommands[c.command].run(document));
        }
        const QByteArray after = Bytes(document);
        EXPECT_EQ(c.expect.size(), after.size());
        EXPECT_TRUE(c.expect == after);
        document->EditorUndo();
        EXPECT_TRUE(bytes == Bytes(document));
    }
}

} // namespace
