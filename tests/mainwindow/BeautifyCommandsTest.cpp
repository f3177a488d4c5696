#include "BuildPaths.h"
#include "FormBeautify.h"
#include "FormEdit.h"
#include "MenuWindowFixture.h"
#include "RBeautify.h"
#include "RFile.h"
#include "RUndoStack.h"

#include <QPushButton>
#include <QTimer>

// Format > Beautify and Beautify Again in the main window: the dialog's preview kept or taken back, the document's
// mode remembered, and a second beautify of formatted text that changes and records nothing.

namespace {

const QByteArray kBadC = "int f()\n{\nif (x) {\nreturn 1;\n}\n}\n";

class BeautifyCommands : public MenuWindowFixture
{
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        RBeautify::SetLibraryFolder(QString::fromUtf8(buildpaths::BeautifyEngines()), true);
        fSavedOptions = TFormBeautify::fOptions;
    }
    void TearDown() override
    {
        TFormBeautify::fOptions = fSavedOptions;
        MenuWindowFixture::TearDown();
    }

    static QByteArray Bytes(TFormEdit* document)
    {
        RFile* file = document->GetFile();
        QByteArray bytes(qsizetype(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    // Runs the Beautify command, pressing the dialog's button once it shows; what the document held meanwhile.
    QByteArray RunDialog(bool beautify)
    {
        QByteArray previewed;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!FormBeautify || !FormBeautify->isVisible())
                return;
            timer.stop();
            previewed = Bytes(gEdit);
            (beautify ? FormBeautify->fButtonBeautify : FormBeautify->fButtonCancel)->click();
        });
        timer.start();
        fWindow->ActionFormatBeautify->trigger();
        return previewed;
    }

    TFormBeautifyOptions fSavedOptions;
};

TEST_F(BeautifyCommands, TheDialogPreviewsAndKeepsOrTakesBack)
{
    TFormEdit* document = OpenAs("a.txt", kBadC, "&Text");
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(fWindow->ActionFormatBeautify->isEnabled());
    const QByteArray previewed = RunDialog(false);
    EXPECT_NE(previewed, kBadC) << "the preview shows in the document";
    EXPECT_EQ(Bytes(document), kBadC);

    EXPECT_EQ(RunDialog(true), previewed);
    EXPECT_EQ(Bytes(document), previewed);
    EXPECT_EQ(document->GetBeautifyMode(), 0) << "the chosen mode is the document's now";
    document->EditorUndo();
    EXPECT_EQ(Bytes(document), kBadC) << "one undo step";
}

TEST_F(BeautifyCommands, BeautifyAgainChangesFormattedTextNoMore)
{
    TFormEdit* document = OpenAs("a.txt", kBadC, "&Text");
    ASSERT_NE(document, nullptr);
    document->SetBeautifyMode(RBeautify::kModeC);
    fWindow->ActionFormatBeautifyAgain->trigger();
    const QByteArray formatted = Bytes(document);
    EXPECT_NE(formatted, kBadC);
    RUndoStack* stack = document->GetFile()->GetUndoStack();
    const int undo = stack->GetUndoCount();
    fWindow->ActionFormatBeautifyAgain->trigger();
    EXPECT_EQ(Bytes(document), formatted);
    EXPECT_EQ(stack->GetUndoCount(), undo) << "no undo step for an unchanged text";
    document->EditorUndo();
    EXPECT_EQ(Bytes(document), kBadC);
}

} // namespace
