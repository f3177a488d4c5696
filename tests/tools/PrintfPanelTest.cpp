// The Output panel holding many printed lines, as a template's Printf calls reach it through the bridge: every line is
// shown on a line of its own, selected, copied and saved as it was printed, and the panel's limit of text per run
// still cuts a run at a whole line.

#include "FormOutput.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "ROutputLineLayout.h"
#include "ROutputText.h"
#include "RProgress.h"
#include "TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr int kPrintedLines = 400;

QString PrintedLine(int i)
{
    return QStringLiteral("name=member%1.dat size=%2").arg(i, 6, 10, QLatin1Char('0')).arg(i * 7);
}

QString PrintedLines(int first, int count)
{
    QString text;
    for (int i = first; i < first + count; ++i)
        text += PrintedLine(i) + QLatin1Char('\n');
    return text;
}

class PrintfPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        fSavedNoInterface = gNoInterface;
        fPanel = std::make_unique<TFormOutput>();
        fPanel->resize(600, 300);
        fPanel->show();
        fPanel->ClearOutput();
    }
    void TearDown() override
    {
        fPanel.reset();
        gNoInterface = fSavedNoInterface;
        gConfig = fSavedConfig;
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    // kPrintedLines lines, one Printf each, through the bridge's queued slot, then the flush a run's end makes.
    void PrintLines()
    {
        for (int i = 0; i < kPrintedLines; ++i)
            fPanel->On_LogOutput(PrintedLine(i) + QLatin1Char('\n'), 0, 0, 0, 0);
        fPanel->On_FlushOutput();
    }

    // The text of the visual line the cursor stands on.
    static QString LineAt(QTextCursor cursor)
    {
        cursor.movePosition(QTextCursor::StartOfLine);
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        return cursor.selectedText();
    }

    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    bool fSavedNoInterface = false;
    bool fOwnProgress = false;
    std::unique_ptr<TFormOutput> fPanel;
    TestDir fDir;
};

TEST_F(PrintfPanel, ShowsEveryLineOnALineOfItsOwn)
{
    PrintLines();
    EXPECT_EQ(fPanel->GetOutput(), PrintedLines(0, kPrintedLines));
    // Lines share text blocks: a block per line costs many times the line's text.
    EXPECT_LT(fPanel->OutputEdit->document()->blockCount(), kPrintedLines / 4);

    QTextCursor cursor(fPanel->OutputEdit->document());
    for (int i = 0; i < kPrintedLines; ++i) {
        ASSERT_EQ(LineAt(cursor), PrintedLine(i)) << "line " << i;
        ASSERT_TRUE(cursor.movePosition(QTextCursor::Down)) << "line " << i;
    }
    EXPECT_EQ(LineAt(cursor), QString()) << "the last line ends in a line break";
}

TEST_F(PrintfPanel, SelectsAndCopiesLinesAsPrinted)
{
    PrintLines();
    const QString all = PrintedLines(0, kPrintedLines);
    QTextCursor cursor(fPanel->OutputEdit->document());
    const int from = int(all.indexOf(PrintedLine(97)));
    const int to = int(all.indexOf(PrintedLine(203)));
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    fPanel->OutputEdit->setTextCursor(cursor);
    fPanel->on_ActionCopy_triggered();
    EXPECT_EQ(QApplication::clipboard()->text(), PrintedLines(97, 203 - 97));

    fPanel->on_ActionSelectAll_triggered();
    fPanel->on_ActionCopy_triggered();
    EXPECT_EQ(QApplication::clipboard()->text(), all);
    fPanel->on_ActionCopyAll_triggered();
    EXPECT_EQ(QApplication::clipboard()->text(), all);
}

// A drag of the mouse from one printed line to another, over a panel that lays out only what it paints, selects
// those lines as printed; the panel keeps no layout of lines it does not show, though each line came on its own,
// and follows the end of the output.
TEST_F(PrintfPanel, MouseSelectsShownLinesAndOnlyShownLinesAreLaidOut)
{
    QTextEdit* edit = fPanel->OutputEdit;
    const auto* layout = qobject_cast<const ROutputLineLayout*>(edit->document()->documentLayout());
    ASSERT_NE(layout, nullptr);
    const int madeBefore = layout->OwnLayoutsMade();
    for (int i = 0; i < kPrintedLines; ++i)
        fPanel->LogOutput(PrintedLine(i) + QLatin1Char('\n'), -1, 0, 0, 0);
    QCoreApplication::processEvents();
    // A block's layout, once made, keeps the room of its lines: adding a line must not lay out the last block.
    EXPECT_LE(layout->OwnLayoutsMade() - madeBefore, 1);
    QScrollBar* bar = edit->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the panel does not follow the output";
    const QString all = PrintedLines(0, kPrintedLines);
    const auto pointOf = [&](int position) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(position);
        return edit->cursorRect(cursor).center();
    };
    const int last = int(all.indexOf(PrintedLine(kPrintedLines - 1)));
    EXPECT_TRUE(edit->viewport()->rect().contains(pointOf(last))) << "the last line is not in view";

    bar->setValue(0);
    const int from = int(all.indexOf(PrintedLine(2)));
    const int to = int(all.indexOf(PrintedLine(6)));
    QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, pointOf(from));
    QTest::mouseMove(edit->viewport(), pointOf(to));
    QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, pointOf(to));
    fPanel->on_ActionCopy_triggered();
    EXPECT_EQ(QApplication::clipboard()->text(), PrintedLines(2, 4));

    edit->viewport()->grab();
    int laidOut = 0;
    for (QTextBlock block = edit->document()->firstBlock(); block.isValid(); block = block.next())
        laidOut += block.layout()->lineCount() > 0;
    EXPECT_LE(laidOut, 3) << "of " << edit->document()->blockCount() << " blocks";
}

TEST_F(PrintfPanel, SavesEveryLineAsPrinted)
{
    PrintLines();
    fPanel->LogOutput(QStringLiteral("*ERROR Line 3: <b>after</b><br>"), -1, 1, 0, 0);
    fPanel->LogOutput(PrintedLines(kPrintedLines, 2), -1, 0, 0, 0);
    const QString path = fDir.Path(QStringLiteral("saved.txt"));
    ASSERT_EQ(fPanel->SaveOutput(path), 0);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), (PrintedLines(0, kPrintedLines) + QStringLiteral("*ERROR Line 3: after\n") +
                                PrintedLines(kPrintedLines, 2))
                                   .toUtf8());
}

// Hidden (as always without a window), the panel still answers with every line, and shows them once it is shown.
TEST_F(PrintfPanel, HiddenPanelKeepsEveryLineAndShowsThemLater)
{
    fPanel->hide();
    PrintLines();
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    const QString all = PrintedLines(0, kPrintedLines);
    EXPECT_EQ(fPanel->GetOutput(), all);

    fPanel->StartOutput();
    for (int i = 0; i < 3; ++i)
        fPanel->On_LogOutput(PrintedLine(i) + QLatin1Char('\n'), 0, 0, 0, 0);
    fPanel->show();
    // The queue empties a chunk per turn of the event loop once the panel shows.
    const int expected = int(all.size() + PrintedLines(0, 3).size()) + 1;
    for (int turn = 0; turn < 100 && fPanel->OutputEdit->document()->characterCount() < expected; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(fPanel->OutputEdit->toPlainText(), all + PrintedLines(0, 3));
    EXPECT_EQ(fPanel->GetRunOutput(), PrintedLines(0, 3));
}

// Without a window the panel keeps what runs print out of its view until it is read, also a piece the main window
// logs itself behind the queued ones; read, every line comes in the order printed.
TEST_F(PrintfPanel, WithoutAWindowTextWaitsOutOfTheViewUntilRead)
{
    fPanel->hide();
    gNoInterface = true;
    fPanel->StartOutput();
    for (int i = 0; i < kPrintedLines; ++i)
        fPanel->On_LogOutput(PrintedLine(i) + QLatin1Char('\n'), 0, 0, 0, 0);
    fPanel->LogOutput(QStringLiteral("Template executed successfully.\n"));
    fPanel->On_LogOutput(PrintedLines(kPrintedLines, 2), 0, 0, 0, 0);
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(fPanel->OutputEdit->document()->characterCount(), 1) << "the view holds the text twice over";
    const QString expected = PrintedLines(0, kPrintedLines) + QStringLiteral("Template executed successfully.\n") +
                             PrintedLines(kPrintedLines, 2);
    EXPECT_EQ(fPanel->GetRunOutput(), expected);
    EXPECT_EQ(fPanel->GetOutput(), expected);
}

// Where the panel is: in view, hidden (its text held back until read), or without a window (held to the end).
enum class PanelPlace
{
    kShown,
    kHidden,
    kNoWindow
};

// A run past the limit keeps whole lines up to it, then the line that says so; the next run starts afresh. The same
// wherever the panel is.
class PrintfPanelShownOrHidden : public PrintfPanel, public ::testing::WithParamInterface<PanelPlace>
{
protected:
    void Place()
    {
        if (GetParam() != PanelPlace::kShown)
            fPanel->hide();
        gNoInterface = GetParam() == PanelPlace::kNoWindow;
    }
};

TEST_P(PrintfPanelShownOrHidden, LimitOfARunStillHolds)
{
    Place();
    const QString line = QString(1023, QLatin1Char('x')) + QLatin1Char('\n');
    const qsizetype fit = ROutputText::kRunLimit / line.size();
    fPanel->StartOutput();
    QString chunk;
    for (int i = 0; i < 256; ++i)
        chunk += line;
    for (qsizetype printed = 0; printed < fit + 300; printed += 256) {
        fPanel->On_LogOutput(chunk, 0, 0, 0, 0);
        QCoreApplication::processEvents();
    }
    fPanel->On_FlushOutput();
    const QString output = fPanel->GetRunOutput();
    const QString notice =
        QStringLiteral("Output limit reached: this run wrote more than %1 characters; the rest is not shown.\n")
            .arg(ROutputText::kRunLimit);
    ASSERT_TRUE(output.endsWith(notice)) << output.right(200).toStdString();
    EXPECT_EQ(output.size() - notice.size(), fit * line.size());
    EXPECT_TRUE(output.chopped(notice.size()).endsWith(line));

    fPanel->StartOutput();
    fPanel->On_LogOutput(PrintedLines(0, 3), 0, 0, 0, 0);
    EXPECT_EQ(fPanel->GetRunOutput(), PrintedLines(0, 3));
}

// One piece that crosses the limit, after a little text: of plain text the whole lines that fit stay, then the
// notice on a line of its own; an HTML piece goes whole or not at all.
TEST_P(PrintfPanelShownOrHidden, PieceAcrossTheLimitIsCutAtALine)
{
    Place();
    const qsizetype limit = ROutputText::kRunLimit;
    const QString notice =
        QStringLiteral("Output limit reached: this run wrote more than %1 characters; the rest is not shown.\n")
            .arg(limit);
    const QString line = QString(1000, QLatin1Char('z')) + QLatin1Char('\n');
    const qsizetype fit = (limit - 4) / line.size();
    struct Case
    {
        const char* name;
        QString before;
        QString piece;
        int html;
        QString expected;
    };
    const Case cases[] = {
        {"one line longer than the room, after half a line", QStringLiteral("abc"),
         QString(limit, QLatin1Char('y')) + QLatin1Char('\n'), 0, QStringLiteral("abc\n") + notice},
        {"many lines, after a whole one", QStringLiteral("abc\n"), line.repeated(fit + 5), 0,
         QStringLiteral("abc\n") + line.repeated(fit) + notice},
        {"HTML", QStringLiteral("abc\n"), QStringLiteral("<b>") + QString(limit, QLatin1Char('y')) + "</b><br>", 1,
         QStringLiteral("abc\n") + notice},
    };
    for (const Case& c : cases) {
        fPanel->StartOutput();
        fPanel->On_LogOutput(c.before, 0, 0, 0, 0);
        fPanel->On_LogOutput(c.piece, 0, c.html, 0, 0);
        fPanel->On_LogOutput(PrintedLines(0, 3), 0, 0, 0, 0);
        QCoreApplication::processEvents();
        fPanel->On_FlushOutput();
        const QString output = fPanel->GetRunOutput();
        EXPECT_EQ(output.size(), c.expected.size()) << c.name;
        EXPECT_TRUE(output == c.expected) << c.name << ": " << output.right(200).toStdString();
    }
}

// An error line among printed lines, which share its block: the double click reads that line alone, also in a
// hidden panel that has laid nothing out.
TEST_P(PrintfPanelShownOrHidden, ErrorLineAmongPrintedLinesIsReadAlone)
{
    Place();
    fPanel->On_LogOutput(PrintedLines(0, 5), 0, 0, 0, 0);
    fPanel->On_LogOutput(QStringLiteral("*ERROR Line 3: no such type<br>\n"), 0, 1, 0, 0);
    fPanel->On_LogOutput(PrintedLines(5, 5), 0, 0, 0, 0);
    const QString all = fPanel->GetOutput();
    for (const char* needle : {"ERROR Line 3", "Line 3: no such"}) {
        QTextCursor cursor(fPanel->OutputEdit->document());
        cursor.setPosition(int(all.indexOf(QLatin1String(needle))) + 1);
        fPanel->OutputEdit->setTextCursor(cursor);
        QString file;
        EXPECT_EQ(fPanel->LineUnderCursor(), QStringLiteral("*ERROR Line 3: no such type")) << needle;
        EXPECT_EQ(fPanel->ParseErrorLine(fPanel->LineUnderCursor(), &file), 3) << needle;
    }
}

INSTANTIATE_TEST_SUITE_P(PrintfPanel, PrintfPanelShownOrHidden,
                         ::testing::Values(PanelPlace::kShown, PanelPlace::kHidden, PanelPlace::kNoWindow),
                         [](const auto& info) {
                             return std::string(info.param == PanelPlace::kShown    ? "Shown"
                                                : info.param == PanelPlace::kHidden ? "Hidden"
                                                                                    : "NoWindow");
                         });

} // namespace
