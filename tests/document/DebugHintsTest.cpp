// What the editors learn from a document's template results under the mouse or cursor: the tool-tip listing of the
// variables over a byte, the variable and structure ranges with the structure's member bounds, the wider selection
// of Expand Selection, and which pane's mini map outlines a structure.

#include "DocumentFixture.h"
#include "RCompile.h"
#include "RDebugHint.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RListUInt64.h"
#include "RMiniMap.h"
#include "TemplateTestDriver.h"

#include <memory>

namespace {

// Structures nested depth deep, the innermost holding one byte v, which sits at that level.
QByteArray Levels(int depth)
{
    QByteArray source = QStringLiteral("struct L%1 { uchar v; };\n").arg(depth - 1).toLatin1();
    for (int level = depth - 2; level >= 0; --level)
        source += QStringLiteral("struct L%1 { L%2 s%2; };\n").arg(level).arg(level + 1).toLatin1();
    source += "L0 s0;\n";
    return source;
}

// A structure of three members after a two-byte magic, then a byte outside it.
const QByteArray kHeader("struct REC { uchar count; uchar kind; };\n"
                         "struct HDR { uchar magic[2]; REC rec; ushort len; } header;\n"
                         "uchar tail;\n");

} // namespace

class DebugHints : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fDriver = std::make_unique<TemplateTestDriver>();
        std::copy(std::begin(TFormEdit::fDisplayFormats), std::end(TFormEdit::fDisplayFormats), fSavedFormats);
        TFormEdit::fDisplayFormats[1] = 0; // decimal values
    }
    void TearDown() override
    {
        for (auto& document : fDocuments)
            document->SetTemplate(nullptr);
        fRuns.clear();
        std::copy(std::begin(fSavedFormats), std::end(fSavedFormats), TFormEdit::fDisplayFormats);
        fDriver.reset();
        DocumentFixture::TearDown();
    }

    // A document over the bytes whose template results are those of the source.
    TFormEdit* WithResults(const QByteArray& bytes, const QByteArray& source)
    {
        TFormEdit* document = OpenDocument(bytes);
        auto run = std::make_unique<RCompile>();
        run->cached = 1; // the test owns it, not the document
        run->connect = &fDriver->bridge;
        const QString path = fDriver->AddFile(QStringLiteral("hints.bt"), source);
        {
            ScopedDocumentList list({document});
            EXPECT_EQ(run->Compile(path, 0, path, document, nullptr, 0, 0, 0, QStringList(), 0, 0, 0, 0), 0)
                << fDriver->receiver.PlainOutput().toStdString();
            EXPECT_EQ(run->Start(), 0) << fDriver->receiver.PlainOutput().toStdString();
        }
        run->BuildAllVariableViews(1, 0, 0, 0);
        run->ClearOpenNodes();
        document->SetTemplate(run.get());
        fRuns.push_back(std::move(run));
        return document;
    }

    static QString Hint(TFormEdit* document, Rint64 position)
    {
        QString hint;
        document->EditorTemplateHint(position, 0, hint);
        return hint;
    }

    std::unique_ptr<TemplateTestDriver> fDriver;
    std::vector<std::unique_ptr<RCompile>> fRuns;
    int fSavedFormats[7] = {};
};

// ---- Tool-tip hint ----

struct HintCase
{
    const char* what;
    QByteArray source;
    QByteArray bytes;
    Rint64 position;
    QString hint;
};

class DebugHintsTemplateHint : public DebugHints, public ::testing::WithParamInterface<HintCase>
{
};

TEST_P(DebugHintsTemplateHint, ListsTheVariablesOverTheByte)
{
    const HintCase& c = GetParam();
    TFormEdit* document = WithResults(c.bytes, c.source);
    EXPECT_EQ(Hint(document, c.position).toStdString(), c.hint.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    , DebugHintsTemplateHint,
    ::testing::Values(
        HintCase{"NestedStructuresIndentByLevel", "struct REC { uchar count; };\nstruct HEADER { REC rec; } header;\n",
                 QByteArray("\x0C", 1), 0, QStringLiteral("header\n   rec\n      count = 12")},
        HintCase{"AMemberAtLevelSevenListsLevelsThreeToSevenAfterDots", Levels(7), QByteArray("\x05", 1), 0,
                 QStringLiteral("...\n   s3\n      s4\n         s5\n            s6\n               v = 5")},
        HintCase{"FourLevelsAreAllListed", Levels(4), QByteArray("\x05", 1), 0,
                 QStringLiteral("s0\n   s1\n      s2\n         s3\n            v = 5")},
        HintCase{"ATopLevelByteIsOneLine", kHeader, QByteArray("\x01\x02\x03\x04\x05\x06\x07", 7), 6,
                 QStringLiteral("tail = 7")},
        HintCase{"AByteNoVariableCoversGivesNoHint", kHeader, QByteArray(12, '\x01'), 9, QString()},
        HintCase{"AStructureOnlyByteListsItWithoutAValue", "struct S { uchar a; FSkip(2); uchar b; } s;\n",
                 QByteArray("\x01\x02\x03\x04", 4), 1, QStringLiteral("s")}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.what); });

TEST_F(DebugHints, WithoutTemplateResultsThereIsNoHint)
{
    TFormEdit* document = OpenDocument(QByteArray(8, '\x01'));
    EXPECT_EQ(Hint(document, 0), QString());
}

// ---- Variable and structure ranges ----

struct RangeCase
{
    const char* what;
    QByteArray source;
    Rint64 position;
    int wantVariable;
    int wantStructure;
    Rint64 variable[2];
    Rint64 structure[2];
    std::vector<Ruint64> bounds;
};

class DebugHintsHighlight : public DebugHints, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(DebugHintsHighlight, GivesTheRangesAndMemberBounds)
{
    const RangeCase& c = GetParam();
    TFormEdit* document = WithResults(QByteArray(16, '\x01'), c.source);
    Rint64 start = 99, end = 99, structStart = 99, structEnd = 99;
    RListUInt64 bounds;
    bounds.Add(777); // left over from an earlier outline
    document->EditorGetHighlightVariable(c.position, c.wantVariable, start, end, c.wantStructure, structStart,
                                         structEnd, &bounds);
    EXPECT_EQ(start, c.variable[0]);
    EXPECT_EQ(end, c.variable[1]);
    EXPECT_EQ(structStart, c.structure[0]);
    EXPECT_EQ(structEnd, c.structure[1]);
    if (c.structure[0] >= 0) {
        std::vector<Ruint64> got;
        for (int i = 0; i < bounds.GetCount(); ++i)
            got.push_back(bounds.Get(i));
        EXPECT_EQ(got, c.bounds);
    }
}

const QByteArray kAdjacent("struct S { uchar a; uchar b; ushort c; } s;\n");

INSTANTIATE_TEST_SUITE_P(
    , DebugHintsHighlight,
    ::testing::Values(RangeCase{"AMemberGivesItselfAndItsStructure", kAdjacent, 1, 1, 1, {1, 2}, {0, 4}, {0, 1, 2, 4}},
                      RangeCase{"OnlyWhatIsAskedForIsGiven", kAdjacent, 2, 0, 1, {-1, -1}, {0, 4}, {0, 1, 2, 4}},
                      RangeCase{"NoStructureAskedLeavesItUnset", kAdjacent, 2, 1, 0, {2, 4}, {-1, -1}, {}},
                      RangeCase{"ACursorOnTheStructureItselfGivesNoVariableRange",
                                "struct S { uchar a; FSkip(2); uchar b; } s;\n",
                                1,
                                1,
                                1,
                                {-1, -1},
                                {0, 4},
                                {0, 1, 3, 4}},
                      RangeCase{"AMemberInsideAnEarlierOneAddsNoBound",
                                "struct S { ushort a; FSeek(0); uchar b; FSeek(2); uchar c; } s;\n",
                                2,
                                1,
                                1,
                                {2, 3},
                                {0, 3},
                                {0, 2, 3}},
                      RangeCase{"AnArrayElementsMembersAreBoundedWhereTheElementLies",
                                "struct P { uchar x; uchar y; } p[3];\n",
                                3,
                                1,
                                1,
                                {3, 4},
                                {2, 4},
                                {2, 3, 4}},
                      RangeCase{
                          "ATopLevelVariableHasNoStructure", "uchar a; uchar b;\n", 1, 1, 1, {1, 2}, {-1, -1}, {}},
                      RangeCase{"ABytePastTheResultsGivesNothing", kAdjacent, 9, 1, 1, {-1, -1}, {-1, -1}, {}}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.what); });

// ---- Expand selection ----

struct ExpandCase
{
    const char* what;
    Rint64 start;
    Rint64 size;
    bool expanded;
    Rint64 newStart;
    Rint64 newSize;
};

class DebugHintsExpand : public DebugHints, public ::testing::WithParamInterface<ExpandCase>
{
};

TEST_P(DebugHintsExpand, SelectsTheInnermostVariableThatHoldsTheSelection)
{
    const ExpandCase& c = GetParam();
    TFormEdit* document = WithResults(QByteArray(12, '\x01'), kHeader);
    Rint64 newStart = -7, newSize = -7;
    EXPECT_EQ(document->ExpandSelectionByTemplate(c.start, c.size, &newStart, &newSize), c.expanded);
    if (c.expanded) {
        EXPECT_EQ(newStart, c.newStart);
        EXPECT_EQ(newSize, c.newSize);
    }
}

// header: magic[2] at 0, rec (count, kind) at 2, len at 4; tail at 6.
INSTANTIATE_TEST_SUITE_P(, DebugHintsExpand,
                         ::testing::Values(ExpandCase{"AWholeMemberGrowsToItsStructure", 2, 1, true, 2, 2},
                                           ExpandCase{"AWholeInnerStructureGrowsToTheOuter", 2, 2, true, 0, 6},
                                           ExpandCase{"PartOfAMemberGrowsToTheMember", 4, 1, true, 4, 2},
                                           ExpandCase{"AWholeArrayElementGrowsToTheArray", 1, 1, true, 0, 2},
                                           ExpandCase{"AWholeTopLevelVariableHasNothingAround", 0, 6, false, 0, 0},
                                           ExpandCase{"ASelectionPastTheVariableEndIsNotHeld", 4, 3, false, 0, 0},
                                           ExpandCase{"ABytePastTheResultsHasNothing", 9, 1, false, 0, 0}),
                         [](const ::testing::TestParamInfo<ExpandCase>& info) { return std::string(info.param.what); });

// ---- Mini map outline ----

TEST_F(DebugHints, EachPaneOutlinesTheStructureInItsOwnMiniMap)
{
    TFormEdit* document = WithResults(QByteArray(12, '\x01'), kHeader);
    const std::pair<Rint64, Rint64> none = document->ScrollArea->MiniMap->GetHighlightStructRange();
    emit document->ScrollAreaTop->Editor->OnHighlightStructChanged(0, 6);
    EXPECT_EQ(document->ScrollAreaTop->MiniMap->GetHighlightStructRange(), (std::pair<Rint64, Rint64>{0, 6}));
    EXPECT_EQ(document->ScrollArea->MiniMap->GetHighlightStructRange(), none);
    emit document->ScrollArea->Editor->OnHighlightStructChanged(2, 4);
    EXPECT_EQ(document->ScrollArea->MiniMap->GetHighlightStructRange(), (std::pair<Rint64, Rint64>{2, 4}));
    EXPECT_EQ(document->ScrollAreaTop->MiniMap->GetHighlightStructRange(), (std::pair<Rint64, Rint64>{0, 6}));
    // Another sender outlines nothing.
    REditZyq stranger;
    QObject::connect(&stranger, &REditZyq::OnHighlightStructChanged, document, &TFormEdit::On_HighlightStructChanged);
    emit stranger.OnHighlightStructChanged(8, 9);
    EXPECT_EQ(document->ScrollArea->MiniMap->GetHighlightStructRange(), (std::pair<Rint64, Rint64>{2, 4}));
    EXPECT_EQ(document->ScrollAreaTop->MiniMap->GetHighlightStructRange(), (std::pair<Rint64, Rint64>{0, 6}));
}

// ---- Debug hint: what the mouse rests over in a source, evaluated against the stopped run ----

class DebugHintsDebug : public DebugHints
{
protected:
    void SetUp() override
    {
        DebugHints::SetUp();
        fProfile = std::make_unique<RInterface>();
        fProfile->fTextMode = 1;
        fProfile->fCharSetID = 1; // ASCII
        fProfile->fID = 1;
        fProfile->fUseDefaultFont = 0;
        fProfile->fFont = TestFont();
    }
    void TearDown() override
    {
        DebugHints::TearDown();
        fProfile.reset();
    }

    // A source shown as text.
    TFormEdit* TextSource(const QByteArray& text)
    {
        TFormEdit* document = OpenDocument(text, 1);
        document->SetInterface(fProfile.get(), 1);
        document->ApplyInterface(0);
        EXPECT_TRUE(document->HasTextInterface());
        return document;
    }

    // The run the hints read: a template over two bytes that left x and hdr behind.
    RCompile* Run()
    {
        WithResults(QByteArray("\x03\x04", 2), "struct H { uchar x; uchar y; } hdr;\nlocal int x = 5;\n");
        return fRuns.back().get();
    }

    std::unique_ptr<RInterface> fProfile;
    RDebugHint fHint;
};

// The source the mouse rests over; positions below count from its first byte.
const QByteArray kHintSource("x = Twice(x);\n"    // 0..13
                             "hdr.x = 12;\n"      // 14..25
                             "n = sizeof(hdr);\n" // 26..42
                             "  spaced  \n");     // 43..53

struct ExpressionCase
{
    const char* what;
    Rint64 position;
    Rint64 selStart;
    Rint64 selSize;
    bool found;
    const char* expression;
    bool fromSelection;
};

class DebugHintsExpression : public DebugHintsDebug, public ::testing::WithParamInterface<ExpressionCase>
{
};

TEST_P(DebugHintsExpression, TakesTheSelectionOrTheIdentifierUnderTheMouse)
{
    const ExpressionCase& c = GetParam();
    TFormEdit* source = TextSource(kHintSource);
    QString expression = QStringLiteral("unset");
    bool fromSelection = !c.fromSelection;
    EXPECT_EQ(source->FindDebugHintExpression(c.position, c.selStart, c.selSize, &expression, &fromSelection), c.found);
    if (c.found) {
        EXPECT_EQ(expression.toStdString(), c.expression);
        EXPECT_EQ(fromSelection, c.fromSelection);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , DebugHintsExpression,
    ::testing::Values(ExpressionCase{"AnIdentifierAtTheLineStart", 0, 0, 0, true, "x", false},
                      ExpressionCase{"TheMiddleOfAFunctionName", 6, 0, 0, true, "Twice", false},
                      ExpressionCase{"AMemberTakesItsPath", 18, 0, 0, true, "hdr.x", false},
                      ExpressionCase{"TheStructureBeforeTheDotIsItself", 15, 0, 0, true, "hdr", false},
                      ExpressionCase{"ANumberIsNoIdentifier", 23, 0, 0, false, "", false},
                      ExpressionCase{"AnOperatorIsNothing", 2, 0, 0, false, "", false},
                      ExpressionCase{"ThePositionInsideTheSelection", 33, 30, 11, true, "sizeof(hdr)", true},
                      ExpressionCase{"AtTheSelectionsFirstByte", 30, 30, 11, true, "sizeof(hdr)", true},
                      ExpressionCase{"JustPastTheSelectionIsNothing", 41, 30, 11, false, "", true},
                      ExpressionCase{"BeforeTheSelectionIsNothing", 0, 30, 11, false, "", true},
                      ExpressionCase{"ASelectionIsTrimmedOfBlanks", 46, 43, 10, true, "spaced", true},
                      ExpressionCase{"ABlankSelectionIsNothing", 43, 43, 2, false, "", true},
                      ExpressionCase{"PastTheEndOfTheFileIsNothing", 54, 0, 0, false, "", false}),
    [](const ::testing::TestParamInfo<ExpressionCase>& info) { return std::string(info.param.what); });

TEST_F(DebugHintsDebug, ALongSelectionIsCutAndAZeroByteEndsIt)
{
    QByteArray text(2000, 'a');
    text[600] = '\0';
    TFormEdit* source = TextSource(text);
    QString expression;
    bool fromSelection = false;
    ASSERT_TRUE(source->FindDebugHintExpression(10, 0, 2000, &expression, &fromSelection));
    EXPECT_EQ(expression.size(), RDebugHint::kMaxSelection);
    ASSERT_TRUE(source->FindDebugHintExpression(550, 500, 1500, &expression, &fromSelection));
    EXPECT_EQ(expression, QString(100, QLatin1Char('a')));
}

TEST_F(DebugHintsDebug, AHugeLineIsReadOnlyAroundTheMouse)
{
    QByteArray text(1 << 20, 'b');
    text.replace(599999, 5, " hdr.");
    TFormEdit* source = TextSource(text);
    QString expression;
    bool fromSelection = true;
    ASSERT_TRUE(source->FindDebugHintExpression(600004, 0, 0, &expression, &fromSelection));
    EXPECT_TRUE(expression.startsWith(QStringLiteral("hdr.b")));
    EXPECT_LE(expression.size(), 8192);
}

struct EvaluateCase
{
    const char* what;
    Rint64 position;
    Rint64 selStart;
    Rint64 selSize;
    const char* hint; // null: any text
};

class DebugHintsEvaluate : public DebugHintsDebug, public ::testing::WithParamInterface<EvaluateCase>
{
};

TEST_P(DebugHintsEvaluate, ShowsTheValueWithoutChangingTheRun)
{
    const EvaluateCase& c = GetParam();
    RCompile* run = Run();
    TFormEdit* source = TextSource(kHintSource + "x = 0;\n"); // the assignment is at 54..59
    const QString hint = source->GetDebugHint(&fHint, run, c.position, c.selStart, c.selSize);
    if (c.hint)
        EXPECT_EQ(hint.toStdString(), c.hint);
    else
        EXPECT_FALSE(hint.isEmpty());
    // No hint ever assigns: x is still 5.
    EXPECT_EQ(source->GetDebugHint(&fHint, run, 0, 0, 0).toStdString(), "int x = 5");
}

INSTANTIATE_TEST_SUITE_P(, DebugHintsEvaluate,
                         ::testing::Values(EvaluateCase{"AVariable", 0, 0, 0, "int x = 5"},
                                           EvaluateCase{"AMember", 18, 0, 0, "uchar hdr.x = 3"},
                                           EvaluateCase{"AFunctionNameThatIsNoVariable", 6, 0, 0, ""},
                                           EvaluateCase{"ANumber", 23, 0, 0, ""},
                                           EvaluateCase{"TheSizeOfASelectedStructure", 33, 30, 11, nullptr},
                                           EvaluateCase{"ASelectedAssignment", 55, 54, 5, ""},
                                           EvaluateCase{"ASelectionCallingAnotherFunction", 6, 4, 8, ""}),
                         [](const ::testing::TestParamInfo<EvaluateCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(DebugHintsDebug, NoRunOrAHexViewGivesNoHint)
{
    RCompile* run = Run();
    TFormEdit* source = TextSource(kHintSource);
    EXPECT_EQ(source->GetDebugHint(&fHint, nullptr, 0, 0, 0), QString());
    TFormEdit* hex = OpenDocument(kHintSource);
    ASSERT_FALSE(hex->HasTextInterface());
    EXPECT_EQ(hex->GetDebugHint(&fHint, run, 0, 0, 0), QString());
    EXPECT_EQ(source->GetDebugHint(nullptr, run, 0, 0, 0), QString());
}
