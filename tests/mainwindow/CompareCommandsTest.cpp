#include "ExecuteFixture.h"
#include "FormCompare.h"
#include "FormOutputCompare.h"
#include "RCompare.h"
#include "RResultRelays.h"
#include "RSettingsStream.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTheme.h"
#include "RUndoStack.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <ostream>

// The Compare dialog, the Compare panel and the Tools menu's compare commands over documents of the main window.

namespace {

// Bytes that never repeat within 64 KiB, so that a synchronizing comparison finds one alignment only.
QByteArray Pattern(int size, int seed = 0)
{
    QByteArray bytes(size, 0);
    quint32 x = 2463534242u + quint32(seed) * 7919u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x >> 24);
    }
    return bytes;
}

// b = a with 3 bytes changed at 100 and 5 bytes inserted at 2000.
QByteArray Edited(const QByteArray& a)
{
    QByteArray b = a;
    for (int i = 100; i < 103; ++i)
        b[i] = char(~b[i]);
    b.insert(2000, QByteArray("\x01\x02\x03\x04\x05", 5));
    return b;
}

QByteArray Bytes(TFormEdit* document)
{
    RFile* file = document->GetFile();
    QByteArray bytes(int(file->GetSize()), 0);
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

class CompareFixture : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        Reset();
    }
    void TearDown() override
    {
        delete FormCompare;
        Reset();
        ExecuteFixture::TearDown();
    }
    static void Reset()
    {
        TFormCompare::fFileA.clear();
        TFormCompare::fFileB.clear();
        TFormCompare::fMatchCase = 1;
        TFormCompare::fCompareType = TFormCompare::kBinary;
        TFormCompare::fMatchLength = QStringLiteral("8");
        TFormCompare::fLookahead = QStringLiteral("10000");
        TFormCompare::fQuickMatch = QStringLiteral("512");
        TFormCompare::fMaxOutputRows = QStringLiteral("1000000");
        TFormCompare::fTile = TFormCompare::kTileHorizontally;
        TFormCompare::fSynchronize = 0;
        TFormCompare::fSynchronizeTemplate = 0;
        TFormCompare::fSynchronizeNotices = 0;
        TFormCompare::fLimitA = TFormCompare::fLimitB = 0;
        for (QString* text :
             {&TFormCompare::fStartA, &TFormCompare::fSizeA, &TFormCompare::fStartB, &TFormCompare::fSizeB})
            text->clear();
    }

    TFormCompare* Dialog()
    {
        fWindow->AllocateCompareDialog();
        return FormCompare;
    }
    // Opens a.bin and b.bin (b active) and compares them synchronizing, b as A.
    void OpenPair()
    {
        fBytesA = Pattern(4096);
        fBytesB = Edited(fBytesA);
        fA = Open("a.bin", fBytesA);
        fB = Open("b.bin", fBytesB);
    }
    RCompare* Run(TFormEdit* a, TFormEdit* b, int type = 1, Rint64 startA = 0, Rint64 sizeA = -1, Rint64 startB = 0,
                  Rint64 sizeB = -1, Rint64 maxRows = 0, Rint64 lookahead = 10000, Rint64 minimum = 8)
    {
        Dialog()->PerformComparison(type, a->GetFile()->GetName(), b->GetFile()->GetName(), startA, sizeA, startB,
                                    sizeB, lookahead, minimum, 512, 1, 0, 0, maxRows);
        return Compare();
    }
    static RCompare* Compare() { return TFormOutputCompare::ActiveCompare(); }
    QString Path(const char* name) const { return fDir.Path(QLatin1String(name)); }
    // The row showing the first record of that kind, -1 for none.
    static int RowOfKind(int kind)
    {
        for (int row = 0; row < FormOutputCompare->GetRowCount(); ++row)
            if (FormOutputCompare->GetRowKind(row) == kind)
                return row;
        return -1;
    }
    static void SetRow(int row)
    {
        QTableView* grid = FormOutputCompare->GridCompare;
        grid->setCurrentIndex(grid->model()->index(row, 0));
    }
    static int CurrentRow() { return FormOutputCompare->GridCompare->currentIndex().row(); }

    QByteArray fBytesA;
    QByteArray fBytesB;
    TFormEdit* fA = nullptr;
    TFormEdit* fB = nullptr;
};

} // namespace

using CompareDialog = CompareFixture;
using ComparePanel = CompareFixture;
using CompareCommands = CompareFixture;

// ---- The dialog ----

struct ProposalCase
{
    const char* name;
    friend void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }
    // Opens what the case needs and returns the expected A and B.
    std::function<QStringList(CompareFixture&)> setUp;
};

class CompareDialogProposal : public CompareFixture, public ::testing::WithParamInterface<ProposalCase>
{
public:
    // The fixture's helpers, for the cases.
    using CompareFixture::Open;
    using CompareFixture::OpenPair;
    using CompareFixture::Path;
    using CompareFixture::Run;
    TFormEdit* A() const { return fA; }
    TFormEdit* B() const { return fB; }
};

TEST_P(CompareDialogProposal, ProposesFilesAAndB)
{
    const QStringList expected = GetParam().setUp(*this);
    TFormCompare* dialog = Dialog();
    dialog->Setup(QString(), QString(), -1, -1);
    EXPECT_EQ(QStringList({dialog->ComboFileA->currentText(), dialog->ComboFileB->currentText()}), expected);
}

INSTANTIATE_TEST_SUITE_P(
    , CompareDialogProposal,
    ::testing::Values(ProposalCase{"TwoDocumentsTheSecondActive",
                                   [](CompareFixture& f) {
                                       auto& c = static_cast<CompareDialogProposal&>(f);
                                       c.OpenPair();
                                       return QStringList{c.Path("b.bin"), c.Path("a.bin")};
                                   }},
                      ProposalCase{"TheActiveDocumentInItsLastComparison",
                                   [](CompareFixture& f) {
                                       auto& c = static_cast<CompareDialogProposal&>(f);
                                       c.OpenPair();
                                       c.Open("c.bin", Pattern(64, 3));
                                       c.Run(c.A(), c.B());
                                       return QStringList{c.Path("a.bin"), c.Path("b.bin")};
                                   }},
                      ProposalCase{"OtherwiseTheActiveDocumentAndTheStoredB",
                                   [](CompareFixture& f) {
                                       auto& c = static_cast<CompareDialogProposal&>(f);
                                       c.OpenPair();
                                       c.Open("c.bin", Pattern(64, 3));
                                       TFormCompare::fFileA = QStringLiteral("/stored/a");
                                       TFormCompare::fFileB = QStringLiteral("/stored/b");
                                       return QStringList{c.Path("c.bin"), QStringLiteral("/stored/b")};
                                   }},
                      ProposalCase{"WithoutADocumentTheStoredNames",
                                   [](CompareFixture&) {
                                       TFormCompare::fFileA = QStringLiteral("/stored/a");
                                       TFormCompare::fFileB = QStringLiteral("/stored/b");
                                       return QStringList{QStringLiteral("/stored/a"), QStringLiteral("/stored/b")};
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompareDialog, CombosListOpenDocumentsThenRecentFilesThatAreNotOpen)
{
    TFormEdit* lower = Open("a.bin", Pattern(64, 1));
    Open("b.bin", Pattern(64, 2));
    Open("B.bin", Pattern(64, 3));
    fWindow->CreateEditWindow(lower->GetFile(), true);
    gConfig->fRecentFiles.Add(QStringLiteral("/elsewhere/recent.bin"));
    TFormCompare* dialog = Dialog();
    dialog->Setup(QString(), QString(), -1, -1);
    QStringList entries;
    for (int i = 0; i < dialog->ComboFileA->count(); ++i)
        entries << dialog->ComboFileA->itemText(i);
    const qsizetype separator = entries.indexOf(QStringLiteral("--------"));
    ASSERT_GE(separator, 0);
    // Sorted case-sensitively: upper case first.
    EXPECT_EQ(entries.mid(0, separator),
              QStringList({Path("B.bin"), Path("a.bin") + ":1", Path("a.bin") + ":2", Path("b.bin")}));
    const QStringList recent = entries.mid(separator + 1);
    EXPECT_TRUE(recent.contains(QStringLiteral("/elsewhere/recent.bin")));
    EXPECT_FALSE(recent.contains(Path("b.bin")));
    EXPECT_FALSE(recent.contains(Path("a.bin")));
}

TEST_F(CompareDialog, ASecondWindowEntryComparesAgainstThatWindow)
{
    TFormEdit* first = Open("a.bin", Pattern(256, 1));
    TFormEdit* second = fWindow->CreateEditWindow(first->GetFile(), true);
    QString name = Path("a.bin") + ":2";
    EXPECT_EQ(Dialog()->LocateFile(name, false, false), second);
    EXPECT_EQ(name, Path("a.bin"));
    QString firstName = Path("a.bin") + ":1";
    EXPECT_EQ(Dialog()->LocateFile(firstName, false, false), first);
    Dialog()->PerformComparison(2, Path("a.bin") + ":1", Path("a.bin") + ":2", 0, -1, 0, -1, 10000, 8, 512, 1, 0, 0, 0);
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Compare()->GetDocument(0), first);
    EXPECT_EQ(Compare()->GetDocument(1), second);
    ASSERT_EQ(Compare()->GetNumRecords(), 1);
    EXPECT_EQ(Compare()->GetRecord(0)->kind, RCompareRecord::kMatch);
}

TEST_F(CompareDialog, RepositoryNamesAreNeitherOfferedNorLocated)
{
    EXPECT_EQ(TFormCompare::GetRepositoryFilename(0), QString());
    QString name = QStringLiteral("Repository: x.bt (v2)");
    EXPECT_EQ(Dialog()->LocateFile(name, true, false), nullptr);
}

struct ValidationCase
{
    const char* message; // empty: accepted
    friend void PrintTo(const ValidationCase& c, std::ostream* os) { *os << (*c.message ? c.message : "accepted"); }
    std::function<void(TFormCompare*)> fill;
    std::function<QWidget*(TFormCompare*)> field;
};

class CompareDialogValidation : public CompareFixture, public ::testing::WithParamInterface<ValidationCase>
{
};

TEST_P(CompareDialogValidation, StopsAtTheFirstFieldAtFaultAndFocusesIt)
{
    const ValidationCase& c = GetParam();
    OpenPair();
    TFormCompare* dialog = Dialog();
    dialog->Setup(QString(), QString(), -1, -1);
    dialog->EditMaxOutputRows->setText(QStringLiteral("1000"));
    c.fill(dialog);
    CloseBoxes();
    const int result = dialog->ValidateInput();
    if (!*c.message) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(BoxTexts().isEmpty());
        return;
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: ") + QString::fromLatin1(c.message)});
    EXPECT_EQ(dialog->focusWidget(), c.field(dialog));
}

namespace {

void SetText(QLineEdit* edit, const char* text)
{
    edit->setText(QString::fromLatin1(text));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    , CompareDialogValidation,
    ::testing::Values(
        ValidationCase{"Please enter file A.", [](TFormCompare* d) { d->ComboFileA->setEditText(QString()); },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->ComboFileA); }},
        ValidationCase{"File A does not exist.",
                       [](TFormCompare* d) { d->ComboFileA->setEditText(QStringLiteral("/no/such/file")); },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->ComboFileA); }},
        ValidationCase{"Please enter file B.", [](TFormCompare* d) { d->ComboFileB->setEditText(QString()); },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->ComboFileB); }},
        ValidationCase{"File B does not exist.",
                       [](TFormCompare* d) { d->ComboFileB->setEditText(QStringLiteral("/no/such/file")); },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->ComboFileB); }},
        ValidationCase{"Invalid Min Match Length value.", [](TFormCompare* d) { SetText(d->EditMatchLength, "0"); },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->EditMatchLength); }},
        ValidationCase{"Invalid Max Look-a-head value.", [](TFormCompare* d) { SetText(d->EditLookahead, "ten"); },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->EditLookahead); }},
        ValidationCase{"Invalid Quick Match value.", [](TFormCompare* d) { SetText(d->EditQuickMatch, "0"); },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->EditQuickMatch); }},
        ValidationCase{"Invalid Max Output Rows value.", [](TFormCompare* d) { SetText(d->EditMaxOutputRows, ""); },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->EditMaxOutputRows); }},
        ValidationCase{"Invalid limit start for file A.",
                       [](TFormCompare* d) {
                           d->CheckLimitA->setChecked(true);
                           SetText(d->EditStartA, "x");
                       },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->EditStartA); }},
        ValidationCase{"Invalid limit size for file A.",
                       [](TFormCompare* d) {
                           d->CheckLimitA->setChecked(true);
                           SetText(d->EditStartA, "0");
                           SetText(d->EditSizeA, "0");
                       },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->EditSizeA); }},
        ValidationCase{"Invalid limit start for file B.",
                       [](TFormCompare* d) {
                           d->CheckLimitB->setChecked(true);
                           SetText(d->EditStartB, "");
                       },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->EditStartB); }},
        ValidationCase{"Invalid limit size for file B.",
                       [](TFormCompare* d) {
                           d->CheckLimitB->setChecked(true);
                           SetText(d->EditStartB, "10h");
                           SetText(d->EditSizeB, "-4");
                       },
                       [](TFormCompare* d) { return static_cast<QWidget*>(d->EditSizeB); }},
        // A look-ahead of 0 and an empty limit size (to the end) pass.
        ValidationCase{"",
                       [](TFormCompare* d) {
                           SetText(d->EditLookahead, "0");
                           d->CheckLimitA->setChecked(true);
                           SetText(d->EditStartA, "16");
                           SetText(d->EditSizeA, "");
                       },
                       {}}));

TEST_F(CompareDialog, AcceptedFieldsAreStoredAndAnEmptyLimitSizeComparesToTheEnd)
{
    OpenPair();
    TFormCompare* dialog = Dialog();
    dialog->Setup(QString(), QString(), -1, -1);
    dialog->RadioByteByByte->setChecked(true);
    dialog->CheckLimitA->setChecked(true);
    dialog->EditStartA->setText(QStringLiteral("10h"));
    dialog->EditSizeA->clear();
    dialog->RadioNoTile->setChecked(true);
    ASSERT_EQ(dialog->ValidateInput(), 0);
    EXPECT_EQ(TFormCompare::fCompareType, TFormCompare::kByteByByte);
    EXPECT_EQ(TFormCompare::fTile, TFormCompare::kNoTile);
    EXPECT_EQ(TFormCompare::fFileA, Path("b.bin"));
    dialog->PerformComparison();
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Compare()->GetType(), RCompare::kSimple);
    EXPECT_EQ(Compare()->GetCompareStart(0), 16);
    EXPECT_EQ(Compare()->GetCompareSize(0), fBytesB.size() - 16);
    EXPECT_EQ(Compare()->GetCompareSize(1), fBytesA.size());
}

TEST_F(CompareDialog, LimitsBeyondTheEndAreReportedPerFile)
{
    OpenPair();
    CloseBoxes();
    Run(fB, fA, 1, 5000, -1);
    Run(fB, fA, 1, 0, -1, 4000, 200);
    EXPECT_EQ(BoxTexts(),
              QStringList({QStringLiteral("Error: Comparison limits for file A were beyond the end of the file."),
                           QStringLiteral("Error: Comparison limits for file B were beyond the end of the file.")}));
    EXPECT_EQ(fB->GetCompare(), nullptr);
}

TEST_F(CompareDialog, TooManyDifferencesKeepsTheRowsFound)
{
    fBytesA = Pattern(512, 1);
    fBytesB = fBytesA;
    // Every other byte differs: a record per byte.
    for (int i = 0; i < fBytesB.size(); i += 2)
        fBytesB[i] = char(~fBytesB[i]);
    fA = Open("a.bin", fBytesA);
    fB = Open("b.bin", fBytesB);
    CloseBoxes();
    RCompare* compare = Run(fA, fB, 2, 0, -1, 0, -1, 3, 10000, 1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: Too many differences found. Increase maximum output rows "
                                                     "or use simple comparison.")});
    ASSERT_TRUE(compare);
    EXPECT_EQ(compare->GetNumRecords(), 3);
    EXPECT_EQ(FormOutputCompare->GetRowCount(), 3);
}

TEST_F(CompareDialog, AnExhaustedLookaheadIsAStatusWarning)
{
    fA = Open("a.bin", Pattern(4096, 1));
    fB = Open("b.bin", Pattern(4096, 2));
    CloseBoxes();
    RCompare* compare = Run(fA, fB, 1, 0, -1, 0, -1, 0, 16, 8);
    ASSERT_TRUE(compare);
    EXPECT_TRUE(compare->GetLookaheadReached());
    EXPECT_EQ(Status(), QStringLiteral("Max look-a-head reached. Too many differences between files."));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CompareDialog, TwoRangesOfOneFileCompareAgainstASecondWindow)
{
    const QByteArray half = Pattern(256, 4);
    fA = Open("a.bin", half + half);
    RCompare* compare = Run(fA, fA, 1, 0, 256, 256, 256);
    ASSERT_TRUE(compare);
    EXPECT_EQ(ViewCount(fA), 2);
    EXPECT_EQ(compare->GetDocument(0), fA);
    ASSERT_NE(compare->GetDocument(1), nullptr);
    EXPECT_NE(compare->GetDocument(1), fA);
    EXPECT_EQ(compare->GetDocument(1)->GetFile(), fA->GetFile());
    ASSERT_EQ(compare->GetNumRecords(), 1);
    EXPECT_EQ(compare->GetRecord(0)->kind, RCompareRecord::kMatch);
    EXPECT_EQ(fWindow->fTabWidgetStack->GetNumTabWidgets(), 2);
}

struct TileCase
{
    int tile;
    int groups;
    bool horizontal;
    friend void PrintTo(const TileCase& c, std::ostream* os) { *os << "tile " << c.tile; }
};

class CompareDialogTiling : public CompareFixture, public ::testing::WithParamInterface<TileCase>
{
};

TEST_P(CompareDialogTiling, ArrangesTheTwoDocuments)
{
    const TileCase& c = GetParam();
    OpenPair();
    TFormCompare::fTile = c.tile;
    RTabWidgetStack* stack = fWindow->fTabWidgetStack;
    stack->SetTabsHorizontal(c.horizontal ? 0 : 1);
    Run(fB, fA);
    ASSERT_EQ(stack->GetNumTabWidgets(), c.groups);
    if (c.groups == 2) {
        EXPECT_EQ(stack->IsTabsHorizontal(), c.horizontal);
        EXPECT_EQ(fB->GetTabWidget(), stack->GetTabWidget(0));
        EXPECT_EQ(fA->GetTabWidget(), stack->GetTabWidget(1));
        EXPECT_EQ(gEdit, fB);
    } else {
        EXPECT_EQ(fA->GetTabWidget(), fB->GetTabWidget());
    }
}

INSTANTIATE_TEST_SUITE_P(, CompareDialogTiling,
                         ::testing::Values(TileCase{TFormCompare::kTileHorizontally, 2, true},
                                           TileCase{TFormCompare::kTileVertically, 2, false},
                                           TileCase{TFormCompare::kNoTile, 1, false}));

TEST_F(CompareDialog, TheScrollingNoticeShowsOnTheFirstTwoComparisonsOnly)
{
    OpenPair();
    CloseBoxes();
    for (int i = 0; i < 3; ++i)
        Dialog()->PerformComparison(1, Path("b.bin"), Path("a.bin"), 0, -1, 0, -1, 10000, 8, 512, 1, 1, 1, 0);
    const QString notice =
        QStringLiteral("To disable synchronized scrolling, click the 'Window > Synchronize Scrolling' menu option.");
    EXPECT_EQ(BoxTexts(), QStringList({notice, notice}));
    EXPECT_EQ(TFormCompare::fSynchronizeNotices, 2);
    EXPECT_EQ(fWindow->fSynchronize, 1);
    EXPECT_EQ(fWindow->fSynchronizeTemplate, 1);
}

struct SelectionCase
{
    const char* file; // "open" for the open document
    Rint64 start;
    Rint64 size;
    const char* message;
    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << "'" << c.file << "' " << c.size; }
};

class CompareDialogGetSelection : public CompareFixture, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(CompareDialogGetSelection, FillsStartAndSizeOrSaysWhyNot)
{
    const SelectionCase& c = GetParam();
    fA = Open("a.bin", Pattern(256));
    if (c.size > 0)
        fA->SetSelection(c.start, c.size, 0, 0, REditZyq::kNoX, REditZyq::kNoX);
    TFormCompare* dialog = Dialog();
    dialog->EditStartA->setText(QStringLiteral("old"));
    const QString name = QString::fromLatin1(c.file) == QLatin1String("open") ? Path("a.bin") : c.file;
    CloseBoxes();
    dialog->GrabSelection(name, QStringLiteral("A"), dialog->EditStartA, dialog->EditSizeA);
    if (*c.message) {
        EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: ") + QString::fromLatin1(c.message)});
        EXPECT_EQ(dialog->EditStartA->text(), QString());
        return;
    }
    EXPECT_TRUE(BoxTexts().isEmpty());
    // Hexadecimal as the document shows addresses, with the mark that reads back as hexadecimal.
    EXPECT_EQ(R_StringToInt(dialog->EditStartA->text(), 1), c.start);
    EXPECT_EQ(R_StringToInt(dialog->EditSizeA->text(), 1), c.size);
    EXPECT_EQ(dialog->EditSizeA->text(), R_IntToString(c.size, 2, 1));
}

INSTANTIATE_TEST_SUITE_P(
    , CompareDialogGetSelection,
    ::testing::Values(SelectionCase{"", 0, 0, "Could not get selection from file A since no file name was given."},
                      SelectionCase{"/not/open.bin", 0, 0,
                                    "Could not get selection from file A since the file was not currently open."},
                      SelectionCase{"open", 0, 0, "Could not get selection from file A since no bytes were selected."},
                      SelectionCase{"open", 0x10, 0x2A, ""}));

// ---- The panel ----

TEST_F(ComparePanel, WithoutAComparisonOneEmptyRowAndEmptyBars)
{
    Open("a.bin", Pattern(64));
    FormOutputCompare->Refresh();
    EXPECT_EQ(FormOutputCompare->GetRowCount(), 1);
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(FormOutputCompare->GetCompareCell(column, 0), QString());
    EXPECT_EQ(FormOutputCompare->LabelCompareCount->text(), QString());
    QStringList headers;
    for (int column = 0; column < 5; ++column)
        headers << FormOutputCompare->GridCompare->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"Result", "Address A", "Size A", "Address B", "Size B"}));

    QImage image(200, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    FormOutputCompare->PaintBoxCompare->resize(200, 300);
    QPainter painter(&image);
    FormOutputCompare->on_PaintBoxCompare_paint(FormOutputCompare->PaintBoxCompare, &painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(30, 150), gTheme->GetQColor(108));
    EXPECT_EQ(image.pixelColor(4, 150), gTheme->GetQColor(107));
    EXPECT_EQ(image.pixelColor(150, 150), gTheme->GetQColor(108));
}

TEST_F(ComparePanel, RowsShowKindsAndAddressesAsEachDocumentShowsThem)
{
    OpenPair();
    fB->SetStartingAddress(0x1000, 1);
    RCompare* compare = Run(fB, fA);
    ASSERT_TRUE(compare);
    FormOutputCompare->Refresh();
    // b.bin as A: match, difference, match, only in A (the 5 inserted bytes), match.
    QStringList kinds;
    for (int row = 0; row < FormOutputCompare->GetRowCount(); ++row)
        kinds << FormOutputCompare->GetCompareCell(0, row);
    EXPECT_EQ(kinds, QStringList({"Match", "Difference", "Match", "Only in A", "Match"}));
    EXPECT_EQ(FormOutputCompare->LabelCompareCount->text(), QStringLiteral("5"));
    EXPECT_EQ(FormOutputCompare->GetCompareCell(1, 1), R_IntToString(0x1000 + 100, 2, 1));
    EXPECT_EQ(FormOutputCompare->GetCompareCell(3, 1), R_IntToString(100, 2, 1));
    EXPECT_EQ(FormOutputCompare->GetCompareCell(3, 3), QString());
    EXPECT_EQ(FormOutputCompare->GetCompareCell(4, 3), QString());
    FormOutputCompare->SetColumnFormat(2, 1);
    EXPECT_EQ(FormOutputCompare->GetCompareCell(2, 3), QStringLiteral("5"));
    EXPECT_EQ(FormOutputCompare->GetCompareCell(2, 0), QStringLiteral("100"));
}

TEST_F(ComparePanel, NextDifferenceWalksTheDisplayedOrder)
{
    OpenPair();
    Run(fB, fA);
    FormOutputCompare->Refresh();
    QHeaderView* header = FormOutputCompare->GridCompare->horizontalHeader();
    header->setSortIndicator(2, Qt::DescendingOrder);
    // Largest size in A first.
    EXPECT_EQ(FormOutputCompare->GetCompareCell(2, 0), R_IntToString(fBytesB.size() - 2005, 2, 1));
    FormOutputCompare->NextDifference(1);
    EXPECT_EQ(Status(), QStringLiteral("Selected next difference."));
    // Descending by size in A: the 5 bytes only in A come before the 3-byte difference.
    EXPECT_EQ(FormOutputCompare->GetRowKind(CurrentRow()), RCompareRecord::kOnlyInA);
    FormOutputCompare->NextDifference(1);
    EXPECT_EQ(FormOutputCompare->GetRowKind(CurrentRow()), RCompareRecord::kDifference);
    EXPECT_EQ(fB->GetSelStart(), 100);
    EXPECT_EQ(fB->GetSelSize(), 3);
    EXPECT_EQ(fA->GetSelStart(), 100);
    FormOutputCompare->NextDifference(1);
    EXPECT_EQ(Status(), QStringLiteral("No more differences found."));
}

TEST_F(ComparePanel, PreviousDifferenceWithoutACurrentRowStartsAtTheLastRow)
{
    OpenPair();
    Run(fB, fA);
    FormOutputCompare->Refresh();
    FormOutputCompare->GridCompare->setCurrentIndex(QModelIndex());
    FormOutputCompare->NextDifference(-1);
    EXPECT_EQ(Status(), QStringLiteral("Selected previous difference."));
    EXPECT_EQ(CurrentRow(), 3);
}

TEST_F(ComparePanel, CopyingAnEqualSizeDifferenceMakesAMatchAndUndoBringsTheBytesBack)
{
    OpenPair();
    Run(fB, fA);
    FormOutputCompare->Refresh();
    SetRow(1);
    // Into file B, which is a.bin here.
    FormOutputCompare->MergeDifference(1);
    EXPECT_EQ(fA->GetFile()->GetSize(), fBytesA.size());
    EXPECT_EQ(Bytes(fA).mid(100, 3), fBytesB.mid(100, 3));
    EXPECT_EQ(FormOutputCompare->GetRowKind(0), RCompareRecord::kMatch);
    EXPECT_EQ(Compare()->GetRecord(0)->sizeA, Compare()->GetRecord(0)->sizeB);
    EXPECT_EQ(RUndoStack::GetOpName(53), QStringLiteral("Merge Difference"));
    EXPECT_EQ(fA->GetFile()->Undo(), 1);
    EXPECT_EQ(Bytes(fA), fBytesA);
}

TEST_F(ComparePanel, CopyingAnOnlyInRecordInsertsItsBytes)
{
    OpenPair();
    Run(fA, fB);
    FormOutputCompare->Refresh();
    const int row = RowOfKind(RCompareRecord::kOnlyInB);
    ASSERT_GE(row, 0);
    SetRow(row);
    FormOutputCompare->MergeDifference(0);
    QByteArray expected = fBytesA;
    expected.insert(2000, fBytesB.mid(2000, 5));
    EXPECT_EQ(Bytes(fA), expected);
    EXPECT_EQ(RowOfKind(RCompareRecord::kOnlyInB), -1);
}

TEST_F(ComparePanel, CopiedBytesOutliveTheScratchFileThroughUndoAndRedo)
{
    fBytesA = Pattern(8192, 1);
    fBytesB = fBytesA;
    fBytesB.replace(1000, 3000, Pattern(3000, 2));
    fA = Open("a.bin", fBytesA);
    fB = Open("b.bin", fBytesB);
    Run(fA, fB, 2);
    FormOutputCompare->Refresh();
    const int row = RowOfKind(RCompareRecord::kDifference);
    ASSERT_GE(row, 0);
    SetRow(row);
    FormOutputCompare->MergeDifference(0);
    EXPECT_EQ(Bytes(fA), fBytesB);
    ASSERT_EQ(fA->GetFile()->Undo(), 1);
    EXPECT_EQ(Bytes(fA), fBytesA);
    ASSERT_EQ(fA->GetFile()->Redo(), 1);
    EXPECT_EQ(Bytes(fA), fBytesB);
}

TEST_F(ComparePanel, ARefusedCopyChangesNothingAndKeepsTheDifference)
{
    OpenPair();
    Run(fB, fA);
    FormOutputCompare->Refresh();
    SetRow(1);
    fA->GetFile()->SetReadOnly(1);
    FormOutputCompare->MergeDifference(1);
    EXPECT_EQ(Status(), QStringLiteral("File is read only."));
    EXPECT_EQ(Bytes(fA), fBytesA);
    EXPECT_EQ(FormOutputCompare->GetRowKind(1), RCompareRecord::kDifference);
}

TEST_F(ComparePanel, MatchRowsAndClosedPartnersApplyNoEdit)
{
    OpenPair();
    Run(fB, fA);
    FormOutputCompare->Refresh();
    SetRow(0);
    FormOutputCompare->MergeDifference(1);
    EXPECT_EQ(Status(), QStringLiteral("No edit was applied since a match was selected."));
    EXPECT_EQ(Bytes(fA), fBytesA);
    SetRow(1);
    fWindow->MainSaveClose()->CloseFile(fA, false, false, false);
    fWindow->SelectFile(fB, 1);
    SetRow(1);
    FormOutputCompare->MergeDifference(1);
    EXPECT_EQ(Status(), QStringLiteral("Could not apply edit since one file was closed."));
}

TEST_F(ComparePanel, TheCursorInBSelectsItsRowWithoutMovingA)
{
    OpenPair();
    Run(fB, fA);
    FormOutputCompare->Refresh();
    fWindow->SelectFile(fA, 1);
    fB->SetCursor(50, 0, -1, 0, -1);
    // In B the bytes only in A take no room: 2001 lies in the last match.
    FormOutputCompare->UpdateComparePosition(2001);
    EXPECT_EQ(CurrentRow(), 4);
    FormOutputCompare->UpdateComparePosition(101);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(fB->GetCursorPos(), 50);
}

TEST_F(ComparePanel, MovingTheCursorSelectsItsRowWhileThePanelShows)
{
    OpenPair();
    Run(fB, fA);
    fWindow->SelectFile(fA, 1);
    fFrame->show();
    fWindow->ResultRelays()->On_ShowOutput(3);
    ASSERT_TRUE(FormOutputCompare->isVisible());
    FormOutputCompare->Refresh();
    SetRow(0);
    fA->SetCursor(2001, 0, -1, 0, -1);
    EXPECT_EQ(CurrentRow(), 4);
    fA->SetCursor(101, 0, -1, 0, -1);
    EXPECT_EQ(CurrentRow(), 1);
    // A hidden panel keeps its row.
    fWindow->DockOutputCompare->hide();
    fA->SetCursor(2001, 0, -1, 0, -1);
    EXPECT_EQ(CurrentRow(), 1);
}

TEST_F(ComparePanel, SwitchingDocumentsRestoresTheRow)
{
    OpenPair();
    TFormEdit* c = Open("c.bin", Pattern(4096, 5));
    TFormEdit* d = Open("d.bin", Edited(Pattern(4096, 5)));
    Run(fB, fA);
    fWindow->SelectFile(fB, 1);
    SetRow(3);
    Run(c, d);
    fWindow->SelectFile(c, 1);
    SetRow(1);
    fWindow->SelectFile(fB, 1);
    EXPECT_EQ(CurrentRow(), 3);
    fWindow->SelectFile(c, 1);
    EXPECT_EQ(CurrentRow(), 1);
}

TEST_F(ComparePanel, TheOverviewBarPaintsSectionsAndTheCurrentRecord)
{
    fBytesA = Pattern(1000, 1);
    fBytesB = fBytesA;
    fBytesB.replace(400, 200, Pattern(200, 2));
    fA = Open("a.bin", fBytesA);
    fB = Open("b.bin", fBytesB);
    Run(fA, fB, 2);
    FormOutputCompare->Refresh();
    ASSERT_EQ(FormOutputCompare->GetRowKind(1), RCompareRecord::kDifference);
    SetRow(1);
    RPaintBox* box = FormOutputCompare->PaintBoxCompare;
    box->resize(201, 308);
    QImage image(box->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    FormOutputCompare->on_PaintBoxCompare_paint(box, &painter);
    painter.end();
    // w 200, H 307, m 100, bars 300 high; both files of one size.
    auto y = [](int offset) { return 4 + 300 * offset / 1000; };
    EXPECT_EQ(image.pixelColor(20, y(200)), gTheme->GetQColor(98));
    EXPECT_EQ(image.pixelColor(20, y(500)), gTheme->GetQColor(112));
    EXPECT_EQ(image.pixelColor(150, y(500)), gTheme->GetQColor(112));
    EXPECT_EQ(image.pixelColor(150, y(800)), gTheme->GetQColor(98));
    // The current record (the difference) is outlined on both bars.
    EXPECT_EQ(image.pixelColor(4, y(500)), gTheme->GetQColor(114));
    EXPECT_EQ(image.pixelColor(106, y(500)), gTheme->GetQColor(114));
    // The joining line of the difference runs between the bars.
    EXPECT_EQ(image.pixelColor(100, y(500)), gTheme->GetQColor(97));
}

TEST_F(ComparePanel, ClearRemovesTheComparison)
{
    OpenPair();
    Run(fB, fA);
    fWindow->UpdateClearActions();
    EXPECT_TRUE(fWindow->ActionToolsCompareNextDifference->isEnabled());
    fWindow->ActionToolsCompareClear->trigger();
    EXPECT_EQ(Status(), QStringLiteral("Cleared compare."));
    EXPECT_EQ(fB->GetCompare() ? fB->GetCompare()->GetNumRecords() : 0, 0);
    EXPECT_EQ(fA->GetCompare(), nullptr);
    EXPECT_FALSE(fWindow->ActionToolsCompareNextDifference->isEnabled());
    EXPECT_EQ(FormOutputCompare->GetRowCount(), 1);
}

// ---- The panel's option block ----

namespace {

struct OptionCase
{
    const char* name;
    friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
    int version;
    // Writes the block to read (after the dock status).
    std::function<void(FILE*)> write;
    int result;
    int widthOfColumn4;
    int formatOfColumn1;
};

class ComparePanelOptions : public CompareFixture, public ::testing::WithParamInterface<OptionCase>
{
};

void WriteColumns(FILE* file, int count)
{
    R_WriteInt(120, file);
    R_WriteInt(count, file);
    for (int i = 0; i < count; ++i)
        R_WriteInt(60 + i, file);
    for (int i = 0; i < count; ++i)
        R_WriteInt(1, file);
    R_WriteInt(2, file);
    R_WriteInt(1, file);
    R_WriteInt(0, file);
}

} // namespace

TEST_P(ComparePanelOptions, ReadsWhatTheVersionHolds)
{
    const OptionCase& c = GetParam();
    FILE* file = std::tmpfile();
    ASSERT_TRUE(file);
    TFormOutputCompare other;
    if (c.write) {
        R_DockWriteStatus(file, &other, 0);
        c.write(file);
    }
    const long written = std::ftell(file);
    std::rewind(file);
    TFormOutputCompare* panel = FormOutputCompare;
    panel->columnWidths[4] = 77;
    panel->columnFormats[1] = 2;
    EXPECT_EQ(TFormOutputCompare::ReadOptions(file, c.version, panel), c.result);
    if (c.result == 0) {
        EXPECT_EQ(std::ftell(file), written);
    }
    EXPECT_EQ(panel->columnWidths[4], c.widthOfColumn4);
    EXPECT_EQ(panel->columnFormats[1], c.formatOfColumn1);
    std::fclose(file);
}

INSTANTIATE_TEST_SUITE_P(, ComparePanelOptions,
                         ::testing::Values(OptionCase{"OldVersionsHoldNoBlock", 8008, {}, 0, 77, 2},
                                           OptionCase{"FiveColumns", 15024, [](FILE* f) { WriteColumns(f, 5); }, 0, 64,
                                                      1},
                                           OptionCase{"ColumnsAboveFiveAreReadAndDropped", 15024,
                                                      [](FILE* f) { WriteColumns(f, 7); }, 0, 64, 1},
                                           OptionCase{"ACutBlockFailsWithoutHarm", 15024,
                                                      [](FILE* f) {
                                                          R_WriteInt(120, f);
                                                          R_WriteInt(5, f);
                                                          R_WriteInt(60, f);
                                                      },
                                                      -1, 77, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComparePanel, OptionsWrittenReadBackEqual)
{
    TFormOutputCompare* panel = FormOutputCompare;
    panel->splitterWidth = 140;
    panel->columnFormats[3] = 1;
    panel->selectBy = 1;
    panel->wheelSelects = 1;
    panel->GridCompare->horizontalHeader()->resizeSection(2, 90);
    panel->GridCompare->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
    FILE* file = std::tmpfile();
    ASSERT_EQ(TFormOutputCompare::WriteOptions(file, 15024, panel), 0);
    std::rewind(file);
    TFormOutputCompare copy;
    ASSERT_EQ(TFormOutputCompare::ReadOptions(file, 15024, &copy), 0);
    std::fclose(file);
    EXPECT_EQ(copy.splitterWidth, 140);
    EXPECT_EQ(copy.columnWidths[2], 90);
    EXPECT_EQ(copy.columnFormats[3], 1);
    EXPECT_EQ(copy.columnFormats[1], 2);
    EXPECT_EQ(copy.sortState, 4 | R_SortDescending);
    EXPECT_EQ(copy.selectBy, 1);
    EXPECT_EQ(copy.wheelSelects, 1);
}

TEST_F(CompareDialog, OptionsWrittenReadBackEqual)
{
    TFormCompare::fFileA = QStringLiteral("/x/a");
    TFormCompare::fMaxOutputRows = QStringLiteral("77");
    TFormCompare::fTile = TFormCompare::kTileVertically;
    TFormCompare::fSynchronizeNotices = 1;
    TFormCompare::fSizeB = QStringLiteral("10h");
    FILE* file = std::tmpfile();
    ASSERT_EQ(TFormCompare::WriteOptions(file, 15024), 0);
    Reset();
    std::rewind(file);
    ASSERT_EQ(TFormCompare::ReadOptions(file, 15024), 0);
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
    EXPECT_EQ(TFormCompare::fFileA, QStringLiteral("/x/a"));
    EXPECT_EQ(TFormCompare::fMaxOutputRows, QStringLiteral("77"));
    EXPECT_EQ(TFormCompare::fTile, TFormCompare::kTileVertically);
    EXPECT_EQ(TFormCompare::fSynchronizeNotices, 1);
    EXPECT_EQ(TFormCompare::fSizeB, QStringLiteral("10h"));
}

// ---- The commands ----

TEST_F(CompareCommands, WorkWithoutADocument)
{
    for (QAction* action : {fWindow->ActionToolsCompareClear, fWindow->ActionToolsCompareNextDifference,
                            fWindow->ActionToolsComparePreviousDifference, fWindow->ActionToolsCompareMergeLeft,
                            fWindow->ActionToolsCompareMergeRight})
        action->trigger();
    QTimer::singleShot(0, [] { FormCompare->reject(); });
    fWindow->on_ActionToolsCompareFiles_triggered();
    ASSERT_NE(FormCompare, nullptr);
}

TEST_F(CompareCommands, TheDialogIsMadeOnceAndAcceptedRunsTheComparison)
{
    OpenPair();
    QTimer::singleShot(0, [] { FormCompare->reject(); });
    fWindow->ActionToolsCompareFiles->trigger();
    TFormCompare* first = FormCompare;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fB->GetCompare(), nullptr);
    QTimer::singleShot(0, [] {
        EXPECT_EQ(FormCompare->windowTitle(), QStringLiteral("Compare"));
        EXPECT_EQ(FormCompare->ButtonOK->text(), QStringLiteral("Compa&re"));
        FormCompare->ButtonOK->click();
    });
    fWindow->ActionToolsCompareFiles->trigger();
    EXPECT_EQ(FormCompare, first);
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Compare()->GetDocument(0), fB);
    EXPECT_EQ(Compare()->GetDocument(1), fA);
    EXPECT_FALSE(fWindow->DockOutputCompare->isHidden());
    EXPECT_EQ(FormOutputCompare->GetRowCount(), 5);
}
