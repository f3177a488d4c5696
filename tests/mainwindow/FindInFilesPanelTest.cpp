// The Find in Files panel in the main window: activating hits of open and closed files, the focus after Enter and
// Ctrl+Return, rows of closed files, address types, titles, clearing and the option block.

#include "FindPanelsFixture.h"
#include "RFile.h"
#include "RResultRelays.h"

#include <QTest>
#include <cstdio>

namespace {

class FindInFilesPanel : public FindPanelsFixture
{
protected:
    // Two files on disk with two hits each, as a text Find in Files leaves them; neither is open.
    void SetUpResults()
    {
        fA = fDir.Write(QStringLiteral("a.txt"), QByteArray("alpha beta\nalpha gamma\n"));
        fB = fDir.Write(QStringLiteral("b.txt"), QByteArray("one alpha\n"));
        RFindRanges* files = FilesList();
        files->fTextMode = 1;
        AddEncodedRecord(files, fA, 23, {{0, 5}, {11, 5}},
                         {Line(QStringLiteral("1")) + Found(QStringLiteral("alpha")),
                          Line(QStringLiteral("2")) + Found(QStringLiteral("alpha"))});
        AddEncodedRecord(files, fB, 10, {{4, 5}}, {Line(QStringLiteral("1")) + Found(QStringLiteral("alpha"))});
        FormOutputFindInFiles->Refresh();
    }

    static QModelIndex Row(int row) { return FilesGrid()->model()->index(row, 1); }

    static TFormEdit* DocumentOf(const QString& name)
    {
        for (TFormEdit* edit : gEditList)
            if (edit->GetFile() && edit->GetFile()->GetName() == name)
                return edit;
        return nullptr;
    }

    QString fA;
    QString fB;
};

TEST_F(FindInFilesPanel, ActivatingAHitOpensItsFileOnce)
{
    SetUpResults();
    FormOutputFindInFiles->ActivateFindInFilesItem(Row(2), 1);
    TFormEdit* a = DocumentOf(fA);
    ASSERT_TRUE(a) << "the file was opened";
    EXPECT_EQ(gEdit, a);
    ASSERT_TRUE(a->GetFindRanges());
    EXPECT_EQ(a->GetFindRanges()->GetTotalFindResults(), 2) << "its record was loaded";
    EXPECT_EQ(a->GetSelStart(), 11);
    EXPECT_EQ(a->GetSelSize(), 5);

    const int files = OpenFileCount();
    RFindRanges* loaded = a->GetFindRanges();
    FormOutputFindInFiles->ActivateFindInFilesItem(Row(1), 1);
    EXPECT_EQ(OpenFileCount(), files) << "not opened again";
    EXPECT_EQ(a->GetFindRanges(), loaded) << "not loaded again";
    EXPECT_EQ(a->GetSelStart(), 0);
}

TEST_F(FindInFilesPanel, ADocumentWithResultsOfItsOwnKeepsThem)
{
    SetUpResults();
    TFormEdit* b = Open(QStringLiteral("b.txt"), QByteArray("one alpha\n"), QStringLiteral("&Text"));
    ASSERT_TRUE(b);
    AddRecord(b->CreateFindRanges(), QStringLiteral("one"), {{0, 3}});
    TFormEdit* other = OpenLines();
    ASSERT_TRUE(other);
    FormOutputFindInFiles->ActivateFindInFilesItem(Row(4), 1);
    EXPECT_EQ(gEdit, b);
    EXPECT_EQ(b->GetFindRanges()->GetRecord(0)->fFindText, QStringLiteral("one"));
    EXPECT_EQ(b->GetSelStart(), 4);
}

TEST_F(FindInFilesPanel, EnterFocusesTheDocumentCtrlReturnKeepsTheGrid)
{
    SetUpResults();
    fFrame->show();
    fWindow->ResultRelays()->On_ShowOutput(2);
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    FilesGrid()->setFocus();
    FilesGrid()->setCurrentIndex(Row(1));
    QTest::keyClick(FilesGrid(), Qt::Key_Return, Qt::ControlModifier);
    TFormEdit* a = DocumentOf(fA);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetSelStart(), 0);
    EXPECT_TRUE(FilesGrid()->hasFocus());

    FilesGrid()->setCurrentIndex(Row(2));
    QTest::keyClick(FilesGrid(), Qt::Key_Return);
    EXPECT_EQ(a->GetSelStart(), 11);
    EXPECT_FALSE(FilesGrid()->hasFocus());
    EXPECT_TRUE(a->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(FindInFilesPanel, RowsOfAClosedFileChangeNoDocument)
{
    SetUpResults();
    TFormEdit* other = OpenLines();
    ASSERT_TRUE(other);
    other->SetSelection(3, 2, 0, 0, -1000000.0, -1000000.0);
    FilesGrid()->setCurrentIndex(Row(1));
    FilesGrid()->setCurrentIndex(Row(2));
    EXPECT_EQ(DocumentOf(fA), nullptr);
    EXPECT_EQ(other->GetSelStart(), 3);
    EXPECT_EQ(other->GetSelSize(), 2);
}

TEST_F(FindInFilesPanel, EmptyListTitlesAndClear)
{
    EXPECT_EQ(FilesGrid()->model()->rowCount(), 1);
    EXPECT_EQ(FormOutputFindInFiles->LabelFindInFiles->text(), QString());
    FormOutputFindInFiles->Refresh();
    EXPECT_EQ(fWindow->DockOutputFindInFiles->windowTitle(), QStringLiteral("Find in Files"));
    SetUpResults();
    EXPECT_EQ(FormOutputFindInFiles->LabelFindInFiles->text(), QStringLiteral("3"));
    EXPECT_EQ(Data(FilesGrid(), 1, 1, Qt::DisplayRole).toString(), QStringLiteral("Line 1"));
    FilesList()->fReplaceResults = 1;
    FormOutputFindInFiles->Refresh();
    EXPECT_EQ(fWindow->DockOutputFindInFiles->windowTitle(), QStringLiteral("Replace in Files"));

    FormOutputFindInFiles->ActivateFindInFilesItem(Row(1), 1);
    TFormEdit* a = DocumentOf(fA);
    ASSERT_TRUE(a);
    ASSERT_GE(a->GetFindInFilesIndex(), 0);
    FormOutputFindInFiles->ActionClear->trigger();
    EXPECT_EQ(Status(), QStringLiteral("Cleared find in files."));
    EXPECT_EQ(FilesList()->GetNumRecords(), 0);
    EXPECT_EQ(a->GetFindInFilesIndex(), -1);
    EXPECT_EQ(FilesGrid()->model()->rowCount(), 1);
    EXPECT_EQ(FormOutputFindInFiles->LabelFindInFiles->text(), QString());
}

TEST_F(FindInFilesPanel, ImportsThroughItsMenuEntry)
{
    const QString csv =
        fDir.Write(QStringLiteral("in.csv"), QByteArray("File,Address,Size,Value\r\n"
                                                        "Found 1 occurrences of 'x' in file 'q.bin'.,,,\r\n"
                                                        "q.bin,10h,1,x\r\n"));
    fChosen = QStringList{csv};
    FormOutputFindInFiles->CreateContextMenu();
    FormOutputFindInFiles->ConfigureContextMenu();
    EXPECT_TRUE(FormOutputFindInFiles->ActionImport->isEnabled()) << "without a document too";
    FormOutputFindInFiles->ActionImport->trigger();
    ASSERT_FALSE(fDialogs.empty());
    EXPECT_EQ(fDialogs.back().caption, QStringLiteral("Import CSV File"));
    EXPECT_EQ(FilesList()->GetTotalFindResults(), 1);
    EXPECT_EQ(FormOutputFindInFiles->LabelFindInFiles->text(), QStringLiteral("1"));
    EXPECT_EQ(FilesList()->GetFindViewStart(1), 16);
}

TEST_F(FindInFilesPanel, OptionBlockOfVersion8004KeepsTheDefaults)
{
    FormOutputFindInFiles->fSplitterWidth = 70;
    FormOutputFindInFiles->fAddressTypeHex = 1;
    const QString name = fDir.Path(QStringLiteral("options.bin"));
    FILE* file = std::fopen(name.toLocal8Bit().constData(), "wb");
    ASSERT_EQ(TFormOutputFindInFiles::WriteOptions(file, 0, FormOutputFindInFiles), 0);
    std::fclose(file);
    FormOutputFindInFiles->fSplitterWidth = 33;
    FormOutputFindInFiles->fAddressTypeHex = 0;
    for (int version : {8004, 16000}) {
        file = std::fopen(name.toLocal8Bit().constData(), "rb");
        ASSERT_EQ(TFormOutputFindInFiles::ReadOptions(file, version, FormOutputFindInFiles), 0);
        std::fclose(file);
        EXPECT_EQ(FormOutputFindInFiles->fSplitterWidth, version == 8004 ? 33 : 70);
        EXPECT_EQ(FormOutputFindInFiles->fAddressTypeHex, version == 8004 ? 0 : 1);
    }
}

} // namespace
