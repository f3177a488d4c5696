// The Find Results panel in the main window: following the rows and the document, records opening and closing,
// the context menu, clearing, Escape, the per-document grid state and the option block.

#include "FindPanelsFixture.h"
#include "RConfig.h"
#include "RPaintBox.h"
#include "RResultRelays.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RWindowPlacement.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <cstdio>

namespace {

class FindResultsPanel : public FindPanelsFixture
{
protected:
    void ShowPanel()
    {
        fFrame->show();
        fWindow->ResultRelays()->On_ShowOutput(1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame));
        ASSERT_TRUE(FormOutputFind->isVisible());
    }

    // A text document with a record of three hits, on lines 2, 4 and 6.
    TFormEdit* OpenWithHits()
    {
        TFormEdit* edit = OpenLines();
        if (!edit)
            return nullptr;
        AddRecord(edit->CreateFindRanges(), QStringLiteral("line"), {{8, 4}, {24, 4}, {40, 4}});
        FormOutputFind->Refresh();
        return edit;
    }

    static void Current(int row, int column = 0)
    {
        FindGrid()->setCurrentIndex(FindGrid()->model()->index(row, column));
    }
    static int CurrentRow() { return FindGrid()->currentIndex().row(); }

    static QStringList MenuTexts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions())
            if (action->isVisible())
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

TEST_F(FindResultsPanel, WithoutADocumentShowsOneEmptyRowAndTheEmptyBar)
{
    ShowPanel();
    FormOutputFind->Refresh();
    EXPECT_EQ(FindGrid()->model()->rowCount(), 1);
    EXPECT_EQ(FormOutputFind->LabelFind->text(), QString());
    RPaintBox* strip = FormOutputFind->PaintBoxFind;
    ASSERT_GE(strip->width(), 9);
    const QImage image = strip->grab().toImage();
    const QRgb inside = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_EQ(inside & 0xFFFFFF, gTheme->GetQColor(108).rgb() & 0xFFFFFF);
}

TEST_F(FindResultsPanel, CountLabelAndDockTitle)
{
    TFormEdit* edit = OpenWithHits();
    ASSERT_TRUE(edit);
    EXPECT_EQ(FormOutputFind->LabelFind->text(), QStringLiteral("3"));
    RFindRanges* ranges = edit->GetFindRanges();
    ranges->SetTooManyFound(1);
    FormOutputFind->Refresh();
    EXPECT_EQ(FormOutputFind->LabelFind->text(), QStringLiteral("3+"));
    ranges->fReplaceResults = 1;
    FormOutputFind->Refresh();
    EXPECT_EQ(fWindow->DockOutputFind->windowTitle(), QStringLiteral("Replace Results"));
    ranges->fReplaceResults = 0;
    FormOutputFind->Refresh();
    EXPECT_EQ(fWindow->DockOutputFind->windowTitle(), QStringLiteral("Find Results"));
}

TEST_F(FindResultsPanel, RowsAndTheDocumentFollowEachOther)
{
    TFormEdit* edit = OpenWithHits();
    ASSERT_TRUE(edit);
    ShowPanel();
    Current(2);
    EXPECT_EQ(edit->GetSelStart(), 24);
    EXPECT_EQ(edit->GetSelSize(), 4);
    EXPECT_EQ(edit->GetCursorPos(), 24);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("(2/3)"))) << Status().toStdString();

    // The document's cursor moves the row, leaving its selection.
    FormOutputFind->UpdateFindPosition(42);
    EXPECT_EQ(CurrentRow(), 3);
    EXPECT_EQ(edit->GetSelStart(), 24);
    FormOutputFind->UpdateFindPosition(30);
    EXPECT_EQ(CurrentRow(), 3) << "between hits the row stays";
    FormOutputFind->UpdateFindPosition(8);
    EXPECT_EQ(CurrentRow(), 1);
    // Moving the document's cursor goes the same way through the main window.
    edit->SetCursor(43, 0, -1, 0, -1);
    EXPECT_EQ(CurrentRow(), 3);
}

TEST_F(FindResultsPanel, RecordsOpenAndCloseByArrowAndKeys)
{
    TFormEdit* edit = OpenWithHits();
    ASSERT_TRUE(edit);
    ShowPanel();
    RFindRanges* ranges = edit->GetFindRanges();
    // One record: the arrow's area does nothing.
    FormOutputFind->FindGridMouseDown(FindGrid()->visualRect(FindGrid()->model()->index(1, 0)).topLeft() +
                                      QPoint(5, 2));
    EXPECT_EQ(ranges->GetNumFindViews(), 4);

    AddRecord(ranges, QStringLiteral("ne"), {{1, 2}, {9, 2}});
    FormOutputFind->Refresh();
    ASSERT_EQ(ranges->GetNumFindViews(), 7);
    const QRect hitRow = FindGrid()->visualRect(FindGrid()->model()->index(2, 0));
    FormOutputFind->FindGridMouseDown(hitRow.topLeft() + QPoint(11, 2));
    EXPECT_EQ(ranges->GetNumFindViews(), 4) << "a press in a hit row's arrow area closes its record";
    FormOutputFind->FindGridMouseDown(hitRow.topLeft() + QPoint(12, 2));
    EXPECT_EQ(ranges->GetNumFindViews(), 4) << "right of the arrow nothing happens";

    // Right opens the header in row mode, Left on a hit row goes to its header.
    FindGrid()->setFocus();
    Current(0);
    QTest::keyClick(FindGrid(), Qt::Key_Right);
    EXPECT_EQ(ranges->GetNumFindViews(), 7);
    Current(5);
    QTest::keyClick(FindGrid(), Qt::Key_Left);
    EXPECT_EQ(CurrentRow(), 4);
    QTest::keyClick(FindGrid(), Qt::Key_Left);
    EXPECT_EQ(ranges->GetNumFindViews(), 5) << "Left on an open header closes it";
    // In cell mode both keys move between cells.
    FormOutputFind->fSelectBy = 1;
    Current(1, 0);
    QTest::keyClick(FindGrid(), Qt::Key_Right);
    EXPECT_EQ(FindGrid()->currentIndex().column(), 2) << "the hidden size column is passed over";
    EXPECT_EQ(ranges->GetNumFindViews(), 5);

    FormOutputFind->ActionExpandAll->trigger();
    EXPECT_EQ(ranges->GetNumFindViews(), 7);
    FormOutputFind->ActionShrinkAll->trigger();
    EXPECT_EQ(ranges->GetNumFindViews(), 2);
}

TEST_F(FindResultsPanel, AddressActionsChangeTheActiveDocumentsKind)
{
    TFormEdit* hex = OpenHex();
    ASSERT_TRUE(hex);
    FormOutputFind->ActionDisplayAddressDecimal->trigger();
    EXPECT_EQ(FormOutputFind->fAddressTypeHex, 1);
    EXPECT_EQ(FormOutputFind->fAddressTypeText, 4);
    TFormEdit* text = OpenWithHits();
    ASSERT_TRUE(text);
    EXPECT_EQ(Data(FindGrid(), 1, 0, Qt::DisplayRole).toString(), QStringLiteral("Line 2"));
}

TEST_F(FindResultsPanel, ContextMenuEntriesFollowTheResults)
{
    FormOutputFind->CreateContextMenu();
    FormOutputFind->ConfigureContextMenu();
    QMenu* menu = FormOutputFind->GetContextMenu();
    EXPECT_FALSE(FormOutputFind->ActionImport->isEnabled()) << "no document";
    EXPECT_FALSE(FormOutputFind->ActionExpandAll->isVisible());

    TFormEdit* edit = OpenWithHits();
    ASSERT_TRUE(edit);
    AddRecord(edit->GetFindRanges(), QStringLiteral("ne"), {{1, 2}});
    FormOutputFind->Refresh();
    FormOutputFind->ConfigureContextMenu();
    const QStringList texts = MenuTexts(menu);
    EXPECT_EQ(texts.mid(0, 3),
              (QStringList{QStringLiteral("E&xpand All"), QStringLiteral("&Shrink All"), QStringLiteral("-")}));
    EXPECT_TRUE(texts.contains(QStringLiteral("Delete Lines &with Matches"))) << "a text document has lines";
    const qsizetype exportAt = texts.indexOf(QStringLiteral("&Export CSV..."));
    ASSERT_GE(exportAt, 0);
    EXPECT_EQ(texts.value(exportAt + 1), QStringLiteral("&Import..."));
    EXPECT_EQ(texts.mid(texts.size() - 4), (QStringList{QStringLiteral("-"), QStringLiteral("C&lear"),
                                                        QStringLiteral("-"), QStringLiteral("Allow &Docking")}));
    EXPECT_TRUE(FormOutputFind->ActionImport->isEnabled());
    EXPECT_TRUE(FormOutputFind->ActionDisplayAddressLineNumber->isChecked());
    EXPECT_FALSE(FormOutputFind->ActionDisplayAddressHex->isChecked());
    EXPECT_TRUE(FormOutputFind->ActionDisplayFormatSizeHex->isChecked());
    QStringList format = MenuTexts(FormOutputFind->GetFormatMenu());
    EXPECT_EQ(format.value(0), QStringLiteral("&Address Column"));
    EXPECT_EQ(format.value(1), QStringLiteral("&Size Column"));

    TFormEdit* hex = OpenHex();
    ASSERT_TRUE(hex);
    FormOutputFind->ConfigureContextMenu();
    EXPECT_FALSE(MenuTexts(menu).contains(QStringLiteral("Delete Lines &with Matches")));
    EXPECT_FALSE(FormOutputFind->ActionExpandAll->isVisible()) << "the hex document has no results";
    EXPECT_TRUE(FormOutputFind->ActionDisplayAddressHex->isChecked());
}

TEST_F(FindResultsPanel, ClearAndEscape)
{
    TFormEdit* edit = OpenWithHits();
    ASSERT_TRUE(edit);
    ShowPanel();
    FormOutputFind->ActionClear->trigger();
    EXPECT_EQ(edit->GetFindRanges(), nullptr);
    EXPECT_EQ(Status(), QStringLiteral("Cleared find."));
    EXPECT_EQ(FindGrid()->model()->rowCount(), 1);

    FindGrid()->setFocus();
    QTest::keyClick(FindGrid(), Qt::Key_Escape);
    EXPECT_FALSE(fWindow->DockOutputFind->isVisible());
}

TEST_F(FindResultsPanel, EachDocumentKeepsItsPlaceInTheGrid)
{
    TFormEdit* first = OpenWithHits();
    ASSERT_TRUE(first);
    TFormEdit* second = OpenLines(QStringLiteral("second.txt"));
    ASSERT_TRUE(second);
    Hits many;
    for (int i = 0; i < 19; ++i)
        many.push_back({i * 8, 2});
    AddRecord(second->CreateFindRanges(), QStringLiteral("li"), many);
    ShowPanel();
    FormOutputFind->Refresh();
    Current(15);
    FindGrid()->scrollTo(FindGrid()->model()->index(15, 0));
    const int scrolled = FindGrid()->verticalScrollBar()->value();

    fWindow->SelectFile(first, 1);
    Current(2);
    fWindow->SelectFile(second, 1);
    EXPECT_EQ(CurrentRow(), 15);
    EXPECT_EQ(FindGrid()->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(second->GetSelStart(), 14 * 8) << "restoring the row leaves the document alone";
    fWindow->SelectFile(first, 1);
    EXPECT_EQ(CurrentRow(), 2);
}

TEST_F(FindResultsPanel, OptionBlockRoundTripsAndOldVersionsKeepDefaults)
{
    FormOutputFind->fSplitterWidth = 50;
    FormOutputFind->fShowSizeColumn = 1;
    FormOutputFind->fAddressTypeText = 1;
    FormOutputFind->fAddressTypeHex = 2;
    FormOutputFind->fSelectBy = 1;
    FormOutputFind->fWheelSelects = 1;
    FormOutputFind->fColumnFormats[1] = 1;
    const QString name = fDir.Path(QStringLiteral("options.bin"));
    auto write = [&] {
        FILE* file = std::fopen(name.toLocal8Bit().constData(), "wb");
        EXPECT_EQ(TFormOutputFind::WriteOptions(file, 0, FormOutputFind), 0);
        std::fclose(file);
    };
    auto read = [&](int version) {
        FILE* file = std::fopen(name.toLocal8Bit().constData(), "rb");
        const int result = TFormOutputFind::ReadOptions(file, version, FormOutputFind);
        std::fclose(file);
        return result;
    };
    auto reset = [] {
        FormOutputFind->fSplitterWidth = 33;
        FormOutputFind->fShowSizeColumn = 0;
        FormOutputFind->fAddressTypeText = 4;
        FormOutputFind->fAddressTypeHex = 0;
        FormOutputFind->fSelectBy = 0;
        FormOutputFind->fWheelSelects = 0;
        FormOutputFind->fColumnFormats[1] = 2;
    };
    write();
    reset();
    ASSERT_EQ(read(16000), 0);
    EXPECT_EQ(FormOutputFind->fSplitterWidth, 50);
    EXPECT_EQ(FormOutputFind->fShowSizeColumn, 1);
    EXPECT_EQ(FormOutputFind->fAddressTypeText, 1);
    EXPECT_EQ(FormOutputFind->fAddressTypeHex, 2);
    EXPECT_EQ(FormOutputFind->fColumnFormats[1], 1);
    EXPECT_EQ(FormOutputFind->fSelectBy, 1);
    EXPECT_EQ(FormOutputFind->fWheelSelects, 1);

    reset();
    ASSERT_EQ(read(8003), 0);
    EXPECT_EQ(FormOutputFind->fSplitterWidth, 33);
    EXPECT_EQ(FormOutputFind->fAddressTypeText, 4);

    reset();
    read(14005);
    EXPECT_EQ(FormOutputFind->fSplitterWidth, 50);
    EXPECT_EQ(FormOutputFind->fAddressTypeHex, 2);
    EXPECT_EQ(FormOutputFind->fSelectBy, 0);
    EXPECT_EQ(FormOutputFind->fWheelSelects, 0);

    // A damaged block naming a huge column count is refused before its widths are read.
    FILE* file = std::fopen(name.toLocal8Bit().constData(), "wb");
    R_DockWriteStatus(file, nullptr, 0);
    R_WriteInt(40, file);
    R_WriteInt(1 << 30, file);
    std::fclose(file);
    reset();
    EXPECT_EQ(read(16000), -1);
    EXPECT_EQ(FormOutputFind->fSplitterWidth, 33);
}

} // namespace
