// Editing cells of the results grid in place: what a typed text writes to the file, the status it leaves and the
// undo record it makes; which editor each cell gets; check boxes, the enum drop-down and the colour dialog.

#include "EventWait.h"
#include "FormFloatingList.h"
#include "GridTestSupport.h"
#include "RTemplateTableModel.h"
#include "RToolButton.h"
#include "RUndoStack.h"

#include <QApplication>
#include <QColorDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

QByteArray Counting(int n)
{
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = char(i);
    return bytes;
}

class GridCellEdit : public GridFixture
{
protected:
    QByteArray Bytes(TFormEdit* document, Rint64 start, int count)
    {
        QByteArray bytes(count, '\0');
        document->GetFile()->ReadBytes(start, count, reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
    QStringList& Warnings() { return driver.window.statusWarnings; }
    QStringList& Messages() { return driver.window.statusMessages; }
};

struct TypedCase
{
    const char* name;
    const char* source;
    int row;
    const char* text;    // null: the text the cell shows
    const char* written; // the first four bytes afterwards
    const char* warning; // null: none
    const char* message;
};

class GridCellEditTyped : public GridCellEdit, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(GridCellEditTyped, TextToBytesStatusAndUndo)
{
    const TypedCase& c = GetParam();
    const QByteArray original = Counting(16);
    TFormEdit* document = Open(original);
    Run(document, c.source);
    RTemplateView* grid = Grid(document);
    RUndoStack* undo = document->GetFile()->GetUndoStack();
    const int records = undo->GetUndoCount();
    const QString text = c.text ? QString::fromLatin1(c.text) : Cell(grid, 1, c.row);

    const bool changed = grid->SetData(1, c.row, text);
    EXPECT_EQ(Bytes(document, 0, 4), QByteArray::fromHex(c.written));
    EXPECT_EQ(Bytes(document, 4, 12), original.mid(4));
    if (c.row < grid->model()->rowCount()) {
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(c.row, 1)) << "the edited cell is current again";
    }
    if (c.warning) {
        EXPECT_FALSE(changed);
        ASSERT_FALSE(Warnings().isEmpty());
        EXPECT_EQ(Warnings().back(), QString::fromLatin1(c.warning));
    } else {
        EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(QLatin1Char('|')).toStdString();
    }
    if (!c.message) {
        EXPECT_EQ(undo->GetUndoCount(), records) << "nothing written, no undo record";
        return;
    }
    EXPECT_TRUE(changed);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().back(), QString::fromLatin1(c.message));
    EXPECT_EQ(undo->GetLastUndoType(), 18);
    EXPECT_EQ(RUndoStack::GetOpName(18), QStringLiteral("Template Edit"));
    document->GetFile()->Undo();
    EXPECT_EQ(Bytes(document, 0, 16), original);
}

INSTANTIATE_TEST_SUITE_P(
    GridCellEditTyped, GridCellEditTyped,
    ::testing::Values(
        TypedCase{"SameText", "uint v;", 0, nullptr, "00010203", nullptr, nullptr},
        TypedCase{"Hex", "uint v;", 0, "0x1234", "34120000", nullptr, "Edited template variable."},
        TypedCase{"Letters", "uint v;", 0, "abc", "00010203", "Invalid value 'abc' or out of range.", nullptr},
        TypedCase{"PastUint", "uint v;", 0, "0x1FFFFFFFF", "00010203", "Invalid value '0x1FFFFFFFF' or out of range.",
                  nullptr},
        TypedCase{"BarePrefix", "uint v;", 0, "0x", "00010203", "Invalid value '0x' or out of range.", nullptr},
        TypedCase{"HugeExponent", "int v;", 0, "1e999", "00010203", "Invalid value '1e999' or out of range.", nullptr},
        TypedCase{"ImpossibleDate", "DOSDATE v;", 0, "99/99/9999", "00010203",
                  "Invalid value '99/99/9999' or out of range.", nullptr},
        // A row past the list is a write the run refuses with -90: nothing is shown.
        TypedCase{"PastTheRows", "uint v;", 5, "7", "00010203", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST_F(GridCellEdit, BookmarksModeNamesTheRecordBookmarkEdit)
{
    TFormEdit* document = Open(Counting(16));
    Run(document, "uchar v;");
    RTemplateView* grid = Grid(document);
    grid->SetIsBookmarks(1);
    ASSERT_TRUE(grid->SetData(1, 0, QStringLiteral("255")));
    EXPECT_EQ(document->GetFile()->GetUndoStack()->GetLastUndoType(), 19);
    EXPECT_EQ(RUndoStack::GetOpName(19), QStringLiteral("Bookmark Edit"));
    grid->SetIsBookmarks(0);
}

struct EditorCase
{
    const char* name;
    const char* source;
    int row;
    const char* mask; // null: no editor
};

class GridCellEditEditor : public GridCellEdit, public ::testing::WithParamInterface<EditorCase>
{
};

TEST_P(GridCellEditEditor, LineEditsAndMasks)
{
    const EditorCase& c = GetParam();
    TFormEdit* document = Open(Counting(64));
    Run(document, c.source);
    RTemplateView* grid = Grid(document);
    QWidget parent;
    std::unique_ptr<QWidget> editor(grid->GetEditor(&parent, QStyleOptionViewItem(), 1, c.row));
    if (!c.mask) {
        EXPECT_EQ(editor, nullptr);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->inputMask().section(QLatin1Char(';'), 0, 0), QString::fromLatin1(c.mask));
    EXPECT_FALSE(line->hasFrame());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(line->palette().color(group, QPalette::Text), gTheme->GetQColor(121));
        EXPECT_EQ(line->palette().color(group, QPalette::Base), gTheme->GetQColor(122));
    }
}

INSTANTIATE_TEST_SUITE_P(GridCellEditEditor, GridCellEditEditor,
                         ::testing::Values(EditorCase{"DosDate", "DOSDATE v;", 0, "99/99/9999"},
                                           EditorCase{"DosTime", "DOSTIME v;", 0, "99:99:99"},
                                           EditorCase{"FileTime", "FILETIME v;", 0, "99/99/9999 99:99:99"},
                                           EditorCase{"OleTime", "OLETIME v;", 0, "99/99/9999 99:99:99"},
                                           EditorCase{"TimeT", "time_t v;", 0, "99/99/9999 99:99:99"},
                                           EditorCase{"Time64T", "time64_t v;", 0, "99/99/9999 99:99:99"},
                                           EditorCase{"Plain", "uint v;", 0, ""},
                                           EditorCase{"PastTheRows", "uint v;", 3, nullptr}),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

TEST_F(GridCellEdit, StructureRowIsNotEditableAndWatchNamesAre)
{
    TFormEdit* document = Open(Counting(16));
    Run(document, "struct S { uchar a; } s;\nuchar b;\n");
    RTemplateView* grid = Grid(document);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(1, 1)) & Qt::ItemIsEditable);

    grid->ToggleVariableViewOpen(0, 1, 0);
    grid->SetIsWatch(1);
    grid->Refresh();
    const int n = 3;
    EXPECT_TRUE(grid->IsEditable(0, n)) << "the empty row after the last watch";
    EXPECT_FALSE(grid->IsEditable(1, n));
    EXPECT_TRUE(grid->IsEditable(0, 0));
    EXPECT_FALSE(grid->IsEditable(0, 1)) << "a member's name";
    EXPECT_FALSE(grid->IsEditable(0, n + 1));
    grid->SetIsWatch(0);
}

TEST_F(GridCellEdit, CheckBoxFollowsTheValueAndWritesOneOrZero)
{
    TFormEdit* document = Open(QByteArray::fromHex("00010000"));
    Run(document, "enum <uchar> COLOR { RED, GREEN } c <edit=check>;\nuchar f <edit=check>;\nuchar g <edit=check>;\n");
    RTemplateView* grid = Grid(document);
    QAbstractItemModel* model = grid->model();
    EXPECT_EQ(RTemplateView::ExtractValue(QStringLiteral("GREEN (1)")), 1);
    EXPECT_EQ(RTemplateView::ExtractValue(QStringLiteral("0 (false)")), 0);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(model->data(model->index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString(), QString()) << "no text";
    ASSERT_TRUE(model->setData(model->index(2, 1), int(Qt::Checked), Qt::CheckStateRole));
    QByteArray byte(1, '\0');
    document->GetFile()->ReadBytes(2, 1, reinterpret_cast<unsigned char*>(byte.data()), 1);
    EXPECT_EQ(byte.at(0), 1);
    ASSERT_TRUE(model->setData(model->index(1, 1), int(Qt::Unchecked), Qt::CheckStateRole));
    document->GetFile()->ReadBytes(1, 1, reinterpret_cast<unsigned char*>(byte.data()), 1);
    EXPECT_EQ(byte.at(0), 0);
}

TEST_F(GridCellEdit, EnumDropDownFollowsTheCellAndWritesTheChoice)
{
    TFormEdit* document = Open(QByteArray::fromHex("0105000000000000"));
    Run(document, "enum <uchar> COLOR { RED, GREEN, BLUE } c;\n"
                  "enum <uchar> BITS { READ = 1, WRITE = 2, EXEC = 4 } b <edit=flags>;\nuchar plain;\n");
    document->show();
    document->ShowTemplateResults();
    document->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(document));
    RTemplateView* grid = Grid(document);
    QAbstractItemModel* model = grid->model();
    grid->setFocus();
    ASSERT_TRUE(WaitFor([&] { return grid->hasFocus(); }));

    grid->setCurrentIndex(model->index(0, 1));
    RToolButton* button = grid->GetSpeedButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    auto expectPlaced = [&] {
        const QRect cell = grid->visualRect(grid->currentIndex());
        const int side = grid->verticalHeader()->defaultSectionSize();
        const QPoint right = grid->viewport()->mapTo(grid, QPoint(cell.right() + 1, cell.top()));
        EXPECT_EQ(button->geometry(), QRect(right.x() - side, right.y(), side, cell.height()));
    };
    expectPlaced();
    grid->horizontalHeader()->resizeSection(0, grid->horizontalHeader()->sectionSize(0) + 37);
    expectPlaced();

    button->click();
    TFormFloatingList* list = TFormFloatingList::GetWindow();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->ListInspector->count(), 3);
    list->on_ListInspector_itemClicked(list->ListInspector->item(2));
    EXPECT_TRUE(Cell(grid, 1, 0).startsWith(QStringLiteral("BLUE"))) << Cell(grid, 1, 0).toStdString();

    grid->setCurrentIndex(model->index(1, 1));
    ASSERT_TRUE(button->isVisible());
    const QString before = Cell(grid, 1, 1);
    button->click();
    ASSERT_EQ(list->ListInspector->count(), 3);
    list->HideWindow(); // the same bits: nothing written
    EXPECT_EQ(Cell(grid, 1, 1), before);
    button->click();
    list->ListInspector->item(1)->setCheckState(Qt::Checked); // READ | WRITE | EXEC
    list->HideWindow();
    QByteArray byte(1, '\0');
    document->GetFile()->ReadBytes(1, 1, reinterpret_cast<unsigned char*>(byte.data()), 1);
    EXPECT_EQ(byte.at(0), 7);

    grid->setCurrentIndex(model->index(2, 1));
    EXPECT_FALSE(button->isVisible()) << "hidden off an enum";
    EXPECT_EQ(grid->IsEditorShown(), 0);
}

struct ColorCase
{
    const char* name;
    const char* text;
    bool valid;
    QRgb rgb;
    int alpha;
    int hasAlpha;
    const char* rest;
};

class GridCellEditColor : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(GridCellEditColor, ExtractColor)
{
    const ColorCase& c = GetParam();
    int hasAlpha = -1;
    QString rest = QStringLiteral("junk");
    const QColor color = RTemplateView::ExtractColor(QString::fromLatin1(c.text), &hasAlpha, &rest);
    EXPECT_EQ(color.isValid(), c.valid);
    EXPECT_EQ(hasAlpha, c.hasAlpha);
    EXPECT_EQ(rest, QString::fromLatin1(c.rest));
    if (c.valid) {
        EXPECT_EQ(color.rgb() & 0xFFFFFF, c.rgb & 0xFFFFFF);
        EXPECT_EQ(color.alpha(), c.alpha);
    }
}

INSTANTIATE_TEST_SUITE_P(GridCellEditColor, GridCellEditColor,
                         ::testing::Values(ColorCase{"Red", "#FF0000", true, 0xFF0000, 255, 0, ""},
                                           ColorCase{"AlphaLast", "#11223344 x", true, 0x112233, 0x44, 1, " x"},
                                           ColorCase{"BadDigits", "#GG", false, 0, 0, 0, ""},
                                           ColorCase{"HashOnly", "#", false, 0, 0, 0, ""},
                                           ColorCase{"TooLong", "#12345678901", false, 0, 0, 1, ""}),
                         [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

// A colour value with its own read and write functions; the write function keeps the text it gets in the bytes'
// place, so the test sees what the dialog wrote.
const QByteArray kColorTemplate = "string ReadC(uint &v) { return \"#0000FF80 rest\"; }\n"
                                  "local string got;\n"
                                  "void WriteC(uint &v, string s) { got = s; WriteUInt(startof(v), Strlen(s)); }\n"
                                  "uint c <read=ReadC, write=WriteC, edit=color>;\n";

TEST_F(GridCellEdit, ColorDialogWritesAlphaLastAndCancelWritesNothing)
{
    TFormEdit* document = Open(Counting(16));
    Run(document, kColorTemplate);
    document->show();
    document->ShowTemplateResults();
    RTemplateView* grid = Grid(document);
    const QModelIndex cell = grid->model()->index(0, 1);
    ASSERT_EQ(grid->GetVarEditor(1, 0), 4);

    auto findDialog = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QColorDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return static_cast<QColorDialog*>(nullptr);
    };
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QColorDialog* dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = findDialog()) != nullptr; }));
    EXPECT_TRUE(dialog->testOption(QColorDialog::DontUseNativeDialog));
    EXPECT_TRUE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(dialog->currentColor(), QColor(0, 0, 255, 0x80));
    dialog->reject();
    QCoreApplication::processEvents();
    QByteArray bytes(4, '\0');
    document->GetFile()->ReadBytes(0, 4, reinterpret_cast<unsigned char*>(bytes.data()), 1);
    EXPECT_EQ(bytes, QByteArray::fromHex("00010203")) << "Cancel writes nothing";

    grid->edit(cell);
    ASSERT_TRUE(WaitFor([&] { return (dialog = findDialog()) != nullptr; }));
    dialog->setCurrentColor(QColor(0, 0, 255, 0x80));
    dialog->setCurrentColor(QColor(0, 0, 254, 0x80)); // a change, then back: the dialog's own value counts
    dialog->setCurrentColor(QColor(0, 0, 255, 0x80));
    dialog->accept();
    QCoreApplication::processEvents();
    document->GetFile()->ReadBytes(0, 4, reinterpret_cast<unsigned char*>(bytes.data()), 1);
    EXPECT_EQ(bytes, QByteArray::fromHex("09000000")) << "\"#0000FF80\" has nine characters";
}

} // namespace
