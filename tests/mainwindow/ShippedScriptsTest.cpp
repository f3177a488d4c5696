// The shipped scripts in the main window with the real interpreter thread, each run from its shipped file on an
// open document: their questions go through the script input dialogs and message boxes (answered here), their edits
// land as one undo step, and bad answers are refused with a message and no change.

#include "BoxAnswerer.h"
#include "DialogAnswerer.h"
#include "ExecuteFixture.h"
#include "FormInput.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "ShippedFiles.h"

#include <QFile>
#include <deque>

namespace shippedscripts {

class ShippedScripts : public ExecuteFixture
{
protected:
    void TearDown() override
    {
        RFileDialog::SetAnswer(nullptr);
        ExecuteFixture::TearDown();
    }

    // Runs the shipped script on the document and waits for it to end.
    void RunShipped(const char* name, TFormEdit* target)
    {
        const QString path = shipped::NewestPath(QLatin1String(name));
        ASSERT_FALSE(path.isEmpty()) << name;
        ASSERT_EQ(Queue(1, target, path), 0) << name;
        ASSERT_TRUE(WaitIdle(120000)) << name;
    }

    // A small script of the test's own, for what a user would do by hand first (select, copy).
    void RunOwn(const QByteArray& source, TFormEdit* target)
    {
        ASSERT_EQ(Queue(1, target, Source(QStringLiteral("own.zsc"), source)), 0);
        ASSERT_TRUE(WaitIdle(120000));
    }

    // Answers the next number dialog with the text, or cancels it when the text is null.
    void AnswerNumber(const char* text)
    {
        fInputs.Add([text](TFormInput* dialog) {
            if (!text) {
                dialog->GetCancelButton()->click();
                return;
            }
            dialog->EditValue->setText(QLatin1String(text));
            dialog->GetOkButton()->click();
        });
    }

    static QByteArray Bytes(TFormEdit* document)
    {
        RFile* file = document->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<uchar*>(bytes.data()), 1);
        return bytes;
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    DialogAnswerer<TFormInput> fInputs;
    BoxAnswerer fBoxes;
};

} // namespace shippedscripts

using namespace shippedscripts;

TEST_F(ShippedScripts, IsASCIIReportsATextFileAndNamesTheFirstOtherByte)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* report;
    } cases[] = {
        {"text", "plain text\twith tabs\r\nand lines\n", "The file is ASCII: all 32 bytes."},
        {"binary", QByteArray("header\n\0\x80", 9), "The file is not ASCII: byte 0x00 at offset 7 (0x7)."},
        {"high", QByteArray("ab") + char(0xE9), "The file is not ASCII: byte 0xE9 at offset 2 (0x2)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = Open(QLatin1String(c.name) + QStringLiteral(".bin"), c.bytes);
        const int boxes = int(fBoxes.texts.size());
        RunShipped("IsASCII.zsc", document);
        EXPECT_TRUE(Output().contains(QLatin1String(c.report))) << Output().toStdString();
        ASSERT_EQ(fBoxes.texts.size(), boxes + 1);
        EXPECT_TRUE(fBoxes.texts.last().startsWith(QLatin1String(c.report).chopped(1)))
            << fBoxes.texts.last().toStdString();
        EXPECT_EQ(Bytes(document), c.bytes);
    }
}

// The selection, or after a Yes the whole file, is filled; Undo takes the whole fill back at once.
TEST_F(ShippedScripts, RandomizeFillsTheSelectionOrTheWholeFileAsOneUndoStep)
{
    const QByteArray original(4096, 'A');
    TFormEdit* document = Open(QStringLiteral("r.bin"), original);
    RunOwn("SetSelection(100, 1000);\n", document);
    RunShipped("Randomize.zsc", document);
    const QByteArray filled = Bytes(document);
    ASSERT_EQ(filled.size(), original.size());
    EXPECT_EQ(filled.left(100), original.left(100));
    EXPECT_EQ(filled.mid(1100), original.mid(1100));
    // Random bytes may leave a few as they were, or none (a thousand bytes without an 'A' come one run in fifty).
    EXPECT_LT(filled.mid(100, 1000).count('A'), 100) << "the selection is filled";
    document->EditorUndo();
    EXPECT_EQ(Bytes(document), original);

    // Nothing selected: a No leaves the file alone, a Yes fills all of it.
    RunOwn("SetSelection(0, 0);\n", document);
    fBoxes.SetAnswers({"&No"});
    RunShipped("Randomize.zsc", document);
    EXPECT_EQ(Bytes(document), original);
    fBoxes.SetAnswers({"&Yes"});
    RunShipped("Randomize.zsc", document);
    EXPECT_LT(Bytes(document).count('A'), 100);
    ASSERT_GE(fBoxes.texts.size(), 2);
    EXPECT_EQ(fBoxes.texts.last(), "Nothing is selected. Fill the whole file with random bytes?");
    document->EditorUndo();
    EXPECT_EQ(Bytes(document), original);
}

TEST_F(ShippedScripts, MultiplePastePastesTheClipboardCountTimesAsOneUndoStep)
{
    const QByteArray original("0123456789");
    TFormEdit* document = Open(QStringLiteral("p.txt"), original);
    RunOwn("SetSelection(0, 2);\nCopyToClipboard();\n", document);
    document->SetSelection(5, 0, 0, 0, 0);
    document->SetCursor(5, 0, 0, 0, 0);
    ASSERT_EQ(document->GetSelSize(), 0);
    AnswerNumber("3");
    RunShipped("MultiplePaste.zsc", document);
    EXPECT_EQ(fInputs.answered, 1);
    EXPECT_EQ(Bytes(document), QByteArray("01234010101") + "56789");
    document->EditorUndo();
    EXPECT_EQ(Bytes(document), original);

    // A count below 1 is refused with a message; a cancelled dialog changes nothing either.
    for (const char* count : {"0", "-1"}) {
        SCOPED_TRACE(count);
        AnswerNumber(count);
        RunShipped("MultiplePaste.zsc", document);
        EXPECT_EQ(Bytes(document), original);
        ASSERT_FALSE(fBoxes.texts.isEmpty());
        EXPECT_EQ(fBoxes.texts.last(), "The count must be a number from 1 to 1000000; nothing was pasted.");
    }
    const int boxes = int(fBoxes.texts.size());
    AnswerNumber(nullptr);
    RunShipped("MultiplePaste.zsc", document);
    EXPECT_EQ(Bytes(document), original);
    EXPECT_EQ(fBoxes.texts.size(), boxes);
}

// Split into numbered pieces beside the file, joined back into a file equal to the original; a bad piece size and
// a missing piece are refused with a message and write nothing.
TEST_F(ShippedScripts, SplitFileAndJoinFileRoundTripAndRefuseBadInput)
{
    QByteArray original;
    for (int i = 0; i < 2500; ++i)
        original += char(i * 7 + i / 256);
    TFormEdit* document = Open(QStringLiteral("whole.bin"), original);
    const QString whole = document->GetFilename();

    AnswerNumber("0");
    RunShipped("SplitFile.zsc", document);
    EXPECT_FALSE(QFile::exists(whole + ".001"));
    ASSERT_FALSE(fBoxes.texts.isEmpty());
    EXPECT_EQ(fBoxes.texts.last(), "The piece size must be 1 byte or more; nothing was written.");

    AnswerNumber("1000");
    RunShipped("SplitFile.zsc", document);
    EXPECT_EQ(ReadAll(whole + ".001"), original.left(1000));
    EXPECT_EQ(ReadAll(whole + ".002"), original.mid(1000, 1000));
    EXPECT_EQ(ReadAll(whole + ".003"), original.mid(2000));
    EXPECT_FALSE(QFile::exists(whole + ".004"));
    EXPECT_EQ(Bytes(document), original);

    // The first piece, then the name to save under.
    const QString joined = fDir.Path(QStringLiteral("joined.bin"));
    std::deque<QStringList> answers = {{whole + ".001"}, {joined}};
    RFileDialog::SetAnswer([&answers](const RFileDialog::Request&) {
        if (answers.empty())
            return QStringList();
        QStringList next = answers.front();
        answers.pop_front();
        return next;
    });
    RunShipped("JoinFile.zsc", nullptr);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(ReadAll(joined), original);

    ASSERT_TRUE(QFile::remove(whole + ".002"));
    const QString again = fDir.Path(QStringLiteral("again.bin"));
    answers = {{whole + ".001"}, {again}};
    RunShipped("JoinFile.zsc", nullptr);
    EXPECT_FALSE(QFile::exists(again));
    ASSERT_FALSE(fBoxes.texts.isEmpty());
    EXPECT_EQ(fBoxes.texts.last(), "The piece '" + whole + ".002' is missing; nothing was joined.");
}
