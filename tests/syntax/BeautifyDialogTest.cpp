#include "BeautifyFixture.h"
#include "RFile.h"

#include <QTemporaryDir>

// The beautify dialog's live preview, its run and its answers, on documents offscreen.

namespace {

const QByteArray kBadC = "int f()\n{\nif (x) {\nreturn 1;\n}\n}\n";

class BeautifyDialog : public BeautifyFixture
{
protected:
    // Presses a button of the dialog's button box as the user does.
    void Press(QPushButton* button) { fDialog->on_ButtonBox_clicked(button); }

    // What the engine makes of the bytes with the dialog's current options, beside the document.
    QByteArray Expected(int mode, const QByteArray& bytes, const QString& options)
    {
        RBeautify beautify;
        beautify.SetOptions(options);
        QByteArray text = bytes;
        text.append(2, '\0');
        Rint64 size = 0;
        std::unique_ptr<char[]> result(beautify.BeautifyString(mode, kAscii, 0, text.constData(), bytes.size(), &size));
        return result ? QByteArray(result.get(), qsizetype(size)) : QByteArray();
    }
};

TEST_F(BeautifyDialog, PreviewShowsAtOnceAndCancelPutsEverythingBack)
{
    TFormEdit* document = OpenText(kBadC);
    Place(document, 9, 0, 9);
    const int undo = UndoCount(document);
    fDialog->Setup(-1, document);
    EXPECT_EQ(fDialog->ListMode->currentRow(), 0) << "no mode opens on C/C++";
    EXPECT_TRUE(fDialog->CheckPreview->isEnabled());
    EXPECT_EQ(fDialog->CheckPreview->text(), "Show Preview");
    const QByteArray allman = Expected(0, kBadC, fDialog->GetCurrentOptions());
    ASSERT_NE(allman, kBadC);
    EXPECT_EQ(Bytes(document), allman);
    EXPECT_EQ(fDialog->fPreviewActive, 1);

    // Each change shows its own result, never one on top of another.
    ChooseBrace("Java");
    const QByteArray java = Expected(0, kBadC, fDialog->GetCurrentOptions());
    EXPECT_NE(java, allman);
    EXPECT_EQ(Bytes(document), java);

    // Unticking the preview takes it back; ticking it applies it again.
    fDialog->CheckPreview->setChecked(false);
    fDialog->on_CheckPreview_clicked(false);
    EXPECT_EQ(Bytes(document), kBadC);
    fDialog->CheckPreview->setChecked(true);
    fDialog->on_CheckPreview_clicked(true);
    EXPECT_EQ(Bytes(document), java);

    Press(fDialog->fButtonCancel);
    EXPECT_EQ(fDialog->result(), QDialog::Rejected);
    EXPECT_EQ(Bytes(document), kBadC);
    EXPECT_EQ(UndoCount(document), undo);
    EXPECT_EQ(Cursor(document), 9);
    EXPECT_EQ(SelSize(document), 0);
    // The remembered text stays as it was.
    EXPECT_TRUE(TFormBeautify::GetBeautifyOptions(0).startsWith("style=allman\n"));
}

TEST_F(BeautifyDialog, EscapeAndTheCloseButtonTakeThePreviewBackToo)
{
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        TFormEdit* document = OpenText(kBadC);
        Place(document, 12, 6);
        fDialog->Setup(0, document);
        ASSERT_NE(Bytes(document), kBadC);
        if (way == 0)
            fDialog->reject();
        else
            fDialog->close();
        EXPECT_EQ(Bytes(document), kBadC);
        EXPECT_EQ(SelStart(document), 12);
        EXPECT_EQ(SelSize(document), 6);
        EXPECT_EQ(Cursor(document), 18);
    }
}

TEST_F(BeautifyDialog, AcceptingKeepsThePreviewAndRemembersTheOptions)
{
    TFormEdit* document = OpenText(kBadC);
    fDialog->Setup(0, document);
    ChooseBrace("Stroustrup");
    const QByteArray shown = Bytes(document);
    const int undo = UndoCount(document);
    Press(fDialog->fButtonBeautify);
    EXPECT_EQ(fDialog->result(), QDialog::Accepted);
    EXPECT_EQ(fDialog->fPreviewActive, 1);
    EXPECT_EQ(fDialog->fPreviewResult, 0);
    EXPECT_EQ(Bytes(document), shown);
    EXPECT_EQ(UndoCount(document), undo);
    EXPECT_TRUE(TFormBeautify::GetBeautifyOptions(0).contains("style=stroustrup\n"));
    fDialog->ShowResultMessage(fDialog->fPreviewResult);
    EXPECT_EQ(LastStatus(), "Beautified code.");

    // Beautify Again with the remembered text: the document is formatted already.
    document->SetBeautifyMode(fDialog->fMode);
    EXPECT_EQ(document->GetBeautifyMode(), 0);
    EXPECT_EQ(fDialog->PerformBeautify(document, 0), 200);
    EXPECT_EQ(LastStatus(), "No changes were made. Code already beautified.");
    EXPECT_EQ(UndoCount(document), undo);
}

TEST_F(BeautifyDialog, InvalidInputKeepsTheDialogOpenWithoutAPreview)
{
    TFormEdit* document = OpenText(kBadC);
    fDialog->Setup(0, document);
    fDialog->EditIndent->setText("x");
    emit fDialog->EditIndent->textEdited("x");
    EXPECT_EQ(Bytes(document), kBadC) << "no preview of invalid input";
    BoxAnswerer boxes;
    Press(fDialog->fButtonBeautify);
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_NE(fDialog->result(), QDialog::Accepted);
}

TEST_F(BeautifyDialog, SelectionsAreBeautifiedAndSelectedAgain)
{
    const QByteArray text = "//\n{\nx;\n}\n//";
    for (const bool cursorAtStart : {false, true}) {
        SCOPED_TRACE(cursorAtStart);
        TFormEdit* document = OpenText(text);
        Place(document, 3, 7, cursorAtStart ? 3 : 10);
        TFormBeautify::fOptions.fShowPreview = 0;
        fDialog->Setup(0, document);
        EXPECT_EQ(Bytes(document), text);
        document->SetBeautifyMode(0);
        EXPECT_EQ(fDialog->PerformBeautify(document, 0), 0);
        EXPECT_EQ(Bytes(document), QByteArray("//\n{\n    x;\n}\n//"));
        EXPECT_EQ(SelStart(document), 3);
        EXPECT_EQ(SelSize(document), 11);
        EXPECT_EQ(Cursor(document), cursorAtStart ? 3 : 14);
    }
}

TEST_F(BeautifyDialog, AnEmptyDocumentHasNothingToTakeBack)
{
    TFormEdit* document = OpenText("");
    fDialog->Setup(0, document);
    EXPECT_EQ(fDialog->fPreviewResult, 0);
    fDialog->reject();
    EXPECT_EQ(Bytes(document), QByteArray());
    EXPECT_EQ(UndoCount(document), 0);
}

TEST_F(BeautifyDialog, LargeRangesGetNoPreviewAndAQuestion)
{
    TFormBeautify::fOptions.fShowPreview = 0;
    TFormEdit* document = OpenText("x");
    // Fill blocks: fifty megabytes without the memory behind them.
    ASSERT_GT(document->GetFile()->InsertBytes(1, TFormBeautify::kLargeRange, nullptr, ' ', -1), 0);
    struct Case
    {
        Rint64 size;
        bool asked;
    };
    for (const Case c : {Case{TFormBeautify::kLargeRange, true}, Case{TFormBeautify::kLargeRange - 1, false}}) {
        SCOPED_TRACE(c.size);
        fQuestions.clear();
        Place(document, 0, c.size);
        fDialog->Setup(0, document);
        EXPECT_EQ(fDialog->CheckPreview->isEnabled(), !c.asked);
        EXPECT_EQ(fDialog->CheckPreview->text(), c.asked ? "Show Preview (not available)" : "Show Preview");
        fAnswerBeautify = false;
        Press(fDialog->fButtonBeautify);
        EXPECT_EQ(fQuestions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(fQuestions[0], "Beautifying this selection may be slow and use a large amount of memory. Are you "
                                     "sure you want to continue?");
            EXPECT_EQ(fCheckTexts[0], "Always beautify");
            EXPECT_NE(fDialog->result(), QDialog::Accepted) << "cancelled: the dialog stays open";
        }
    }
    // Without a selection the whole file is the range; "Always beautify" ends the questions for the run.
    Place(document, 0, 0);
    fQuestions.clear();
    fAnswerBeautify = true;
    fTickAlways = 1;
    EXPECT_EQ(fDialog->CheckCancelLargeFiles(document), 0);
    ASSERT_EQ(fQuestions.size(), 1);
    EXPECT_TRUE(fQuestions[0].startsWith("Beautifying this file "));
    EXPECT_EQ(fDialog->CheckCancelLargeFiles(document), 0);
    EXPECT_EQ(fQuestions.size(), 1);
    EXPECT_EQ(TFormBeautify::fOptions.fAskLargeFiles, 0);
}

TEST_F(BeautifyDialog, ResultsAreReportedByTheirCode)
{
    struct Case
    {
        int result;
        const char* status;
        bool box;
    };
    const Case cases[] = {{0, "Beautified code.", false},
                          {200, "No changes were made. Code already beautified.", false},
                          {-1, "", false},
                          {-99, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        fWindow.calls.clear();
        BoxAnswerer boxes;
        fDialog->ShowResultMessage(c.result);
        EXPECT_EQ(LastStatus(), c.status);
        EXPECT_EQ(boxes.texts.size(), c.box ? 1 : 0);
        if (c.box) {
            EXPECT_TRUE(boxes.texts[0].contains("Could not beautify code. A required DLL was missing."));
        }
    }
}

TEST_F(BeautifyDialog, BeautifyAgainUsesTheTargetDocumentsOwnCursor)
{
    TFormEdit* first = OpenText(kBadC);
    Place(first, 20, 0, 20);
    fDialog->Setup(0, first);
    fDialog->reject();
    TFormEdit* second = OpenText(kBadC);
    Place(second, 4, 0, 4);
    second->SetBeautifyMode(0);
    EXPECT_EQ(fDialog->PerformBeautify(second, 0), 0);
    EXPECT_EQ(Cursor(second), 4);
}

// An empty folder hides the engines, also those an earlier case loaded.
class BeautifyDialogMissing : public BeautifyDialog
{
};

TEST_F(BeautifyDialogMissing, AMissingEngineLeavesTheDocumentAndItsUndoAlone)
{
    QTemporaryDir empty;
    RBeautify::SetLibraryFolder(empty.path(), false);
    TFormEdit* document = OpenText(kBadC);
    const int undo = UndoCount(document);
    fDialog->Setup(0, document);
    EXPECT_EQ(fDialog->fPreviewResult, -99);
    EXPECT_EQ(LastStatus(), "Could not load astyle DLL.");
    fDialog->reject();
    EXPECT_EQ(Bytes(document), kBadC);
    EXPECT_EQ(UndoCount(document), undo);

    BoxAnswerer boxes;
    document->SetBeautifyMode(0);
    EXPECT_EQ(fDialog->PerformBeautify(document, 0), -99);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("Could not beautify code. A required DLL was missing."));
}

} // namespace
