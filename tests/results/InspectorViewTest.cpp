// The inspector's built-in rows: what each row decodes from the bytes at the cursor, in either byte order, near the
// end of the file and at a selection; which rows follow the byte order; selecting a row; one read per change; and
// the edits typed into the rows.

#include "InspectorTestSupport.h"
#include "RMessages.h"

#include <QSignalSpy>

namespace {

const QByteArray kBytes("\x41\x42\x43\x00\xFF\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 20);

} // namespace

using InspectorView = InspectorFixture;

TEST_F(InspectorView, ListsTheRowsInTheirOrder)
{
    const char* const names[] = {
        "Binary",       "Signed Byte",  "Unsigned Byte",   "Signed Short",    "Unsigned Short",  "Signed Int",
        "Unsigned Int", "Signed Int64", "Unsigned Int64",  "Float",           "Double",          "Half Float",
        "String",       "DOSDATE",      "DOSTIME",         "FILETIME",        "OLETIME",         "time_t",
        "time64_t",     "GUID",         "Opcode (X86-32)", "Opcode (X86-64)", "Opcode (ARM-32)", "Opcode (ARM-64)"};
    ASSERT_EQ(view->model()->rowCount(), 24);
    ASSERT_EQ(view->model()->columnCount(), 2);
    for (int row = 0; row < 24; ++row)
        EXPECT_EQ(view->GetAutoCell(0, row), QLatin1String(names[row])) << row;
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
}

struct DecodeCase
{
    int byteOrder;
    const char* name;
    const char* value;
};

class InspectorViewDecode : public InspectorFixture, public ::testing::WithParamInterface<DecodeCase>
{
};

TEST_P(InspectorViewDecode, DecodesTheBytesAtTheCursor)
{
    const DecodeCase& c = GetParam();
    TFormEdit* document = OpenActive(kBytes);
    view->UpdateAutoInspector(document, c.byteOrder);
    EXPECT_EQ(Value(c.name), QLatin1String(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    , InspectorViewDecode,
    ::testing::Values(DecodeCase{0, "Binary", "01000001"}, DecodeCase{1, "Binary", "01000001"},
                      DecodeCase{0, "Unsigned Byte", "65"}, DecodeCase{0, "Signed Short", "16961"},
                      DecodeCase{1, "Signed Short", "16706"}, DecodeCase{0, "Unsigned Int", "4407873"},
                      DecodeCase{1, "Unsigned Int", "1094861568"},
                      DecodeCase{0, "Unsigned Int64", "216737926799901249"},
                      DecodeCase{1, "Signed Int64", "4702394632485536259"}, DecodeCase{0, "String", "ABC"},
                      DecodeCase{0, "Opcode (X86-32)", ""}, DecodeCase{1, "Opcode (X86-64)", "m3 e0 @0"},
                      DecodeCase{0, "Opcode (ARM-32)", "m4 e0 @0"}, DecodeCase{1, "Opcode (ARM-32)", "m4 e1 @0"},
                      DecodeCase{1, "Opcode (ARM-64)", "m5 e1 @0"}),
    [](const auto& info) {
        std::string name = info.param.name;
        name.erase(std::remove_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }), name.end());
        return name + (info.param.byteOrder ? "Big" : "Little");
    });

TEST_F(InspectorView, AtTheLastByteOnlyTheOneByteRowsShowValues)
{
    TFormEdit* document = OpenActive(QByteArray("xyzA"));
    document->SetCursor(3, 0, -1, 0, -1);
    view->UpdateAutoInspector(document, 0);
    const QStringList withValues = {QStringLiteral("Binary"), QStringLiteral("Signed Byte"),
                                    QStringLiteral("Unsigned Byte"), QStringLiteral("String")};
    for (int row = 0; row < RTemplateAutoView::kRowCount; ++row) {
        const QString name = view->GetAutoCell(0, row);
        if (name.startsWith(QLatin1String("Opcode")))
            continue; // the fake decodes whatever it is given
        EXPECT_EQ(!view->GetAutoCell(1, row).isEmpty(), withValues.contains(name)) << name.toStdString();
        EXPECT_EQ(view->IsAutoCellEditable(1, row), withValues.contains(name)) << name.toStdString();
    }
    EXPECT_EQ(Value("Binary"), QStringLiteral("01000001"));
    EXPECT_EQ(Value("String"), QStringLiteral("A"));
}

TEST_F(InspectorView, ASelectionDecodesAtItsStartAndTheByteOrderSwitchesEveryRow)
{
    TFormEdit* document = OpenActive(kBytes);
    document->SetCursor(9, 0, -1, 0, -1);
    document->SetSelection(4, 4, 0, -1, -1000000.0, -1000000.0);
    view->UpdateAutoInspector(document, 0);
    EXPECT_EQ(view->GetAutoPosition(), 4);
    EXPECT_EQ(Value("Unsigned Byte"), QStringLiteral("255"));
    EXPECT_EQ(Value("Unsigned Short"), QStringLiteral("511")); // FF 01
    EXPECT_EQ(Value("Opcode (ARM-32)"), QStringLiteral("m4 e0 @4"));
    view->UpdateAutoInspector(document, 1);
    EXPECT_EQ(Value("Unsigned Short"), QStringLiteral("65281"));
    EXPECT_EQ(Value("Opcode (ARM-32)"), QStringLiteral("m4 e1 @4"));
    EXPECT_EQ(Value("Opcode (X86-64)"), QStringLiteral("m3 e0 @4"));
}

TEST_F(InspectorView, ReadsTheFileOncePerChange)
{
    TFormEdit* document = OpenActive(kBytes);
    view->UpdateAutoInspector(document, 0);
    const int before = view->GetReadCount();
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < RTemplateAutoView::kRowCount; ++row)
            view->model()->data(view->model()->index(row, 1));
    EXPECT_EQ(view->GetReadCount(), before + 1);
    // The same place again changes nothing; another place, or the other byte order, reads once more.
    view->UpdateAutoInspector(document, 0);
    Value("Signed Int");
    EXPECT_EQ(view->GetReadCount(), before + 1);
    document->SetCursor(2, 0, -1, 0, -1);
    view->UpdateAutoInspector(document, 0);
    Value("Signed Int");
    Value("Double");
    EXPECT_EQ(view->GetReadCount(), before + 2);
    // A document that is not the active one is never read.
    gEdit = nullptr;
    view->UpdateAutoInspector(document, 1);
    EXPECT_EQ(view->GetAutoCell(1, RowOf("Signed Int")), QString());
    EXPECT_EQ(view->GetReadCount(), before + 2);
}

TEST_F(InspectorView, SelectingARowSelectsItsBytesAndLeavesTheCursor)
{
    TFormEdit* document = OpenActive(kBytes);
    document->SetCursor(2, 0, -1, 0, -1);
    view->UpdateAutoInspector(document, 0);
    view->show();
    QApplication::setActiveWindow(view.get());
    view->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    struct
    {
        const char* row;
        Rint64 size;
    } cases[] = {{"Signed Int", 4}, {"Double", 8}, {"String", 1}, {"Opcode (ARM-64)", 5}, {"Opcode (X86-32)", 0}};
    for (const auto& c : cases) {
        view->setCurrentIndex(view->model()->index(RowOf(c.row), 1));
        EXPECT_EQ(document->GetSelSize(), c.size) << c.row;
        if (c.size > 0) {
            EXPECT_EQ(document->GetSelStart(), 2) << c.row;
        }
        EXPECT_EQ(document->GetCursorPos(), 2) << c.row;
        EXPECT_EQ(view->GetAutoPosition(), 2) << c.row;
    }
}

// ---- Edits ----

struct EditCase
{
    const char* what;
    const char* row;
    QByteArray before;
    const char* typed;
    int insert;
    QByteArray after;
    const char* status;  // the message, or empty
    const char* warning; // the warning, or empty
    int undoType;        // 0: no undo record
};

class InspectorViewEdit : public InspectorFixture, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(InspectorViewEdit, WritesWhatWasTyped)
{
    const EditCase& c = GetParam();
    TFormEdit* document = OpenActive(c.before);
    insertFrame.insert = c.insert;
    view->UpdateAutoInspector(document, 0);
    const int undoBefore = UndoCount(document);
    driver.window.statusMessages.clear();
    driver.window.statusWarnings.clear();
    view->SetAutoCell(1, RowOf(c.row), QString::fromUtf8(c.typed));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Bytes(document), c.after);
    if (*c.warning) {
        EXPECT_EQ(driver.window.statusWarnings, QStringList(QString::fromUtf8(c.warning)));
    } else {
        EXPECT_TRUE(driver.window.statusWarnings.isEmpty()) << driver.window.statusWarnings.join('|').toStdString();
    }
    if (*c.status) {
        EXPECT_TRUE(driver.window.statusMessages.contains(QString::fromUtf8(c.status)))
            << driver.window.statusMessages.join('|').toStdString();
    }
    if (!c.undoType) {
        EXPECT_EQ(UndoCount(document), undoBefore);
        return;
    }
    EXPECT_EQ(LastUndoType(document), c.undoType);
    EXPECT_EQ(RUndoStack::GetOpName(c.undoType), QStringLiteral("Auto Inspector"));
    // One undo step takes the whole edit back.
    EXPECT_EQ(document->GetFile()->Undo(), 1);
    EXPECT_EQ(Bytes(document), c.before);
}

INSTANTIATE_TEST_SUITE_P(
    , InspectorViewEdit,
    ::testing::Values(EditCase{"uint", "Unsigned Int", QByteArray("ABC\0\xFF", 5), "305419896", 0,
                               QByteArray("\x78\x56\x34\x12\xFF", 5), "Edited: 4 bytes", "", 6},
                      EditCase{"out of range", "Unsigned Byte", QByteArray("ABC\0\xFF", 5), "300", 0,
                               QByteArray("ABC\0\xFF", 5), "", "Value out of range '300'.", 0},
                      EditCase{"invalid", "Signed Int", QByteArray("ABC\0\xFF", 5), "abc", 0,
                               QByteArray("ABC\0\xFF", 5), "", "Invalid value 'abc'.", 0},
                      EditCase{"unchanged", "Unsigned Byte", QByteArray("ABC\0\xFF", 5), "65", 0,
                               QByteArray("ABC\0\xFF", 5), "", "", 0},
                      EditCase{"binary", "Binary", QByteArray("ABC\0\xFF", 5), "00000111", 0,
                               QByteArray("\x07"
                                          "BC\0\xFF",
                                          5),
                               "Edited: 1 byte", "", 6},
                      EditCase{"binary digit 2", "Binary", QByteArray("ABC\0\xFF", 5), "102", 0,
                               QByteArray("ABC\0\xFF", 5), "", "Invalid value '102'.", 0},
                      EditCase{"short guid", "GUID", QByteArray(20, 'x'), "{1234", 0, QByteArray(20, 'x'), "",
                               "Invalid value '{1234'.", 0},
                      EditCase{"string same length", "String", QByteArray("abc\0zz", 6), "abd", 0,
                               QByteArray("abd\0zz", 6), "Edited: 3 bytes", "", 6},
                      EditCase{"string first byte", "String", QByteArray("xbc\0zz", 6), "ybc", 0,
                               QByteArray("ybc\0zz", 6), "Edited: 1 byte", "", 6},
                      EditCase{"string longer", "String", QByteArray("abc\0zzz", 7), "abcd", 0,
                               QByteArray("abcd\0zz", 7), "Edited: 5 bytes", "", 6},
                      EditCase{"string shorter", "String", QByteArray("abcd\0z", 6), "ab", 0,
                               QByteArray("ab\0\0\0z", 6), "Edited: 4 bytes", "", 6},
                      EditCase{"string past the end", "String", QByteArray("zabc", 4).mid(1), "abcd", 0,
                               QByteArray("abc", 3), "",
                               "Editing string would cause file to be expanded. Enter insert mode to edit.", 0},
                      EditCase{"insert grows", "String", QByteArray("abc\0z", 5), "abXc", 1, QByteArray("abXc\0z", 6),
                               "Edited: 3 bytes", "", 23},
                      EditCase{"insert shrinks", "String", QByteArray("abc\0z", 5), "bc", 1, QByteArray("bc\0z", 4),
                               "Edited: 1 byte", "", 24}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(InspectorView, AReadOnlyFileRefusesTheEdit)
{
    TFormEdit* document = OpenActive(QByteArray("ABC\0\xFF", 5));
    document->GetFile()->SetReadOnly(1);
    view->UpdateAutoInspector(document, 0);
    view->SetAutoCell(1, RowOf("Unsigned Int"), QStringLiteral("305419896"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Bytes(document), QByteArray("ABC\0\xFF", 5));
    EXPECT_EQ(UndoCount(document), 0);
}

// A hidden grid keeps its model through cursor moves and resets it once when shown, on the row it was on; its
// cells read the newest place meanwhile.
TEST_F(InspectorView, AHiddenGridResetsOnceWhenShown)
{
    TFormEdit* document = OpenActive(kBytes);
    view->UpdateAutoInspector(document, 0);
    view->setCurrentIndex(view->model()->index(RowOf("Unsigned Byte"), 1));
    QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
    for (Rint64 position : {1, 4, 2}) {
        document->SetCursor(position, 0, -1, 0, -1);
        view->UpdateAutoInspector(document, 0);
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(Value("Unsigned Byte"), QStringLiteral("67"));

    view->show();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(view->currentIndex().row(), RowOf("Unsigned Byte"));
    document->SetCursor(4, 0, -1, 0, -1);
    view->UpdateAutoInspector(document, 0);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(Value("Unsigned Byte"), QStringLiteral("255"));
    view->hide();
    view->show();
    EXPECT_EQ(resets.count(), 2);
}
