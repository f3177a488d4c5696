// The debugger's Call Stack and Breakpoints panels: the rows they list, where activating a row leads, the
// breakpoints panel's commands and menu, and both panels' options records.

#include "DebugRunFixture.h"
#include "FormBreakpoints.h"
#include "FormCallStack.h"
#include "FormInput.h"
#include "GridTestSupport.h"
#include "MessagesTestSupport.h"
#include "RAppGlobals.h"
#include "RBreakpoints.h"
#include "RSettingsStream.h"
#include "RVariable.h"
#include "TestFiles.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

QStringList Rows(const QAbstractItemModel* model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

struct GotoLine
{
    int line;
    QString fileName;
    int kind;
};

// The call stack panel over a run stopped on the interpreter thread; the test's main thread answers each stop as
// the main window does, giving the panel the stopped run and taking it back before the run goes on.
class DebugCallStackPanel : public DebugRunFixture
{
protected:
    void SetUp() override
    {
        DebugRunFixture::SetUp();
        savedTheme = gTheme;
        gTheme = &theme;
        // The panel shows cells only while some document is active.
        document = std::make_unique<TFormEdit>();
        gEdit = document.get();
        panel = std::make_unique<TFormCallStack>(nullptr);
        QObject::connect(panel.get(), &TFormCallStack::onGotoLine,
                         [this](int line, const QString& fileName, int kind, int, int) {
                             jumps.push_back({line, fileName, kind});
                         });
        QObject::connect(panel.get(), &TFormCallStack::onCallStackActivated, [this] { ++activations; });
    }
    void TearDown() override
    {
        panel.reset();
        gEdit = nullptr;
        document.reset();
        gTheme = savedTheme;
        DebugRunFixture::TearDown();
    }

    // Runs the script with a breakpoint on the 0-based line; check runs at the stop with the panel attached.
    void StopAt(const char* source, Rint64 line, const std::function<void()>& check)
    {
        ASSERT_NO_FATAL_FAILURE(Compile(source));
        FileBreakpoints()->SetBreakpoint(line);
        onStop = [this, check](int) {
            panel->SetCompile(&driver.compile);
            check();
            driver.compile.SetCallStackIndex(-1);
            panel->SetCompile(nullptr);
        };
        Start(RBreakpointControl::kRun);
    }

    void Activate(int row) { panel->on_GridCallStack_activated(panel->GridCallStack->model()->index(row, 0)); }

    QString LastStatus() const
    {
        return driver.window.statusMessages.isEmpty() ? QString() : driver.window.statusMessages.back();
    }

    RTheme theme;
    RTheme* savedTheme = nullptr;
    std::unique_ptr<TFormEdit> document;
    std::unique_ptr<TFormCallStack> panel;
    std::vector<GotoLine> jumps;
    int activations = 0;
};

// 1-based lines as the user sees them.
const char kCalled[] = "int Twice(int a) { return a * 2; }\n" // 1
                       "int x = 5;\n"                         // 2
                       "x = Twice(x);\n"                      // 3
                       "Printf(\"%d\\n\", x);\n";             // 4

const char kRecursive[] = "int Fact(int k) {\n"               // 1
                          "    if (k > 1)\n"                  // 2
                          "        return k * Fact(k - 1);\n" // 3
                          "    return 1;\n"                   // 4
                          "}\n"                               // 5
                          "int r = Fact(2);\n";               // 6

} // namespace

struct FramesCase
{
    const char* name;
    const char* source;
    Rint64 line; // 0-based
    QStringList rows;
};

void PrintTo(const FramesCase& c, std::ostream* os)
{
    *os << c.name;
}

class DebugCallStackPanelFrames : public DebugCallStackPanel, public ::testing::WithParamInterface<FramesCase>
{
};

TEST_P(DebugCallStackPanelFrames, ListsTheFramesInnermostFirstThenTheMainProgram)
{
    const FramesCase& c = GetParam();
    QStringList rows;
    StopAt(c.source, c.line, [&] { rows = Rows(panel->GridCallStack->model()); });
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(stops.size(), 1u);
    EXPECT_EQ(Rows(panel->GridCallStack->model()), QStringList{QString()}) << "let go when the run resumed";
}

INSTANTIATE_TEST_SUITE_P(
    DebugCallStackPanelStops, DebugCallStackPanelFrames,
    ::testing::Values(FramesCase{"InsideAFunctionCalledFromTheMainProgram",
                                 kCalled,
                                 0,
                                 {QStringLiteral("Twice( int a=5 )"), QStringLiteral("(Main Program)")}},
                      FramesCase{"InTheMainProgram", kCalled, 3, {QStringLiteral("(Main Program)")}},
                      FramesCase{"InsideARecursion",
                                 kRecursive,
                                 3,
                                 {QStringLiteral("Fact( int k=1 )"), QStringLiteral("Fact( int k=2 )"),
                                  QStringLiteral("(Main Program)")}}),
    [](const ::testing::TestParamInfo<FramesCase>& info) { return std::string(info.param.name); });

// Each row shows where its frame waits and makes that frame's locals the ones a watch sees.
TEST_F(DebugCallStackPanel, ActivatingARowJumpsToWhereItsFrameWaitsAndSelectsIt)
{
    const struct
    {
        int row;
        int line; // 1-based; 0 for no jump
        int frame;
        const char* watchedK;
    } cases[] = {
        {0, 4, 1, "1"},  // the stop
        {1, 3, 0, "2"},  // the outer call, waiting at the inner call
        {2, 6, -1, "1"}, // the main program at the outermost call; no frame: the innermost locals
        {3, 0, -1, "1"}, // past the rows: nothing to show
    };
    struct Seen
    {
        std::vector<GotoLine> jumps;
        QString status;
        int frame;
        int activations;
        QString watchedK;
    };
    std::vector<Seen> seen;
    StopAt(kRecursive, 3, [&] {
        RCompile watches;
        watches.AddWatch(QStringLiteral("k"));
        watches.Compile(QStringLiteral("Watches"), 1, QString(), driver.compile.targetDocument, &driver.compile, 0,
                        driver.compile.permissions, 4, QStringList(), 0, 0, 0, 0);
        for (const auto& c : cases) {
            jumps.clear();
            driver.window.statusMessages.clear();
            const int before = activations;
            Activate(c.row);
            watches.ExecuteWatches(&driver.compile);
            seen.push_back({jumps, LastStatus(), driver.compile.GetCallStackIndex(), activations - before,
                            watches.ReadVariableView(watches.BuildVariableViews(0, 1, 1, 0), 0, nullptr, 0)});
        }
    });
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        const auto& c = cases[i];
        const Seen& s = seen[i];
        SCOPED_TRACE(c.row);
        if (c.line == 0) {
            EXPECT_TRUE(s.jumps.empty());
            EXPECT_EQ(s.status, QString());
            EXPECT_EQ(s.activations, 0);
        } else {
            ASSERT_EQ(s.jumps.size(), 1u);
            EXPECT_EQ(s.jumps[0].line, c.line - 1);
            EXPECT_EQ(s.jumps[0].fileName, driver.compile.fileName);
            EXPECT_EQ(s.jumps[0].kind, 1) << "a script's file";
            EXPECT_EQ(s.status, QStringLiteral("Jumped to line %1. Call frame activated.").arg(c.line));
            EXPECT_EQ(s.activations, 1);
        }
        EXPECT_EQ(s.frame, c.frame);
        EXPECT_EQ(s.watchedK, QString::fromLatin1(c.watchedK));
    }
    EXPECT_EQ(driver.compile.GetVariable(0)->value->data.i, 2) << "the run went on in its own scope";
}

TEST_F(DebugCallStackPanel, WithoutAStoppedRunOneEmptyRowThatLeadsNowhere)
{
    QAbstractItemModel* model = panel->GridCallStack->model();
    EXPECT_EQ(Rows(model), QStringList{QString()});
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    Activate(0);
    EXPECT_TRUE(jumps.empty());
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(driver.window.statusMessages.isEmpty());

    // Without an active document the stopped run's rows are there but show nothing.
    StopAt(kCalled, 0, [&] {
        gEdit = nullptr;
        panel->Refresh();
        EXPECT_EQ(Rows(model), QStringList({QString(), QString()}));
        gEdit = document.get();
    });
}

namespace {

// The breakpoints panel over real documents: scripts shown as text lines, and a data file.
class DebugPanelsBreakpoints : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        scriptProfile.fID = TFormEdit::kScriptInterfaceID;
        scriptProfile.fTextMode = 1;
        panel = std::make_unique<TFormBreakpoints>(nullptr);
        QObject::connect(panel.get(), &TFormBreakpoints::onBreakpointsModified, [this] { ++modified; });
        QObject::connect(panel.get(), &TFormBreakpoints::onBreakpointToggle,
                         [this](Rint64 line, int onlyAdd) { toggles.emplace_back(line, onlyAdd); });
    }
    void TearDown() override
    {
        gEdit = nullptr;
        delete FormInput;
        panel.reset();
        for (auto& open : documents)
            open.document->SetBreakpoints(nullptr);
        GridFixture::TearDown();
    }

    // A script of ten lines, with the breakpoints (0-based) of the manager's list for its name, made active.
    TFormEdit* OpenScript(const std::vector<Rint64>& lines, bool withList = true)
    {
        QByteArray text;
        for (int i = 1; i <= 10; ++i)
            text += "int v" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
        TFormEdit* document = Open(text);
        for (RScrollAreaZyq* area : {document->ScrollArea, document->ScrollAreaTop})
            area->Editor->SetTextMode(1);
        document->SetInterfacePointer(&scriptProfile);
        document->ApplyInterface(0);
        if (withList) {
            RBreakpoints* list = manager.GetBreakpointsForFile(QStringLiteral("script%1").arg(documents.size()), 1);
            for (Rint64 line : lines)
                list->SetBreakpoint(line);
            document->SetBreakpoints(list);
        }
        gEdit = document;
        panel->Refresh();
        return document;
    }

    QStringList Rows() const { return ::Rows(panel->GridBreakpoints->model()); }
    void SetCurrentRow(int row)
    {
        panel->GridBreakpoints->setCurrentIndex(panel->GridBreakpoints->model()->index(row, 0));
    }

    RInterface scriptProfile;
    RBreakpointManager manager;
    std::unique_ptr<TFormBreakpoints> panel;
    int modified = 0;
    std::vector<std::pair<Rint64, int>> toggles;
};

// What the Add Breakpoint dialog showed, and what became of the text typed into it.
struct AddAnswer
{
    QString title, prompt, defaultText;
    QStringList errors;
    bool leftOpen = false;
};

// Types text into the input dialog once it shows and presses OK; a refused text leaves the dialog open with an
// error box, which is closed, and then the dialog is cancelled. An empty text cancels at once.
void AnswerAddBreakpoint(const QString& text, AddAnswer* answer)
{
    QTimer::singleShot(0, [text, answer] {
        auto* dialog = qobject_cast<TFormInput*>(QApplication::activeModalWidget());
        if (!dialog) {
            AnswerAddBreakpoint(text, answer);
            return;
        }
        answer->title = dialog->windowTitle();
        answer->prompt = dialog->LabelCaption->text();
        answer->defaultText = dialog->EditValue->text();
        if (text.isEmpty()) {
            dialog->GetCancelButton()->click();
            return;
        }
        dialog->EditValue->setText(text);
        {
            // The test driver keeps boxes quiet; this one is looked at.
            const bool savedSuppress = gSuppressErrors;
            gSuppressErrors = false;
            BoxCloser closer;
            dialog->GetOkButton()->click();
            for (const SeenBox& box : closer.seen)
                answer->errors << box.text;
            gSuppressErrors = savedSuppress;
        }
        answer->leftOpen = dialog->isVisible();
        if (answer->leftOpen)
            dialog->GetCancelButton()->click();
    });
}

} // namespace

TEST_F(DebugPanelsBreakpoints, ListsTheActiveDocumentsBreakpointsByLine)
{
    const QStringList none{QString()};
    EXPECT_EQ(Rows(), none) << "no document";
    EXPECT_EQ(panel->GridBreakpoints->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Line Number"));
    OpenScript({}, false);
    EXPECT_EQ(Rows(), none) << "a document that never had breakpoints";
    TFormEdit* script = OpenScript({9, 4});
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("Line 5"), QStringLiteral("Line 10")}));
    OpenScript({2});
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("Line 3")}) << "the active document's own";

    gEdit = script;
    panel->Refresh();
    for (int removed = 0; removed < 2; ++removed) {
        SetCurrentRow(0);
        panel->on_ActionRemoveBreakpoint_triggered(false);
        panel->Refresh();
    }
    EXPECT_EQ(panel->GridBreakpoints->model()->rowCount(), 0) << "a list that became empty shows no row";
    EXPECT_EQ(modified, 2);
}

TEST_F(DebugPanelsBreakpoints, AddBreakpointAsksForALineInsideTheDocument)
{
    TFormEdit* script = OpenScript({});
    const Rint64 lines = script->GetNumLines();
    ASSERT_GE(lines, 10);
    const QString range = QStringLiteral("Please enter a valid integer in the range 1 to %1.").arg(lines);
    const struct
    {
        QString typed;
        bool added;
    } cases[] = {{QStringLiteral("5"), true},
                 {QString::number(lines), true},
                 {QStringLiteral("0"), false},
                 {QString::number(lines + 1), false},
                 {QString(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        toggles.clear();
        AddAnswer answer;
        AnswerAddBreakpoint(c.typed, &answer);
        panel->on_ActionAddBreakpoint_triggered(false);
        EXPECT_EQ(answer.title, QStringLiteral("Add Breakpoint"));
        EXPECT_EQ(answer.prompt, QStringLiteral("Enter the line number of the breakpoint:"));
        EXPECT_EQ(answer.defaultText, QStringLiteral("1"));
        if (c.added) {
            // Set-only: a line that has a breakpoint keeps it.
            EXPECT_EQ(toggles, (std::vector<std::pair<Rint64, int>>{{c.typed.toLongLong() - 1, 1}}));
            EXPECT_TRUE(answer.errors.isEmpty());
        } else {
            EXPECT_TRUE(toggles.empty());
            if (!c.typed.isEmpty()) {
                EXPECT_TRUE(answer.leftOpen);
                ASSERT_EQ(answer.errors.size(), 1);
                EXPECT_TRUE(answer.errors[0].contains(range)) << answer.errors[0].toStdString();
            }
        }
    }

    gEdit = nullptr;
    panel->on_ActionAddBreakpoint_triggered(false);
    EXPECT_TRUE(toggles.empty()) << "no document: no dialog, nothing added";
}

TEST_F(DebugPanelsBreakpoints, ClearAllLeavesOtherFilesBreakpoints)
{
    TFormEdit* other = OpenScript({1, 2});
    TFormEdit* script = OpenScript({3, 7});
    panel->on_ActionClear_triggered(false);
    EXPECT_EQ(script->GetBreakpoints()->GetNumBreakpoints(), 0);
    EXPECT_EQ(other->GetBreakpoints()->GetNumBreakpoints(), 2);
    EXPECT_EQ(modified, 1);

    OpenScript({}, false);
    panel->on_ActionClear_triggered(false);
    panel->on_ActionRemoveBreakpoint_triggered(false);
    gEdit = nullptr;
    panel->on_ActionClear_triggered(false);
    panel->on_ActionRemoveBreakpoint_triggered(false);
    EXPECT_EQ(modified, 1) << "nothing to change without a list";
}

TEST_F(DebugPanelsBreakpoints, TheMenuOffersWhatTheDocumentAndRowAllow)
{
    const struct
    {
        const char* what;
        int document; // 0 none, 1 data file, 2 script without breakpoints, 3 script with two
        int row;
        bool add, remove, clear;
    } cases[] = {
        {"no document", 0, -1, false, false, false},
        {"a data file", 1, -1, false, false, false},
        {"a script without breakpoints", 2, 0, true, false, false},
        {"a script's breakpoint row", 3, 1, true, true, true},
        {"a script past its rows", 3, 2, true, false, true},
    };
    TFormEdit* data = Open(QByteArray(64, '\x01'));
    TFormEdit* bare = OpenScript({}, false);
    TFormEdit* script = OpenScript({0, 5});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFormEdit* active[] = {nullptr, data, bare, script};
        gEdit = active[c.document];
        panel->ConfigureContextMenu(0, c.row);
        EXPECT_EQ(panel->ActionAddBreakpoint->isVisible(), c.add);
        EXPECT_EQ(panel->ActionRemoveBreakpoint->isVisible(), c.remove);
        EXPECT_EQ(panel->ActionClear->isVisible(), c.clear);
    }
    QStringList entries;
    for (QAction* action : panel->GetContextMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, QStringList({"&Add Breakpoint...", "&Remove Breakpoint", "-", "&Copy", "Copy &Table", "-",
                                    "C&lear All Breakpoints", "-", "&Allow Docking"}));
}

TEST_F(DebugPanelsBreakpoints, ARowJumpsToItsLineUnlessTheLineIsGone)
{
    TFormEdit* script = OpenScript({3, 40});
    panel->on_GridBreakpoints_activated(panel->GridBreakpoints->model()->index(0, 0));
    const Rint64 atLine4 = QByteArray("int v1 = 1;\nint v2 = 2;\nint v3 = 3;\n").size();
    EXPECT_EQ(script->GetCursorPos(), atLine4);
    Rint64 line = -1;
    script->PosToLineCol(script->GetCursorPos(), &line, nullptr);
    EXPECT_EQ(line, 3);
    panel->on_GridBreakpoints_activated(panel->GridBreakpoints->model()->index(1, 0));
    EXPECT_EQ(script->GetCursorPos(), atLine4) << "line 41 of a ten-line file";
}

namespace {

// Both panels keep one column width in the same record shape; an older file has no record.
struct RecordCase
{
    const char* name;
    int noRecordUpTo;
    int defaultWidth;
    int (*read)(FILE*, int, QWidget*);
    int (*write)(FILE*, int, QWidget*);
    QWidget* (*make)();
    int* (*width)(QWidget*);
    QHeaderView* (*header)(QWidget*);
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class Panel> RecordCase Record(const char* name, QHeaderView* (*header)(QWidget*))
{
    return {
        name,
        Panel::kNoRecordUpTo,
        Panel::kDefaultColumnWidth,
        [](FILE* f, int version, QWidget* panel) { return Panel::ReadOptions(f, version, static_cast<Panel*>(panel)); },
        [](FILE* f, int version, QWidget* panel) {
            return Panel::WriteOptions(f, version, static_cast<Panel*>(panel));
        },
        []() -> QWidget* { return new Panel(nullptr); },
        [](QWidget* panel) { return &static_cast<Panel*>(panel)->fColWidth; },
        header};
}

class DebugPanelsRecord : public ::testing::TestWithParam<RecordCase>
{
protected:
    // A record written by hand: the dock status, a count and that many widths, then a marker.
    QString WriteRecord(const std::vector<int>& widths, int count)
    {
        const QString name = dir.Path(QStringLiteral("record.bin"));
        FILE* f = std::fopen(name.toLocal8Bit().constData(), "wb");
        R_WriteInt(1, f);
        R_WriteInt(count, f);
        for (int width : widths)
            R_WriteInt(width, f);
        R_WriteInt(0x7A7A, f);
        std::fclose(f);
        return name;
    }

    TestDir dir;
};

} // namespace

TEST_P(DebugPanelsRecord, TheColumnWidthRoundTripsAndDamageIsRefused)
{
    const RecordCase& c = GetParam();
    std::unique_ptr<QWidget> panel(c.make());
    std::unique_ptr<QWidget> other(c.make());
    EXPECT_EQ(*c.width(panel.get()), c.defaultWidth);

    const struct
    {
        const char* what;
        std::vector<int> widths;
        int count;
        int version;
        int result;
        int width;     // after reading
        bool atMarker; // the record was read to its end, or not at all
    } cases[] = {
        {"one width", {123}, 1, 17013, 0, 123, true},
        {"further widths are skipped", {140, 150, 160}, 3, 17013, 0, 140, true},
        {"an old file has no record", {99}, 1, c.noRecordUpTo, 0, -1, false},
        {"the first version with one", {99}, 1, c.noRecordUpTo + 1, 0, 99, true},
        {"a count beyond the bytes left", {77}, 1000000, 17013, -1, -1, false},
        {"a negative count", {77}, -1, 17013, -1, -1, false},
    };
    for (const auto& r : cases) {
        SCOPED_TRACE(r.what);
        *c.width(other.get()) = 55;
        const QString name = WriteRecord(r.widths, r.count);
        FILE* f = std::fopen(name.toLocal8Bit().constData(), "rb");
        EXPECT_EQ(c.read(f, r.version, other.get()), r.result);
        EXPECT_EQ(*c.width(other.get()), r.width == -1 ? 55 : r.width);
        if (r.atMarker) {
            int marker = 0;
            EXPECT_TRUE(R_ReadInt(&marker, f));
            EXPECT_EQ(marker, 0x7A7A);
        } else if (r.result == 0) {
            EXPECT_EQ(std::ftell(f), 0L) << "nothing read";
        }
        std::fclose(f);
    }

    // Written from the panel's header, read into a fresh panel and by a reader without one.
    c.header(panel.get())->resizeSection(0, 181);
    const QString name = dir.Path(QStringLiteral("written.bin"));
    FILE* f = std::fopen(name.toLocal8Bit().constData(), "wb");
    EXPECT_EQ(c.write(f, 17013, panel.get()), 0);
    EXPECT_EQ(c.write(f, 17013, nullptr), 0);
    R_WriteInt(0x7A7A, f);
    std::fclose(f);
    f = std::fopen(name.toLocal8Bit().constData(), "rb");
    EXPECT_EQ(c.read(f, 17013, other.get()), 0);
    EXPECT_EQ(*c.width(other.get()), 181);
    EXPECT_EQ(c.read(f, 17013, nullptr), 0);
    int marker = 0;
    EXPECT_TRUE(R_ReadInt(&marker, f));
    EXPECT_EQ(marker, 0x7A7A);
    std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(
    DebugPanels, DebugPanelsRecord,
    ::testing::Values(
        Record<TFormCallStack>("CallStack",
                               [](QWidget* panel) {
                                   return static_cast<TFormCallStack*>(panel)->GridCallStack->horizontalHeader();
                               }),
        Record<TFormBreakpoints>("Breakpoints",
                                 [](QWidget* panel) {
                                     return static_cast<TFormBreakpoints*>(panel)->GridBreakpoints->horizontalHeader();
                                 })),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });
