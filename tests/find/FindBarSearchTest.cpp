// The find bar's searches on real find threads and the reports they end in: Return per mode, Find Next with the bar
// hidden, quick find, counting, replacing, the locked range, Replace in Files' question and the texts of every
// outcome.

#include "FindBarFixture.h"
#include "FormOutputFindInFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using FindBarSearch = FindBarFixture;
using FindReports = FindBarFixture;

QByteArray Contents(TFormEdit* edit)
{
    RFile* file = edit->GetFile();
    QByteArray bytes(int(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

TEST_F(FindBarSearch, ReturnFindsAllInFindModeAndTheNextInReplaceMode)
{
    TFormEdit* edit = OpenActive("xx abc yy abc zz abc");
    fBar->show();
    fBar->Setup(0);
    Type(QStringLiteral("abc"));
    fBar->on_EditFindValue_returnPressed();
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(Status(), QStringLiteral("Found 3 occurrences of 'abc'. (press Esc to hide results)"));
    EXPECT_EQ(edit->GetSelStart(), 3);
    EXPECT_EQ(edit->GetSelSize(), 3);
    EXPECT_TRUE(fBar->isHidden()); // hide after search is on
    EXPECT_GT(fHost.clearActionUpdates, 0);
    EXPECT_EQ(fConfig.fFindHistory.Get(0), QStringLiteral("abc,t"));

    fBar->show();
    fBar->Setup(1);
    Type(QStringLiteral("abc"));
    edit->SetSelection(4, 0, 0, -1, -1000000.0, -1000000.0);
    edit->SetCursor(4, 0, -1, 0, 0);
    fBar->on_EditFindValue_returnPressed();
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(Status(), QStringLiteral("Found 'abc'."));
    EXPECT_EQ(edit->GetSelStart(), 10);
    EXPECT_FALSE(fBar->isHidden());
}

TEST_F(FindBarSearch, FindNextRepeatsTheLastSearchWithTheBarHidden)
{
    TFormEdit* edit = OpenActive("abc abc");
    fBar->hide();
    fBar->FindNext(1);
    EXPECT_EQ(fHost.calls, QStringList{QStringLiteral("find command")});

    fBar->show();
    fBar->Setup(1);
    Type(QStringLiteral("abc"));
    fBar->on_ButtonFindNext_clicked();
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(edit->GetSelStart(), 0);
    fBar->hide();
    Type(QStringLiteral("zzz"));
    fBar->FindNext(1);
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(edit->GetSelStart(), 4);
    EXPECT_TRUE(fBar->isHidden());
    EXPECT_EQ(fHost.calls.size(), 1);
}

TEST_F(FindBarSearch, QuickFindTakesAShortSelectionOnly)
{
    TFormEdit* edit = OpenActive(QByteArray("abc ") + QByteArray(2000, 'z') + " abc " + QByteArray(2000, 'z'));
    fBar->show();
    fBar->Setup(0);
    fBar->hide();
    Type(QStringLiteral("zzzz"));
    fHost.find.SetLastFind(QStringLiteral("nothing-like-this"), 0);
    edit->SetSelection(0, 3, 0, -1, -1000000.0, -1000000.0);
    edit->show();
    edit->activateWindow();
    QApplication::setActiveWindow(edit);
    edit->FocusEditor();
    ASSERT_TRUE(WaitUntil([&] { return edit->IsFocused() != 0; }));
    fBar->FindNext(1);
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(edit->GetSelStart(), 2005);
    EXPECT_EQ(fBar->EditFindValue->text(), QStringLiteral("abc"));

    // A selection of 2000 bytes is no value: the field keeps its text and the last search repeats.
    Type(QStringLiteral("keep"));
    edit->SetSelection(4, 2000, 0, -1, -1000000.0, -1000000.0);
    fBar->FindNext(1);
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(fBar->EditFindValue->text(), QStringLiteral("keep"));
    EXPECT_EQ(edit->GetSelStart(), 2005);
    EXPECT_EQ(edit->GetSelSize(), 3);
}

TEST_F(FindBarSearch, CountingAndTemplateTypesRefuseWithTheirMessages)
{
    TFormEdit* edit = OpenActive("abc");
    fBar->hide();
    {
        BoxCloser closer;
        fBar->Count();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Please make a selection before counting occurrences."));
    }
    EXPECT_EQ(edit->GetThreadFind(), nullptr);

    fBar->show();
    fBar->Setup(1);
    TFormFindBar::fFindType[fBar->GetFindGroup()] = 15;
    Type(QStringLiteral("name"));
    Type(QStringLiteral("other"), fBar->EditReplaceValue);
    BoxCloser closer;
    fBar->On_ButtonReplaceAll_clicked();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text,
              QStringLiteral("Error: Replace currently not supported with variable names or values."));
    EXPECT_EQ(fConfig.fFindHistory.GetCount(), 0);
    EXPECT_EQ(fConfig.fReplaceHistory.GetCount(), 0);
}

TEST_F(FindBarSearch, CountLeavesTheBarOpen)
{
    TFormEdit* edit = OpenActive("abc abc abc");
    fBar->show();
    fBar->Setup(0);
    Type(QStringLiteral("abc"));
    fBar->Count();
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(Status(), QStringLiteral("Counted 3 occurrences of 'abc'."));
    EXPECT_FALSE(fBar->isHidden());
}

struct RangeCase
{
    Rint64 start, size, wantStart, wantSize;
};

TEST_F(FindBarSearch, TheLockedRangeIsCutToTheData)
{
    TFormEdit* edit = OpenActive("0123456789");
    Rint64 start = -1, size = -1;
    TFormFindBar::CalculateSearchRange(edit, &start, &size);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(size, 0);
    const RangeCase cases[] = {{2, 4, 2, 4}, {6, 10, 6, 4}, {20, 5, 10, 0}, {-3, -2, 0, 0}};
    edit->SetLockedFindRange(1);
    for (const RangeCase& c : cases) {
        edit->SetLockedFindSpan(c.start, c.size);
        TFormFindBar::CalculateSearchRange(edit, &start, &size);
        EXPECT_EQ(start, c.wantStart) << c.start;
        EXPECT_EQ(size, c.wantSize) << c.start;
    }
}

TEST_F(FindBarSearch, ReplaceAllReplacesAndReports)
{
    TFormEdit* edit = OpenActive("abc-abc-abc-abc-abc");
    fBar->show();
    fBar->Setup(1);
    Type(QStringLiteral("abc"));
    Type(QStringLiteral("xyz"), fBar->EditReplaceValue);
    fBar->On_ButtonReplaceAll_clicked();
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(Contents(edit), QByteArray("xyz-xyz-xyz-xyz-xyz"));
    EXPECT_EQ(Status(), QStringLiteral("Replaced 5 occurrences of 'abc'."));
    EXPECT_EQ(fConfig.fReplaceHistory.Get(0), QStringLiteral("xyz,t"));
}

TEST_F(FindBarSearch, ReplaceInFilesAsksFirst)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc abc");
    file.close();
    TFormOutputFindInFiles panel;
    FormOutputFindInFiles = &panel;
    fBar->show();
    fBar->Setup(3);
    Type(QStringLiteral("abc"));
    Type(QStringLiteral("xyz"), fBar->EditReplaceValue);
    Type(folder.path(), fBar->EditFindIn);

    fHost.answerRole = QMessageBox::RejectRole;
    fBar->On_ButtonReplaceAll_clicked();
    ASSERT_EQ(fHost.asked.size(), 1);
    EXPECT_EQ(fHost.asked[0], QStringLiteral("Undo is not supported on a replace in files operation.\nAre you sure "
                                             "you want to continue?|Do not show this message again|C&ontinue|&Cancel"));
    EXPECT_EQ(fBar->GetThreadFindInFiles(), nullptr);
    EXPECT_FALSE(fHost.calls.contains(QStringLiteral("clear files 0")));

    fHost.answerRole = QMessageBox::AcceptRole;
    fHost.answerCheck = 1;
    fBar->On_ButtonReplaceAll_clicked();
    ASSERT_TRUE(FinishFiles());
    EXPECT_EQ(fConfig.fAskReplaceInFiles, 0);
    EXPECT_TRUE(fHost.calls.contains(QStringLiteral("clear files 0")));
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), QByteArray("xyz xyz"));
    EXPECT_EQ(Status(), QStringLiteral("Replaced 2 occurrences of 'abc' in 1 files (searched 1 files)."));

    // Nothing is left to replace: the run says so in a box.
    BoxCloser closer;
    fBar->On_ButtonReplaceAll_clicked();
    EXPECT_EQ(fHost.asked.size(), 2) << "the question was turned off";
    FinishFiles();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("No occurrences of 'abc' found."));
    FormOutputFindInFiles = nullptr;
}

TEST_F(FindBarSearch, EmptyingTheFieldDuringIncrementalSearchLeavesAnEmptySelection)
{
    TFormEdit* edit = OpenActive("hello abc world");
    TFormFindBar::fOptions.fIncremental = 1;
    fBar->show();
    fBar->Setup(0);
    edit->SetIncrementalSearchPos(2);
    fBar->EditFindValue->setText(QStringLiteral("abc"));
    fBar->on_EditFindValue_textEdited(QStringLiteral("abc"));
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(edit->GetSelStart(), 6);
    EXPECT_EQ(fConfig.fFindHistory.GetCount(), 0) << "incremental searches are not remembered";
    const Rint64 began = edit->GetIncrementalSearchPos();
    fBar->EditFindValue->clear();
    fBar->on_EditFindValue_textEdited(QString());
    EXPECT_EQ(edit->GetSelSize(), 0);
    EXPECT_EQ(edit->GetCursorPos(), began);
}

// ---- Reports ----

TEST_F(FindReports, NoMoreOccurrencesTurnsTheFieldToTheWarningColourUntilTheNextKey)
{
    TFormEdit* edit = OpenActive("abc only once");
    TFormFindBar::fOptions.fWrap = 0;
    fBar->show();
    fBar->Setup(1);
    Type(QStringLiteral("abc"));
    edit->SetSelection(0, 3, 0, -1, -1000000.0, -1000000.0);
    fBar->on_ButtonFindNext_clicked();
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(Status(), QStringLiteral("No more occurrences of 'abc' found."));
    EXPECT_TRUE(StatusIsWarning());
    EXPECT_EQ(fBar->GetFindError(), 1);
    QColor warning = R_MakeQColor(gTheme->GetWarningColor().back);
    EXPECT_EQ(fBar->EditFindValue->palette().color(QPalette::Base).rgb(), warning.rgb());
    fBar->on_EditFindValue_textEdited(QStringLiteral("abcd"));
    EXPECT_EQ(fBar->GetFindError(), 0);
    EXPECT_NE(fBar->EditFindValue->palette().color(QPalette::Base).rgb(), warning.rgb());
}

TEST_F(FindReports, AWrappedSearchSelectsTheHit)
{
    TFormEdit* edit = OpenActive("abc then more text");
    fBar->show();
    fBar->Setup(1);
    Type(QStringLiteral("abc"));
    edit->SetSelection(10, 0, 0, -1, -1000000.0, -1000000.0);
    edit->SetCursor(10, 0, -1, 0, 0);
    fBar->on_ButtonFindNext_clicked();
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(Status(), QStringLiteral("Search wrapped."));
    EXPECT_EQ(edit->GetSelStart(), 0);
    EXPECT_EQ(edit->GetSelSize(), 3);
}

TEST_F(FindReports, ReplaceNextNamesBothValuesAndLongValuesAreCut)
{
    TFormEdit* edit = OpenActive("abc abc");
    fBar->show();
    fBar->Setup(1);
    Type(QStringLiteral("abc"));
    Type(QStringLiteral("xyz"), fBar->EditReplaceValue);
    edit->SetSelection(0, 3, 0, -1, -1000000.0, -1000000.0);
    fBar->on_ButtonReplaceNext_clicked();
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(Status(), QStringLiteral("Replaced 'abc' with 'xyz'."));

    const QString value(300, QLatin1Char('q'));
    Type(value);
    fBar->on_ButtonFindNext_clicked();
    ASSERT_TRUE(Finish(edit));
    EXPECT_EQ(Status(),
              QStringLiteral("No occurrences of '") + QString(128, QLatin1Char('q')) + QStringLiteral("...' found."));
}

TEST_F(FindReports, ErrorCodesHaveTheirTexts)
{
    TFormEdit* edit = OpenActive("x");
    fBar->ShowFindError(RFind::kReadError, QStringLiteral("v"), 0x1A2B);
    EXPECT_EQ(Status(), QStringLiteral("Read error occurred near address '1A2Bh'. Find stopped."));
    BoxCloser closer;
    fBar->On_ShowSavingFileError(QStringLiteral("x.bin"), -2);
    fBar->On_ShowSearchingFile(3, QStringLiteral("x.bin"));
    EXPECT_EQ(Status(), QStringLiteral("Searching 3 files 'x.bin'... (click Cancel to stop)"));
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text,
              QStringLiteral("Error: A problem occurred writing the file 'x.bin' to disk. The disk may be full. (2)"));
    (void)edit;
}

TEST_F(FindReports, AReportForAClosedDocumentIsDropped)
{
    TFormEdit* edit = OpenActive("abc");
    gEditList.removeAll(edit);
    const size_t before = fMain.calls.size();
    fBar->On_FindFinished(edit, RThreadFind::kFindAll, 0, 0, 0, QStringLiteral("abc"), 0, 3, -1);
    RFindRanges stranger;
    fBar->On_FindRangesUpdated(edit, &stranger, 0, 3);
    EXPECT_EQ(fMain.calls.size(), before);
    gEditList.append(edit);
    // A list the document no longer owns is left alone too.
    fBar->On_FindRangesUpdated(edit, &stranger, 0, 3);
    EXPECT_EQ(stranger.fResultsShown, 0);
}

TEST_F(FindReports, FindInFilesCountsHitsAndFiles)
{
    QTemporaryDir folder;
    for (int i = 0; i < 12; ++i) {
        QFile file(folder.filePath(QStringLiteral("f%1.txt").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(i == 3 ? "abc abc abc" : i == 7 ? "abc x abc" : "nothing here");
    }
    TFormOutputFindInFiles panel;
    FormOutputFindInFiles = &panel;
    fBar->show();
    fBar->Setup(2);
    Type(QStringLiteral("abc"));
    Type(folder.path(), fBar->EditFindIn);
    Type(QStringLiteral("*"), fBar->EditFileTypes);
    fBar->On_ButtonFindAll_clicked();
    ASSERT_TRUE(FinishFiles());
    EXPECT_EQ(Status(), QStringLiteral("Found 5 occurrences of 'abc' in 2 files (searched 12 files)."));
    EXPECT_EQ(fConfig.fFindInFilesDirHistory.Get(0), folder.path());

    // A project search without a project.
    Type(QStringLiteral("Current Project"), fBar->EditFindIn);
    BoxCloser closer;
    fBar->On_ButtonFindAll_clicked();
    ASSERT_TRUE(FinishFiles());
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: No project is open for searching."));
    FormOutputFindInFiles = nullptr;
}

} // namespace
