// The Watch panel and the Quick Watch dialog over a run stopped on the interpreter thread: editing the watch rows,
// what they show with and without a stopped run, the dialog's evaluation and its hand-over to the panel, and both
// options records.

#include "DebugRunFixture.h"
#include "FormEdit.h"
#include "FormQuickWatch.h"
#include "FormWatches.h"
#include "QuietFrame.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RDebugHint.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RScrollAreaZyq.h"
#include "RTemplateTableModel.h"
#include "RTemplateView.h"
#include "RTheme.h"
#include "RVariable.h"
#include "RVariableView.h"
#include "RVariableViewList.h"
#include "TestFiles.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const char kStopped[] = "struct HDR { int x; int y; };\n" // 1
                        "local HDR hdr;\n"                // 2
                        "hdr.x = 3;\n"                    // 3
                        "hdr.y = 4;\n"                    // 4
                        "int x = 5;\n"                    // 5
                        "x = x * 2;\n"                    // 6
                        "x = x + 1;\n";                   // 7
constexpr Rint64 kStopLine = 6;                           // 0-based: stopped before "x = x + 1", x is 10

const char kRecursive[] = "int Fact(int k) {\n"               // 1
                          "    if (k > 1)\n"                  // 2
                          "        return k * Fact(k - 1);\n" // 3
                          "    return 1;\n"                   // 4
                          "}\n"                               // 5
                          "int r = Fact(2);\n";               // 6

// The rows of a results grid as "name = value", two blanks per level.
QStringList Rows(RTemplateView* grid)
{
    auto* list = static_cast<RVariableViewList*>(grid->GetVariableViews());
    QStringList rows;
    for (int i = 0; list && i < list->GetCount(); ++i)
        rows << QString(2 * list->GetRow(i)->GetLevel(), QLatin1Char(' ')) + grid->GetData(0, i).toString() +
                    QStringLiteral(" = ") + grid->GetData(1, i).toString();
    return rows;
}

class DebugWatchesPanel : public DebugRunFixture
{
protected:
    void SetUp() override
    {
        DebugRunFixture::SetUp();
        panel = std::make_unique<TFormWatches>();
        panel->resize(500, 400);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        panel.reset();
        DebugRunFixture::TearDown();
    }

    // At the stop on the 0-based line the panel is given the run, as the main window gives it, and check runs; the
    // run is taken back before it goes on.
    void AtStop(const char* source, Rint64 line, const std::function<void()>& check)
    {
        ASSERT_NO_FATAL_FAILURE(Compile(source));
        FileBreakpoints()->SetBreakpoint(line);
        onStop = [this, check](int) {
            panel->SetDebugCompile(&driver.compile);
            check();
            panel->SetDebugCompile(nullptr);
        };
        Start(RBreakpointControl::kRun);
    }

    RTemplateView* Grid() const { return panel->GetGrid(); }
    // What the user's typing into the name cell does.
    void Type(int row, const QString& text) { Grid()->SetData(0, row, text); }
    QStringList Rows() const { return ::Rows(Grid()); }
    int TopLevelValue(const char* name)
    {
        for (int i = 0; i < driver.compile.GetNumVariables(); ++i) {
            const RVariable* variable = driver.compile.GetVariable(i);
            if (variable->name == name && variable->value)
                return int(variable->value->data.i);
        }
        ADD_FAILURE() << "no variable " << name;
        return -1;
    }

    std::unique_ptr<TFormWatches> panel;
};

} // namespace

// ---- The panel's rows ----

TEST_F(DebugWatchesPanel, EditsOfTheNameCellsAddRenameAndDeleteWatches)
{
    const QStringList hdr = {QStringLiteral("hdr = "), QStringLiteral("  x = 3"), QStringLiteral("  y = 4")};
    const struct
    {
        const char* what;
        int row;
        const char* text;
        QStringList rows;
    } steps[] = {
        {"typing into the empty row adds a watch", 0, "x + 5", {QStringLiteral("x + 5 = 15 [Fh]")}},
        {"a structure is shown opened", 1, "hdr", QStringList{QStringLiteral("x + 5 = 15 [Fh]")} + hdr},
        {"clearing a member's name does nothing", 2, "", QStringList{QStringLiteral("x + 5 = 15 [Fh]")} + hdr},
        {"typing over a member's name does nothing", 3, "z", QStringList{QStringLiteral("x + 5 = 15 [Fh]")} + hdr},
        {"renaming a watch evaluates the new text", 0, "x * 3", QStringList{QStringLiteral("x * 3 = 30 [1Eh]")} + hdr},
        {"an empty text in the empty row adds nothing", 4, "", QStringList{QStringLiteral("x * 3 = 30 [1Eh]")} + hdr},
        {"clearing a watch's name deletes it", 0, "", hdr},
    };
    std::vector<QStringList> seen;
    std::vector<int> rowCounts;
    std::vector<bool> emptyRowEditable;
    AtStop(kStopped, kStopLine, [&] {
        for (const auto& step : steps) {
            Type(step.row, QString::fromLatin1(step.text));
            seen.push_back(Rows());
            rowCounts.push_back(Grid()->GetRowCount());
            emptyRowEditable.push_back(Grid()->IsEditable(0, int(seen.back().size())));
        }
    });
    ASSERT_EQ(seen.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_EQ(seen[i], steps[i].rows);
        EXPECT_EQ(rowCounts[i], std::max(10, int(steps[i].rows.size()) + 1)) << "an empty row follows the watches";
        EXPECT_TRUE(emptyRowEditable[i]);
    }
    EXPECT_EQ(TopLevelValue("x"), 11) << "the debugged run went on";
}

TEST_F(DebugWatchesPanel, RemoveWatchOnAMemberRemovesItsWatchAndClearAllEmptiesTheGrid)
{
    QStringList afterRemove;
    QStringList afterEmptyRow;
    QStringList afterClear;
    QModelIndex currentAfterRemove;
    QModelIndex currentAfterClear;
    int watchesLeft = -1;
    AtStop(kStopped, kStopLine, [&] {
        Type(0, QStringLiteral("hdr"));
        Type(3, QStringLiteral("x"));
        ASSERT_EQ(Rows().size(), 4);
        Grid()->setCurrentIndex(Grid()->GetModel()->index(2, 1)); // the member y
        panel->ActionRemoveWatch->trigger();
        afterRemove = Rows();
        currentAfterRemove = Grid()->currentIndex();
        // The empty row holds no watch to remove.
        Grid()->setCurrentIndex(Grid()->GetModel()->index(1, 0));
        panel->ActionRemoveWatch->trigger();
        afterEmptyRow = Rows();
        Grid()->setCurrentIndex(Grid()->GetModel()->index(0, 1));
        panel->ActionClearAllWatches->trigger();
        afterClear = Rows();
        currentAfterClear = Grid()->currentIndex();
        watchesLeft = panel->GetWatchCompile()->GetNumWatches();
    });
    EXPECT_EQ(afterRemove, QStringList{QStringLiteral("x = 10")});
    EXPECT_EQ(currentAfterRemove.row(), 0);
    EXPECT_EQ(currentAfterRemove.column(), 0);
    EXPECT_EQ(afterEmptyRow, afterRemove);
    EXPECT_TRUE(afterClear.isEmpty());
    EXPECT_EQ(watchesLeft, 0);
    EXPECT_EQ(currentAfterClear.row(), 0);
    EXPECT_EQ(currentAfterClear.column(), 0);
    EXPECT_EQ(Grid()->GetRowCount(), 10);
}

// Add Watch opens the editor on the empty row; what is typed there and committed becomes a watch.
TEST_F(DebugWatchesPanel, AddWatchStartsTypingInTheEmptyRow)
{
    QStringList rows;
    bool editing = false;
    QModelIndex current;
    AtStop(kStopped, kStopLine, [&] {
        panel->show();
        Type(0, QStringLiteral("x"));
        QCoreApplication::sendPostedEvents(); // the grid's refresh after an edit waits for the event loop
        panel->ActionAddWatch->trigger();
        current = Grid()->currentIndex();
        auto* editor = Grid()->findChild<QLineEdit*>();
        editing = editor && editor->isVisible();
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("hdr.x * 2"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits a Return through the event queue.
        QCoreApplication::sendPostedEvents();
        rows = Rows();
    });
    EXPECT_TRUE(editing);
    EXPECT_EQ(current.row(), 1);
    EXPECT_EQ(current.column(), 0);
    EXPECT_EQ(rows, QStringList({QStringLiteral("x = 10"), QStringLiteral("hdr.x * 2 = 6 [6h]")}));
}

TEST_F(DebugWatchesPanel, ValuesComeOnlyFromARunWaitingInItsBreak)
{
    Type(0, QStringLiteral("x + 5"));
    Type(1, QStringLiteral("x +* 2"));
    Type(2, QStringLiteral("x / (x - 10)"));
    Type(3, QStringLiteral("hdr.y"));
    const QStringList before = Rows();
    QStringList stopped;
    QStringList resumed;
    AtStop(kStopped, kStopLine, [&] {
        stopped = Rows();
        panel->SetDebugCompile(nullptr);
        resumed = Rows();
        panel->SetDebugCompile(&driver.compile);
    });
    ASSERT_EQ(before.size(), 4);
    EXPECT_EQ(before[0], QStringLiteral("x + 5 = (debug not active)"));
    EXPECT_EQ(before[3], QStringLiteral("hdr.y = (debug not active)"));
    ASSERT_EQ(stopped.size(), 4);
    EXPECT_EQ(stopped[0], QStringLiteral("x + 5 = 15 [Fh]"));
    EXPECT_TRUE(stopped[1].startsWith(QStringLiteral("x +* 2 = (")) && stopped[1].endsWith(QLatin1Char(')')))
        << stopped[1].toStdString();
    EXPECT_TRUE(stopped[2].startsWith(QStringLiteral("x / (x - 10) = (")) && stopped[2].size() > 20)
        << "a run-time error shows its message: " << stopped[2].toStdString();
    EXPECT_EQ(stopped[3], QStringLiteral("hdr.y = 4")) << "the watches after the failed ones keep their results";
    EXPECT_EQ(resumed[0], QStringLiteral("x + 5 = (debug not active)"));
    EXPECT_EQ(TopLevelValue("x"), 11) << "the debugged run went on normally";

    // A run that has ended is not waiting: nothing is evaluated against it.
    panel->SetDebugCompile(&driver.compile);
    EXPECT_EQ(Rows()[0], QStringLiteral("x + 5 = (debug not active)"));
    panel->SetDebugCompile(nullptr);
}

TEST_F(DebugWatchesPanel, ChoosingACallFrameEvaluatesInItsScope)
{
    QStringList seen;
    AtStop(kRecursive, 3, [&] {
        Type(0, QStringLiteral("k"));
        seen << Rows();
        driver.compile.SetCallStackIndex(0); // the outer call
        panel->On_CallStackActivated();
        seen << Rows();
        driver.compile.SetCallStackIndex(-1);
        panel->On_CallStackActivated();
        seen << Rows();
    });
    EXPECT_EQ(seen, QStringList({QStringLiteral("k = 1"), QStringLiteral("k = 2"), QStringLiteral("k = 1")}));
}

// ---- Quick Watch ----

namespace {

// One document window over bytes made the active document, with the globals a document window needs.
class ActiveDocument
{
public:
    ActiveDocument(TemplateTestDriver& driver, const QByteArray& bytes, int textMode = 0)
    {
        savedConfig = gConfig;
        gConfig = &config;
        savedTheme = gTheme;
        gTheme = &theme;
        savedFrame = R_GetDocumentFrameLink();
        R_SetDocumentFrameLink(&frame);
        file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        EXPECT_EQ(file->Open(driver.AddFile(QStringLiteral("selection.bin"), bytes), 0), 0);
        document = std::make_unique<TFormEdit>();
        profile.fTextMode = textMode;
        for (RScrollAreaZyq* area : {document->ScrollArea, document->ScrollAreaTop})
            area->Editor->SetTextMode(textMode);
        document->SetInterfacePointer(&profile);
        document->SetFile(file.get());
        file->AddView(document.get());
        document->Initialize();
        gEditList.append(document.get());
        gEdit = document.get();
    }
    ~ActiveDocument()
    {
        gEdit = nullptr;
        gEditList.removeOne(document.get());
        file->RemoveView(document.get());
        document.reset();
        file.reset();
        R_SetDocumentFrameLink(savedFrame);
        gTheme = savedTheme;
        gConfig = savedConfig;
    }
    void Select(Rint64 start, Rint64 size)
    {
        document->SetSelection(start, size, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
    }

private:
    RConfig config;
    RTheme theme;
    QuietFrame frame;
    RInterface profile;
    RConfig* savedConfig = nullptr;
    RTheme* savedTheme = nullptr;
    RDocumentFrameLink* savedFrame = nullptr;
    std::unique_ptr<RFile> file;

public:
    std::unique_ptr<TFormEdit> document;
};

// Closes the next message box once it shows and keeps its text.
void AnswerNextBox(QString* text)
{
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            box->reject();
        }
    });
}

} // namespace

// A source's hover hint against the stopped run: the identifier path under the mouse, or the selection with the
// mouse inside it; never in hex view.
TEST_F(DebugWatchesPanel, HintsForTheMouseOverASource)
{
    const QByteArray line = "y = hdr.x + 12;\n";
    const struct
    {
        const char* what;
        int textMode;
        Rint64 position, selStart, selSize;
        const char* hint; // null: any text
    } cases[] = {
        {"a member under the mouse", 1, 8, 0, 0, "int hdr.x = 3"},
        {"the structure before the full stop", 1, 5, 0, 0, nullptr},
        {"a number", 1, 13, 0, 0, ""},
        {"a selection with the mouse inside", 1, 6, 4, 10, nullptr},
        {"the mouse outside the selection", 1, 1, 4, 10, ""},
        {"hex view", 0, 8, 0, 0, ""},
    };
    std::vector<QString> hints;
    RDebugHint hint;
    AtStop(kStopped, kStopLine, [&] {
        for (const auto& c : cases) {
            ActiveDocument source(driver, line, c.textMode);
            hints.push_back(source.document->GetDebugHint(&hint, &driver.compile, c.position, c.selStart, c.selSize));
        }
    });
    ASSERT_EQ(hints.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        if (cases[i].hint)
            EXPECT_EQ(hints[i], QString::fromLatin1(cases[i].hint));
        else
            EXPECT_FALSE(hints[i].isEmpty());
    }
    ActiveDocument source(driver, line, 1);
    EXPECT_TRUE(source.document->GetDebugHint(&hint, nullptr, 8, 0, 0).isEmpty()) << "no stopped run, no hint";
}

class DebugWatchesQuickWatch : public DebugWatchesPanel
{
protected:
    void SetUp() override
    {
        DebugWatchesPanel::SetUp();
        TFormQuickWatch::fOptions.history.Clear();
        dialog = std::make_unique<TFormQuickWatch>();
        QObject::connect(dialog.get(), &TFormQuickWatch::OnWatchAdded, panel.get(), &TFormWatches::On_WatchAdded);
    }
    void TearDown() override
    {
        dialog.reset();
        TFormQuickWatch::fOptions.history.Clear();
        gSuppressErrors = true;
        DebugWatchesPanel::TearDown();
    }

    void Open(RCompile* run)
    {
        dialog->Setup(run, QPalette(), dialog->font(), 0);
        dialog->show();
    }
    void Enter(const QString& text)
    {
        dialog->ComboExpression->setEditText(text);
        QTest::keyClick(dialog->ComboExpression->lineEdit(), Qt::Key_Return);
    }
    QStringList DialogRows() const { return ::Rows(dialog->GridWatches); }

    std::unique_ptr<TFormQuickWatch> dialog;
};

// Return evaluates once, like Evaluate: an assignment changes the stopped run, which then goes on with it.
TEST_F(DebugWatchesQuickWatch, ReturnEvaluatesOnceAndAnAssignmentChangesTheRun)
{
    std::vector<QStringList> seen;
    int afterIncrement = 0;
    AtStop(kStopped, kStopLine, [&] {
        Open(&driver.compile);
        Enter(QStringLiteral("x++"));
        seen.push_back(DialogRows());
        afterIncrement = TopLevelValue("x");
        Enter(QStringLiteral("x = 7"));
        seen.push_back(DialogRows());
        dialog->ButtonEvaluate->click();
        seen.push_back(DialogRows());
        QTest::keyClick(dialog->ComboExpression->lineEdit(), Qt::Key_Escape);
    });
    EXPECT_EQ(afterIncrement, 11) << "one Return, one evaluation";
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], QStringList{QStringLiteral("x = 7 = 7 [7h]")});
    EXPECT_EQ(seen[2], seen[1]);
    EXPECT_FALSE(dialog->isVisible()) << "Escape closes the dialog";
    EXPECT_EQ(TopLevelValue("x"), 8) << "the run went on from the assigned value";
    EXPECT_EQ(TFormQuickWatch::fOptions.history.Get(0), QStringLiteral("x = 7"));
    EXPECT_EQ(TFormQuickWatch::fOptions.history.GetCount(), 2);
}

TEST_F(DebugWatchesQuickWatch, AStructureIsShownOpenedAndAddWatchKeepsTheDialog)
{
    QStringList shown;
    QStringList inPanel;
    bool visible = false;
    AtStop(kStopped, kStopLine, [&] {
        Open(&driver.compile);
        Enter(QStringLiteral("hdr"));
        shown = DialogRows();
        dialog->ButtonAddWatch->click();
        visible = dialog->isVisible();
        inPanel = Rows();
        dialog->reject();
    });
    const QStringList hdr = {QStringLiteral("hdr = "), QStringLiteral("  x = 3"), QStringLiteral("  y = 4")};
    EXPECT_EQ(shown, hdr);
    EXPECT_EQ(inPanel, hdr);
    EXPECT_TRUE(visible);
}

TEST_F(DebugWatchesQuickWatch, AnEmptyExpressionIsRefused)
{
    gSuppressErrors = false;
    QString evaluateBox;
    QString addBox;
    AtStop(kStopped, kStopLine, [&] {
        Open(&driver.compile);
        dialog->ComboExpression->setEditText(QString());
        AnswerNextBox(&evaluateBox);
        dialog->ButtonEvaluate->click();
        AnswerNextBox(&addBox);
        dialog->ButtonAddWatch->click();
        dialog->reject();
    });
    EXPECT_TRUE(evaluateBox.endsWith(QStringLiteral("Please enter an expression."))) << evaluateBox.toStdString();
    EXPECT_TRUE(addBox.endsWith(QStringLiteral("Please enter an expression."))) << addBox.toStdString();
    EXPECT_TRUE(DialogRows().isEmpty());
    EXPECT_TRUE(Rows().isEmpty()) << "nothing reached the panel";
    EXPECT_EQ(TFormQuickWatch::fOptions.history.GetCount(), 0);
}

// What an opening starts with: a selected expression is evaluated at once; otherwise the last one waits.
TEST_F(DebugWatchesQuickWatch, OpeningTakesASelectionOrShowsTheLastExpression)
{
    const QByteArray bytes = "x hdr.y " + QByteArray(1100, ' ');
    const struct
    {
        const char* what;
        Rint64 start, size;
        const char* text;
        QStringList rows;
    } cases[] = {
        {"a selected name", 0, 1, "x", {QStringLiteral("x = 10")}},
        {"a selected member", 2, 5, "hdr.y", {QStringLiteral("hdr.y = 4")}},
        {"no selection: the last expression, not evaluated", 0, 0, "hdr.y", {}},
        {"a selection over 1024 bytes is not taken", 0, 1025, "hdr.y", {}},
    };
    std::vector<QString> texts;
    std::vector<QStringList> rows;
    AtStop(kStopped, kStopLine, [&] {
        ActiveDocument active(driver, bytes);
        for (const auto& c : cases) {
            active.Select(c.start, c.size);
            Open(&driver.compile);
            texts.push_back(dialog->ComboExpression->currentText());
            rows.push_back(DialogRows());
            dialog->reject();
        }
    });
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(texts[i], QString::fromLatin1(cases[i].text));
        EXPECT_EQ(rows[i], cases[i].rows);
    }
}

TEST_F(DebugWatchesQuickWatch, ARunNotWaitingInABreakIsNotEvaluated)
{
    ASSERT_NO_FATAL_FAILURE(Compile(kStopped));
    Open(&driver.compile);
    Enter(QStringLiteral("x = 1"));
    EXPECT_EQ(DialogRows(), QStringList{QStringLiteral("x = 1 = (debug not active)")});
}

// ---- Options records ----

namespace {

QByteArray Ints(std::initializer_list<int> ints)
{
    QByteArray bytes;
    for (int value : ints)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return bytes;
}

// A history record of the one entry "ab" and the size limit 64.
QByteArray History()
{
    return Ints({1, 2}) + QByteArray("a\0b\0", 4) + Ints({64});
}

QByteArray Columns(int sixthWidth, int firstFormat)
{
    return Ints({7, 11, 12, 13, 14, 15, sixthWidth, 17, firstFormat, 1, 2, 2, 0, -1, -1});
}

struct OptionsCase
{
    const char* what;
    int version;
    QByteArray record;
    int result;
    bool consumed; // the whole record was read
    int firstFormat;
    int sixthWidth;
    int startAddresses;
    int showLocals;
    int selectBy;
    int wheel;
};

std::string CaseName(const ::testing::TestParamInfo<OptionsCase>& info)
{
    std::string name = info.param.what;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// Reads the record from a file; where the reading stopped.
long ReadRecord(const QByteArray& record, const std::function<int(FILE*)>& read, int* result)
{
    TestDir dir;
    const QString name = dir.Write(QStringLiteral("options.bin"), record);
    FILE* file = std::fopen(name.toLocal8Bit().constData(), "rb");
    EXPECT_TRUE(file);
    if (!file)
        return -1;
    *result = read(file);
    const long at = std::ftell(file);
    std::fclose(file);
    return at;
}

} // namespace

class DebugWatchesPanelOptions : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(DebugWatchesPanelOptions, ReadsTheRecordOfEachVersion)
{
    const OptionsCase& c = GetParam();
    TFormWatches panel;
    int result = 0;
    const long at = ReadRecord(
        c.record, [&](FILE* file) { return TFormWatches::ReadOptions(file, c.version, &panel); }, &result);
    EXPECT_EQ(result, c.result);
    if (c.consumed) {
        EXPECT_EQ(at, long(c.record.size()));
    }
    EXPECT_EQ(panel.fDisplayFormats[0], c.firstFormat);
    EXPECT_EQ(panel.fColWidths[5], c.sixthWidth);
    EXPECT_EQ(panel.fStartAddressesType, c.startAddresses);
    EXPECT_EQ(panel.fShowLocalVariables, c.showLocals);
    EXPECT_EQ(panel.fSelectByCells, c.selectBy);
    EXPECT_EQ(panel.fMouseWheelSelects, c.wheel);
}

INSTANTIATE_TEST_SUITE_P(
    , DebugWatchesPanelOptions,
    ::testing::Values(
        OptionsCase{"before the first record", 10010, Ints({0, 7}), 0, false, 10001, 62, 0, 1, 0, 0},
        OptionsCase{"first record", 10011, Ints({1}) + Columns(99, 10000) + Ints({2}), 0, true, 10001, 62, 2, 1, 0, 0},
        OptionsCase{"14005 keeps the start addresses and resets the sixth width", 14005,
                    Ints({1}) + Columns(99, 10000) + Ints({2, 0, 1}), 0, true, 10000, 62, 2, 0, 1, 0},
        OptionsCase{"everything", 15024, Ints({1}) + Columns(99, 10000) + Ints({1, 0, 1, 1}), 0, true, 10000, 99, 1, 0,
                    1, 1},
        OptionsCase{"a thousand columns", 15024, Ints({1, 1000, 5, 5}), -1, false, 10001, 62, 0, 1, 0, 0},
        OptionsCase{"cut short", 15024, Ints({1}) + Columns(99, 10000) + Ints({1}), -1, false, 10000, 99, 0, 1, 0, 0}),
    CaseName);

TEST(DebugWatchesPanelOptionsRoundTrip, WrittenIsReadBack)
{
    TFormWatches written;
    written.fColWidths[5] = 77;
    written.fDisplayFormats[1] = 1;
    written.fStartAddressesType = 2;
    written.fShowLocalVariables = 0;
    written.fSelectByCells = 1;
    written.fMouseWheelSelects = 1;
    TestDir dir;
    const QString name = dir.Write(QStringLiteral("options.bin"), QByteArray());
    FILE* file = std::fopen(name.toLocal8Bit().constData(), "wb");
    ASSERT_TRUE(file);
    EXPECT_EQ(TFormWatches::WriteOptions(file, 17013, &written), 0);
    std::fclose(file);
    file = std::fopen(name.toLocal8Bit().constData(), "rb");
    ASSERT_TRUE(file);
    TFormWatches read;
    EXPECT_EQ(TFormWatches::ReadOptions(file, 17013, &read), 0);
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
    EXPECT_TRUE(std::equal(std::begin(read.fColWidths), std::end(read.fColWidths), std::begin(written.fColWidths)));
    EXPECT_EQ(read.fDisplayFormats[1], 1);
    EXPECT_EQ(read.fStartAddressesType, 2);
    EXPECT_EQ(read.fShowLocalVariables, 0);
    EXPECT_EQ(read.fSelectByCells, 1);
    EXPECT_EQ(read.fMouseWheelSelects, 1);
}

class DebugWatchesQuickWatchOptions : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(DebugWatchesQuickWatchOptions, ReadsTheRecordOfEachVersion)
{
    const OptionsCase& c = GetParam();
    TFormQuickWatchOptions options;
    int result = 0;
    const long at = ReadRecord(
        c.record, [&](FILE* file) { return options.ReadOptions(file, c.version); }, &result);
    EXPECT_EQ(result, c.result);
    if (c.consumed) {
        EXPECT_EQ(at, long(c.record.size()));
        EXPECT_EQ(options.width, 300);
        EXPECT_EQ(options.height, 200);
        EXPECT_EQ(options.history.ToStringList(), QStringList{QStringLiteral("ab")});
    }
    EXPECT_EQ(options.displayFormats[0], c.firstFormat);
    EXPECT_EQ(options.colWidths[5], c.sixthWidth);
    EXPECT_EQ(options.startAddressesType, c.startAddresses);
    EXPECT_EQ(options.showLocalVariables, c.showLocals);
    EXPECT_EQ(options.selectByCells, c.selectBy);
    EXPECT_EQ(options.mouseWheelSelects, c.wheel);
}

INSTANTIATE_TEST_SUITE_P(
    , DebugWatchesQuickWatchOptions,
    ::testing::Values(
        OptionsCase{"before the first record", 10011, Ints({300, 200}), 0, false, 10001, 62, 0, 1, 0, 0},
        OptionsCase{"10012 reads the start addresses and the history only", 10012,
                    Ints({300, 200}) + Columns(99, 10000) + Ints({2}) + History(), 0, true, 10001, 62, 2, 1, 0, 0},
        OptionsCase{"14005", 14005, Ints({300, 200}) + Columns(99, 10000) + Ints({2, 0, 1}) + History(), 0, true, 10000,
                    62, 2, 0, 1, 0},
        OptionsCase{"everything", 15024, Ints({300, 200}) + Columns(99, 10000) + Ints({1, 0, 1, 1}) + History(), 0,
                    true, 10000, 99, 1, 0, 1, 1},
        OptionsCase{"a history claiming more than is left", 15024,
                    Ints({300, 200}) + Columns(99, 10000) + Ints({1, 0, 1, 1, 100000000}), -1, false, 10001, 62, 0, 1,
                    0, 0},
        OptionsCase{"a thousand columns", 15024, Ints({300, 200, 1000, 5}), -1, false, 10001, 62, 0, 1, 0, 0}),
    CaseName);

TEST(DebugWatchesQuickWatchOptionsRoundTrip, WrittenIsReadBack)
{
    TFormQuickWatchOptions written;
    written.width = 500;
    written.height = 321;
    written.colWidths[1] = 222;
    written.startAddressesType = 1;
    written.showLocalVariables = 0;
    written.mouseWheelSelects = 1;
    written.history.Add(QStringLiteral("hdr.x"));
    written.history.Add(QStringLiteral("x = 7"));
    TestDir dir;
    const QString name = dir.Write(QStringLiteral("options.bin"), QByteArray());
    FILE* file = std::fopen(name.toLocal8Bit().constData(), "wb");
    ASSERT_TRUE(file);
    EXPECT_EQ(written.WriteOptions(file, 17013), 0);
    std::fclose(file);
    file = std::fopen(name.toLocal8Bit().constData(), "rb");
    ASSERT_TRUE(file);
    TFormQuickWatchOptions read;
    EXPECT_EQ(read.ReadOptions(file, 17013), 0);
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
    EXPECT_EQ(read.width, 500);
    EXPECT_EQ(read.height, 321);
    EXPECT_EQ(read.colWidths[1], 222);
    EXPECT_EQ(read.startAddressesType, 1);
    EXPECT_EQ(read.showLocalVariables, 0);
    EXPECT_EQ(read.mouseWheelSelects, 1);
    EXPECT_EQ(read.history.ToStringList(), written.history.ToStringList());
}
