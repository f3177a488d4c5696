// Syntax colours in the program itself on a virtual X server: a generated 1 GiB C file of repeated functions, sent
// by the go-to bar to its middle line, must show "return" in the theme's keyword colour and the string literal in
// its string colour within a few seconds; "/*" typed at a line start turns the following lines into comment colour
// and Ctrl+Z turns them back. An HTML page's script element is coloured by its JavaScript injection, and a brace
// pair behind the cursor is marked and jumped to by Ctrl+[. Ctrl+] grows the selection node by node (read back
// through the X clipboard) and Ctrl+Shift+\ prints the tree into the Output panel (read back by its Copy All);
// without a syntax both commands say so in the status bar, and a broken definition file open in a tab is reported
// there at its line and column. Where the words lie comes from the program's twin (ProgramTwin.h), which opens the
// same file and goes to the same line, and draws the status messages; the pictures stay in the grab folder.

#include "FormEdit.h"
#include "FormGotoBar.h"
#include "FormOutput.h"
#include "GrabProbe.h"
#include "ProgramTwin.h"
#include "REditZyq.h"
#include "TwinCaughtUp.h"

#include <QAction>
#include <QImage>
#include <optional>
#include <unistd.h>

namespace {

using namespace realwindow;

// Repeated so that the file is many functions; "return" and the literal sit on fixed lines of each. A block comment
// needs its "*/" to be one: the line comment after each "return" closes the one typed above it. It closes inside the
// function: a comment that took the function's "}" would leave every later function of the piece inside this one,
// and the reparse of such a piece, and of its undo, each a recovery from errors to the piece's end, is slow work in a
// sanitized build on a loaded machine.
constexpr char kFunction[] = "int f(int x)\n{\n    const char *s = \"text\";\n    return x + 1;\n    // end */\n}\n";
constexpr int kFunctionLines = 6;
constexpr int kStringLine = 2;
constexpr int kReturnLine = 3;
// A reparse after an edit goes over the whole piece around it, which a sanitized build on a loaded machine takes
// seconds for: the colours are waited for, not timed.
constexpr int kReparseMs = 60000 * kSlowBuild;

QRgb Rgb(RColor color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Pixels of the rectangle within a small distance of the colour: the cores of glyph strokes drawn in it.
int Near(const QImage& shot, const QRect& r, QRgb color)
{
    int count = 0;
    const QRect inside = r & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (!GrabProbe::Differs(shot.pixel(x, y), color, 24))
                ++count;
    return count;
}

class SyntaxColourXvfb : public ProgramUnderX
{
protected:
    void SetUp() override
    {
        ProgramUnderX::SetUp();
        fTwinFolder = fSandbox.filePath(QStringLiteral("twin"));
        ASSERT_TRUE(QDir().mkpath(fTwinFolder));
    }

    // The twin reads the file through a hard link: a second gigabyte is not written.
    void LinkForTwin(const QString& name)
    {
        ASSERT_EQ(::link(QFile::encodeName(Work(name)).constData(),
                         QFile::encodeName(fTwinFolder + QLatin1Char('/') + name).constData()),
                  0);
    }

    // The file of functions, about size bytes.
    void WriteSource(const QString& name, qint64 size)
    {
        const QByteArray function(kFunction);
        QByteArray chunk;
        while (chunk.size() + function.size() <= (1 << 20))
            chunk += function;
        QFile file(Work(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (qint64 written = 0; written + chunk.size() <= size; written += chunk.size())
            ASSERT_EQ(file.write(chunk), chunk.size());
        fFunctions = file.size() / function.size();
        file.close();
        LinkForTwin(name);
    }

    // A small file of the bytes for both, and the program and its twin on it.
    void StartOnFile(const QString& name, const QByteArray& bytes, const QStringList& before = {})
    {
        QFile file(Work(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        ASSERT_NO_FATAL_FAILURE(LinkForTwin(name));
        ASSERT_NO_FATAL_FAILURE(Start(before + QStringList{name}));
    }

    // The program and its twin on the files, the last one current, the twin's window placed over the program's.
    void Start(const QStringList& names)
    {
        UseSandboxFolders();
        fDisplay = StartServer();
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
        ASSERT_TRUE(StartOn(fDisplay, names));
        // The twin starts from defaults of its own, as the program did, rather than from what the program has
        // written since (under load it read that file as corrupt and waited on the error box).
        qputenv("XDG_DATA_HOME", QFile::encodeName(fSandbox.filePath(QStringLiteral("twin-data"))));
        fTwin.Start(fTwinFolder, names);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ProgramTwin::WaitFor([&] { return gEdit && gEdit->GetMainEditor(); }));
        ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay)) << "the twin's window is not the program's size";
    }

    // The foreground the theme gives the syntax style.
    static QRgb StyleColour(const char* name)
    {
        const RSyntaxStyle* style = gTheme->FindSyntaxStyle(QLatin1String(name));
        EXPECT_NE(style, nullptr) << name;
        return style ? Rgb(style->fColor.fore) : 0;
    }

    // The 1-based line of the middle function's line index, and where the word on it starts in the file.
    qint64 MiddleLine(int index) const { return (fFunctions / 2) * kFunctionLines + index + 1; }
    qint64 MiddlePos(int index, const char* word) const
    {
        const QByteArray function(kFunction);
        qsizetype at = 0;
        for (int i = 0; i < index; ++i)
            at = function.indexOf('\n', at) + 1;
        return (fFunctions / 2) * function.size() + function.indexOf(word, at);
    }

    // The twin's go-to bar given the same text as the program's; done once the twin's cursor is at cursor, for a
    // twin busy with the big file may go there well after the key.
    void TwinGoto(const QString& text, qint64 cursor)
    {
        auto* action = fTwin.Frame()->findChild<QAction*>(QStringLiteral("ActionSearchGoto"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        auto* bar = fTwin.Frame()->findChild<TFormGotoBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(ProgramTwin::WaitFor([&] { return bar->isVisible(); }));
        bar->EditGoto->setText(text);
        QTest::keyClick(bar->EditGoto, Qt::Key_Return);
        ASSERT_TRUE(ProgramTwin::WaitFor([&] { return gEdit->GetMainEditor()->GetCursorPos() == cursor; }))
            << "the twin's cursor is at " << gEdit->GetMainEditor()->GetCursorPos() << ", not " << cursor;
        ASSERT_TRUE(TwinCaughtUp());
    }

    // Where the twin draws the bytes [pos, pos + length) of the main editor, on the program's screen, inset.
    QRect WordRect(qint64 pos, int length) const
    {
        REditZyq* editor = gEdit->GetMainEditor();
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (editor->PosToPoint(pos, 0, REditZyq::kAreaChar, x0, y0) <= 0 ||
            editor->PosToPoint(pos + length, 0, REditZyq::kAreaChar, x1, y1) <= 0)
            return QRect();
        return fTwin.OnScreen(editor, QRect(x0, y0, x1 - x0, editor->GetRowHeight())).adjusted(1, 1, -1, -1);
    }

    // How far below the twin's the program draws the row of pos, in pixels: the row's line number as the twin draws
    // it, looked for by its shape in the program's line-number column (the current line's number has a colour of its
    // own). After a go-to on a gigabyte the twin's view can settle rows away from the program's, each at its own pace,
    // so where a word is drawn is read from the program's picture.
    std::optional<int> RowShift(const QImage& shot, qint64 pos) const
    {
        REditZyq* editor = gEdit->GetMainEditor();
        int x = 0, y = 0;
        if (editor->PosToPoint(pos, 0, REditZyq::kAreaChar, x, y) <= 0)
            return std::nullopt;
        const QRect local(0, y, editor->GetAddressWidth(), editor->GetRowHeight());
        const QImage drawn = fTwin.Frame()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint inTwin = editor->mapTo(fTwin.Frame(), local.topLeft());
        const QRect place = fTwin.OnScreen(editor, local);
        const QRect view = fTwin.OnScreen(editor, editor->rect()) & shot.rect();
        // Numbers are drawn right-aligned: a row's first pixel is its background.
        const QRgb twinBack = drawn.pixel(inTwin);
        std::optional<int> best;
        int fewest = 0;
        for (int shift = view.top() - place.top(); shift <= view.bottom() - place.bottom(); ++shift) {
            const QRect r = place.translated(0, shift);
            const QRgb back = shot.pixel(r.topLeft());
            int mismatches = 0;
            for (int dy = 0; dy < r.height(); ++dy)
                for (int dx = 0; dx < r.width(); ++dx)
                    mismatches += GrabProbe::Differs(shot.pixel(r.x() + dx, r.y() + dy), back, 60) !=
                                  GrabProbe::Differs(drawn.pixel(inTwin.x() + dx, inTwin.y() + dy), twinBack, 60);
            if (!best || mismatches < fewest) {
                best = shift;
                fewest = mismatches;
            }
        }
        return best;
    }

    QImage Grab(const QString& name) { return Shot(fDisplay, name).convertToFormat(QImage::Format_RGB32); }

    // The X clipboard's text once it is want, else the last text read.
    QString ClipboardOnce(const QString& want)
    {
        QString text;
        ClipboardComes(
            fDisplay, [&](const QString& seen) { return seen == want; }, text);
        return text;
    }

    // The go-to bar's keys for line,column (1-based).
    static QStringList GotoKeys(int line, int column)
    {
        QStringList keys{QStringLiteral("ctrl+g")};
        for (const QChar c : QString::number(line) + QLatin1Char(',') + QString::number(column) + QStringLiteral(",l"))
            keys << (c == QLatin1Char(',') ? QStringLiteral("comma") : QString(c));
        return keys << QStringLiteral("Return");
    }

    ProgramTwin fTwin;
    QString fDisplay;
    QString fTwinFolder;
    qint64 fFunctions = 0;
};

TEST_F(SyntaxColourXvfb, MiddleOfAGigabyteCFileIsColouredAndACommentRecolours)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteSource(QStringLiteral("big.c"), qint64(1) << 30));
    ASSERT_NO_FATAL_FAILURE(Start({QStringLiteral("big.c")}));
    // The template bound to C files compiles on the main thread, which refuses keys meanwhile; on a loaded machine
    // that outlasts the start, and the go-to's keys would be lost.
    ASSERT_TRUE(WaitForOutput("Runs Finished", kReparseMs)) << "the start-up template run did not end";
    const QRgb keywordColour = StyleColour("keyword");
    const QRgb stringColour = StyleColour("string");
    const QRgb commentColour = StyleColour("comment");
    ASSERT_TRUE(GrabProbe::Differs(keywordColour, commentColour, 60) &&
                GrabProbe::Differs(keywordColour, stringColour, 60))
        << "the theme's colours cannot be told apart in a picture";

    // The go-to lands on the middle function's return line, in the program and its twin alike.
    const QString target = QString::number(MiddleLine(kReturnLine)) + QStringLiteral(",l");
    QStringList keys{QStringLiteral("ctrl+g")};
    for (const QChar c : target)
        keys << (c == QLatin1Char(',') ? QStringLiteral("comma") : QString(c));
    keys << QStringLiteral("Return");
    ASSERT_NO_FATAL_FAILURE(TwinGoto(target, MiddlePos(kReturnLine, "")));
    const qint64 returnPos = MiddlePos(kReturnLine, "return");
    const qint64 stringPos = MiddlePos(kStringLine, "\"text\"");
    // Where the program shows the words, read again at each shot: the twin's rectangles, moved to the rows where
    // the program's picture has the return line's number.
    QRect returnRect;
    QRect stringRect;
    const auto place = [&](const QImage& shot) {
        const int shift = RowShift(shot, returnPos).value_or(0);
        returnRect = WordRect(returnPos, 6).translated(0, shift);
        stringRect = WordRect(stringPos, 6).translated(0, shift);
        return shot;
    };
    // On a gigabyte the view settles after the cursor has moved.
    ASSERT_TRUE(ProgramTwin::WaitFor([&] {
        return WordRect(returnPos, 6).isValid() && WordRect(stringPos, 6).isValid();
    })) << "the twin does not show the middle function";

    // How soon the first screen is coloured is bench_syntax's figure; here it only has to come. It comes with the
    // first parse of the piece around the middle, as long as a reparse of it.
    Keys(fDisplay, keys);
    const auto coloured = [&](const QImage& shot) {
        return Near(shot, returnRect, keywordColour) > 0 && Near(shot, stringRect, stringColour) > 0;
    };
    QImage shot =
        ShotUntil([&] { return place(Grab(QStringLiteral("syntax-colour-middle.png"))); }, coloured, kReparseMs);
    // The twin's own picture beside the program's, to tell a twin that shows another place from a missing colour.
    if (!coloured(shot))
        fTwin.Frame()->grab().save(GrabDir() + QStringLiteral("/syntax-colour-middle-twin.png"));
    EXPECT_GT(Near(shot, returnRect, keywordColour), 0)
        << "\"return\" at " << returnRect.x() << "," << returnRect.y() << " is not in the keyword colour";
    EXPECT_GT(Near(shot, stringRect, stringColour), 0)
        << "the literal at " << stringRect.x() << "," << stringRect.y() << " is not in the string colour";
    EXPECT_EQ(Near(shot, returnRect, stringColour), 0) << "\"return\" is in the string colour";

    // "/*" at the start of the literal's line comments out the lines after it; undo brings the keyword back. The
    // cursor is at the start of the return line, and Up keeps the column.
    Keys(fDisplay, {QStringLiteral("Up"), QStringLiteral("slash"), QStringLiteral("asterisk")});
    shot = ShotUntil([&] { return place(Grab(QStringLiteral("syntax-colour-comment.png"))); },
                     [&](const QImage& s) { return Near(s, returnRect, commentColour) > 0; }, kReparseMs);
    EXPECT_GT(Near(shot, returnRect, commentColour), 0) << "the lines after \"/*\" are not in the comment colour";
    EXPECT_EQ(Near(shot, returnRect, keywordColour), 0) << "a commented \"return\" keeps the keyword colour";
    Keys(fDisplay, {QStringLiteral("ctrl+z")});
    shot = ShotUntil([&] { return place(Grab(QStringLiteral("syntax-colour-undone.png"))); },
                     [&](const QImage& s) { return Near(s, returnRect, keywordColour) > 0; }, kReparseMs);
    EXPECT_GT(Near(shot, returnRect, keywordColour), 0) << "Ctrl+Z did not bring the keyword colour back";
    EXPECT_EQ(Near(shot, returnRect, commentColour), 0) << "the comment colour stayed after Ctrl+Z";
}

// The script element of an HTML file is coloured by the JavaScript grammar: "let" comes in the keyword colour, the
// name it declares does not.
TEST_F(SyntaxColourXvfb, ScriptElementOfAnHtmlFileIsColouredByItsInjection)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray page("<html>\n<body>\n<p>let it be</p>\n<script>\nlet count = 1;\n</script>\n</body>\n</html>\n");
    ASSERT_NO_FATAL_FAILURE(StartOnFile(QStringLiteral("page.html"), page));
    const QRgb keywordColour = StyleColour("keyword");

    const qint64 scriptLet = page.indexOf("let count");
    const QRect let = WordRect(scriptLet, 3);
    const QRect count = WordRect(scriptLet + 4, 5);
    // The same word in the page's text is no keyword.
    const QRect textLet = WordRect(page.indexOf("let it"), 3);
    ASSERT_TRUE(let.isValid() && count.isValid() && textLet.isValid()) << "the twin does not show the page";
    const QImage shot = ShotUntil([&] { return Grab(QStringLiteral("syntax-colour-html.png")); },
                                  [&](const QImage& s) { return Near(s, let, keywordColour) > 0; });
    EXPECT_GT(Near(shot, let, keywordColour), 0) << "\"let\" in the script is not in the keyword colour";
    EXPECT_EQ(Near(shot, count, keywordColour), 0) << "the declared name is in the keyword colour";
    EXPECT_EQ(Near(shot, textLet, keywordColour), 0) << "\"let\" in the page's text is in the keyword colour";
}

// With the cursor right after a "}" both braces of the pair are drawn on the brace background, apart from their
// lines' own; Ctrl+[ takes the cursor to the "{", where a typed letter lands.
TEST_F(SyntaxColourXvfb, BracePairBehindTheCursorIsMarkedAndCtrlBracketJumpsToIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray source("int f(int x)\n{\n    return x;\n}\n");
    const QString path = Work(QStringLiteral("pair.c"));
    ASSERT_NO_FATAL_FAILURE(StartOnFile(QStringLiteral("pair.c"), source));
    const qint64 open = source.indexOf('{');
    const qint64 close = source.lastIndexOf('}');
    const QRect openRect = WordRect(open, 1);
    const QRect closeRect = WordRect(close, 1);
    // The cells after each brace: the line's own background there.
    const QRect afterOpen = openRect.translated(openRect.width() + 2, 0);
    const QRect afterClose = closeRect.translated(closeRect.width() + 2, 0);
    ASSERT_TRUE(openRect.isValid() && closeRect.isValid()) << "the twin does not show the braces";

    // Line 4, column 2: right after the "}".
    Keys(fDisplay, {QStringLiteral("ctrl+g"), QStringLiteral("4"), QStringLiteral("comma"), QStringLiteral("2"),
                    QStringLiteral("comma"), QStringLiteral("l"), QStringLiteral("Return")});
    // The brace colour is laid over the line's background, the cursor line's differing from the others.
    const auto marked = [&](const QImage& s) {
        return GrabProbe::Differs(GrabProbe::Background(s, openRect), GrabProbe::Background(s, afterOpen), 20) &&
               GrabProbe::Differs(GrabProbe::Background(s, closeRect), GrabProbe::Background(s, afterClose), 20);
    };
    const QImage shot = ShotUntil([&] { return Grab(QStringLiteral("syntax-colour-braces.png")); }, marked, kReparseMs);
    EXPECT_TRUE(marked(shot)) << "the pair is not marked: \"{\" on " << std::hex
                              << GrabProbe::Background(shot, openRect) << ", \"}\" on "
                              << GrabProbe::Background(shot, closeRect) << ", the lines on "
                              << GrabProbe::Background(shot, afterOpen) << " and "
                              << GrabProbe::Background(shot, afterClose);

    Keys(fDisplay, {QStringLiteral("ctrl+bracketleft"), QStringLiteral("X"), QStringLiteral("ctrl+s")});
    QByteArray saved;
    const bool landed = WaitFor(
        [&] {
            saved = ReadFile(path);
            return saved.size() == source.size() + 1;
        },
        kStepMs);
    EXPECT_TRUE(landed) << ProgramReport();
    EXPECT_TRUE(saved.mid(open, 2) == "X{" || saved.mid(open, 2) == "{X") << saved.constData();
}

// Ctrl+] in an identifier selects it, a second Ctrl+] the expression around it (each read back by Ctrl+C through
// the X clipboard); Ctrl+Shift+\\ then writes the tree down to the selection into the Output panel under the
// syntax's name, read back by the panel's Copy All.
TEST_F(SyntaxColourXvfb, CtrlBracketRightGrowsTheSelectionAndTheTreeIsPrinted)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(StartOnFile(QStringLiteral("expand.c"), "int f(int value)\n{\n    return value + 1;\n}\n"));

    // Line 3, inside "value" (it starts at column 12); the parse may come after the keys, so they are sent again
    // until the selection shows.
    QString copied;
    WaitFor(
        [&] {
            Keys(fDisplay, GotoKeys(3, 14) << QStringLiteral("ctrl+bracketright") << QStringLiteral("ctrl+c"));
            return (copied = ClipboardOnce(QStringLiteral("value"))) == QLatin1String("value");
        },
        kReparseMs);
    EXPECT_EQ(copied, QStringLiteral("value")) << ProgramReport();
    Keys(fDisplay, {QStringLiteral("ctrl+bracketright"), QStringLiteral("ctrl+c")});
    EXPECT_EQ(ClipboardOnce(QStringLiteral("value + 1")), QStringLiteral("value + 1"));

    Keys(fDisplay, {QStringLiteral("ctrl+shift+backslash")});
    // The twin's Output panel, shown the way the printout shows the program's, gives the place to click.
    ASSERT_TRUE(FormOutput);
    FormOutput->LogOutput(QStringLiteral("x\n"), 1, 0, 0, 0);
    QWidget* edit = FormOutput->OutputEdit;
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return edit->isVisible() && edit->height() > 20; }));
    const QRect panel = fTwin.OnScreen(edit, edit->rect());
    const QString tree = QStringLiteral("Syntax Tree C/C++:\n(translation_unit");
    QString output;
    WaitFor(
        [&] {
            const QStringList before = VisibleWindows(fDisplay);
            if (!ClickAt(fDisplay, panel.center(), 3) || NewWindowSince(fDisplay, before).isEmpty())
                return false;
            // "l" first lands on Copy All, which comes before Clear.
            Keys(fDisplay, {QStringLiteral("l"), QStringLiteral("Return")});
            output = ClipboardText(fDisplay);
            if (!output.startsWith(tree))
                Grab(QStringLiteral("syntax-tree-output.png"));
            return output.startsWith(tree);
        },
        kReparseMs);
    EXPECT_TRUE(output.startsWith(tree)) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("\n  (function_definition"))) << output.toStdString();
}

// Without a syntax the selection and brace commands say in the status bar what they need.
TEST_F(SyntaxColourXvfb, WithoutASyntaxTheCommandsAskForOne)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(StartOnFile(QStringLiteral("plain.txt"), "int f() { return 1; }\n"));
    const struct
    {
        const char* key;
        const char* status;
        const char* picture;
    } cases[] = {
        {"ctrl+bracketright", "A syntax using tree-sitter is required to expand selections.", "syntax-none-expand.png"},
        {"ctrl+bracketleft", "A syntax using tree-sitter is required to locate a brace/tag.", "syntax-none-brace.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Keys(fDisplay, {QLatin1String(c.key)});
        fTwin.ExpectStatus([&] { return Grab(QLatin1String(c.picture)); }, QLatin1String(c.status), true);
    }
}

// A definition file whose highlight query breaks on line 3, opened before the C file: painting the C file reports
// the error at the line and column of the definition's tab, whose cursor goes there (a typed letter lands there).
// Its own syntax has no grammar library, which is said once at its opening and not again at each paint over the
// report.
TEST_F(SyntaxColourXvfb, ABrokenDefinitionFileIsReportedAtItsPlaceInItsTab)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    // The user's syntax folder, read before the shipped definition would be unpacked there.
    const QString folder = fSandbox.filePath(QStringLiteral("home/Documents/Glimtrax/Zyq Syntax"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString definition = folder + QStringLiteral("/cpp.syntaxzyq");
    const QByteArray broken("; broken on purpose\n(identifier) @variable\n\"if\" ) @keyword\n");
    {
        QFile file(definition);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(broken) == broken.size());
    }
    ASSERT_NO_FATAL_FAILURE(StartOnFile(QStringLiteral("uses.c"), "int f(void) { if (1) return 2; }\n", {definition}));
    fTwin.ExpectStatus([&] { return Grab(QStringLiteral("syntax-definition-error.png")); },
                       QStringLiteral("Error in syntax 'cpp.syntaxzyq' at line 3(5): Syntax error."), true);

    // Definition files open in the floating tab group; the Window menu's numbered entry, placed as in the twin's
    // menu, brings that tab forward without a click that would move its cursor.
    TFormZyqEd* twin = fTwin.Window();
    emit twin->MenuWindow->aboutToShow();
    QString number;
    for (const QAction* action : twin->MenuWindow->actions())
        if (action->toolTip().endsWith(QLatin1String("cpp.syntaxzyq")))
            number = action->text().mid(1, 1);
    ASSERT_FALSE(number.isEmpty()) << "the twin's Window menu does not list the definition";
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+w"), number});
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor - ") + definition); }, kStepMs))
        << Title(fDisplay).toStdString();
    Keys(fDisplay, {QStringLiteral("Q"), QStringLiteral("ctrl+s")});
    const qint64 at = broken.lastIndexOf(')');
    const QByteArray expected = broken.left(at) + 'Q' + broken.mid(at);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(definition) == expected; }, kStepMs)) << ReadFile(definition).constData();
}

// Languages whose grammars came later, each opened by its mask in the program: every probed text shows in its
// style's colour, and none in the colour of the style it must be told from.
struct ScreenProbe
{
    const char* text;
    // The style whose colour the text shows, and one whose colour it must not show; null when none.
    const char* style;
    const char* notStyle;
};

struct ScreenSample
{
    const char* file;
    const char* text;
    std::vector<ScreenProbe> probes;
    friend void PrintTo(const ScreenSample& c, std::ostream* os) { *os << c.file; }
};

class SyntaxLanguagesXvfb : public SyntaxColourXvfb, public ::testing::WithParamInterface<ScreenSample>
{
};

TEST_P(SyntaxLanguagesXvfb, ItsKeywordsStringsAndCommentsShowInTheirStylesColours)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const ScreenSample& c = GetParam();
    const QByteArray text(c.text);
    ASSERT_NO_FATAL_FAILURE(StartOnFile(QString::fromLatin1(c.file), text));
    std::vector<QRect> places;
    for (const ScreenProbe& probe : c.probes) {
        places.push_back(WordRect(text.indexOf(probe.text), int(std::strlen(probe.text))));
        ASSERT_TRUE(places.back().isValid()) << "the twin does not show " << probe.text;
    }
    const auto allShown = [&](const QImage& shot) {
        for (size_t i = 0; i < places.size(); ++i)
            if (c.probes[i].style && Near(shot, places[i], StyleColour(c.probes[i].style)) == 0)
                return false;
        return true;
    };
    const QImage shot =
        ShotUntil([&] { return Grab(QStringLiteral("syntax-languages-%1.png").arg(QLatin1String(c.file))); }, allShown);
    for (size_t i = 0; i < places.size(); ++i) {
        const ScreenProbe& probe = c.probes[i];
        if (probe.style) {
            EXPECT_GT(Near(shot, places[i], StyleColour(probe.style)), 0)
                << probe.text << " is not in the " << probe.style << " colour";
        }
        if (probe.notStyle) {
            EXPECT_EQ(Near(shot, places[i], StyleColour(probe.notStyle)), 0)
                << probe.text << " is in the " << probe.notStyle << " colour";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SyntaxLanguagesXvfb,
    ::testing::Values(
        // The text around the PHP code is HTML, coloured by the injected HTML grammar.
        ScreenSample{"page.php",
                     "<html>\n<body>\n<?php\n// note\nfunction greet() {\n    return \"hi\";\n}\n?>\n"
                     "</body>\n</html>\n",
                     {{"function", "keyword", "string"},
                      {"\"hi\"", "string", "keyword"},
                      {"// note", "comment", nullptr},
                      {"body", "tag.name", "keyword"}}},
        // Headings take the keyword style and a fenced C block C's colours; plain text neither.
        ScreenSample{"notes.md",
                     "# Title\n\nSome plain text.\n\n```c\nint x = 1;\n```\n",
                     {{"Title", "keyword", nullptr}, {"int x", "type", "string"}, {"plain", nullptr, "keyword"}}},
        // Keys and values are told apart.
        ScreenSample{
            "settings.yaml",
            "# settings\nname: \"zyq\"\ncount: 42\n",
            {{"name", "property", "string"}, {"\"zyq\"", "string", "property"}, {"# settings", "comment", nullptr}}}),
    [](const ::testing::TestParamInfo<ScreenSample>& info) {
        return QString::fromLatin1(info.param.file).section(QLatin1Char('.'), -1).toStdString();
    });

} // namespace
