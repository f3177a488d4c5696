#include "FormEdit.h"
#include "FormSort.h"
#include "RGroupBox.h"
#include "SortDocumentFixture.h"

#include <QPushButton>
#include <cstdio>
#include <string>

// The Sort dialog over real documents: the sort type it offers, the key list from the first line, the range
// buttons, the refusals of its input and the stored options across configuration versions.

namespace {

class SortDialog : public SortDocumentFixture
{
protected:
    void SetUp() override
    {
        SortDocumentFixture::SetUp();
        fSaved = TFormSort::fOptions;
        TFormSort::fOptions = TSortOptions();
        fDialog = std::make_unique<TFormSort>(nullptr, Qt::Dialog);
    }
    void TearDown() override
    {
        fDialog.reset();
        TFormSort::fOptions = fSaved;
        SortDocumentFixture::TearDown();
    }

    std::string Validate(int* result)
    {
        BoxCloser closer;
        *result = fDialog->ValidateInput();
        return closer.seen.empty() ? std::string()
                                   : closer.seen.front().text.remove(QStringLiteral("Error: ")).toStdString();
    }

    std::unique_ptr<TFormSort> fDialog;
    TSortOptions fSaved;
};

TEST_F(SortDialog, SortTypeFollowsTheProfile)
{
    fDialog->Setup(OpenText(QByteArray("a\n")));
    EXPECT_TRUE(fDialog->RadioText->isChecked());
    EXPECT_EQ(fDialog->RadioText->text(), QStringLiteral("&Text Lines"));
    fDialog->Setup(OpenHexDocument(QByteArray("a\n")));
    EXPECT_TRUE(fDialog->RadioBinary->isChecked());
    EXPECT_EQ(fDialog->RadioBinary->text(), QStringLiteral("Bi&nary Records"));
    EXPECT_EQ(fDialog->StackOptions->currentIndex(), 1);
    EXPECT_EQ(fDialog->windowTitle(), QStringLiteral("Sort"));
    EXPECT_EQ(fDialog->ButtonSort->text(), QStringLiteral("&Sort"));
    EXPECT_EQ(fDialog->ComboDataType->count(), 14);
}

TEST_F(SortDialog, KeyListShowsFirstLineFields)
{
    TSortOptions& options = TFormSort::fOptions;
    options.fUseDelimiter = 1;
    options.fDelimiterType = 0;
    fDialog->Setup(OpenText(QByteArray("a,b,c\nx,y\n")));
    ASSERT_EQ(fDialog->ComboKey->count(), 30);
    EXPECT_EQ(fDialog->ComboKey->itemText(0), QStringLiteral("1 (a)"));
    EXPECT_EQ(fDialog->ComboKey->itemText(1), QStringLiteral("2 (b)"));
    EXPECT_EQ(fDialog->ComboKey->itemText(2), QStringLiteral("3 (c)"));
    for (int n = 4; n <= 30; ++n)
        EXPECT_EQ(fDialog->ComboKey->itemText(n - 1), QString::number(n));

    fDialog->Setup(OpenText(QByteArray("abcdefghijklmnopqrstuvwxy,z\n")));
    EXPECT_EQ(fDialog->ComboKey->itemText(0), QStringLiteral("1 (abcdefghijklmnopqrst...)"));

    // Without the delimiter the entries are bare numbers.
    options.fUseDelimiter = 0;
    fDialog->Setup(OpenText(QByteArray("a,b\n")));
    EXPECT_EQ(fDialog->ComboKey->count(), 30);
    EXPECT_EQ(fDialog->ComboKey->itemText(0), QStringLiteral("1"));
}

TEST_F(SortDialog, RangeButtonsNeedASelection)
{
    TFormSort::fOptions.fSortRange = 1;
    TFormEdit* document = OpenText(QByteArray("b\na\n"));
    fDialog->Setup(document);
    EXPECT_FALSE(fDialog->RadioFile->isEnabled());
    EXPECT_FALSE(fDialog->RadioSelection->isEnabled());
    EXPECT_TRUE(fDialog->RadioFile->isChecked());
    EXPECT_EQ(fDialog->GetOptions().fSortRange, 0);
    EXPECT_EQ(TFormSort::fOptions.fSortRange, 1);

    document->SetSelection(0, 2, 0, 0, 0, 0);
    fDialog->Setup(document);
    EXPECT_TRUE(fDialog->RadioSelection->isEnabled());
    EXPECT_TRUE(fDialog->RadioSelection->isChecked());
    EXPECT_EQ(fDialog->GetOptions().fSortRange, 1);
}

TEST_F(SortDialog, RefusesInput)
{
    struct Case
    {
        const char* name;
        bool text;
        void (*fill)(TFormSort*);
        const char* message;
    };
    const Case cases[] = {
        {"HexDocumentLines", false, [](TFormSort* d) { d->RadioText->setChecked(true); },
         "Could not sort text lines. File must be displaying data in text mode."},
        {"ColumnZero", true,
         [](TFormSort* d) {
             d->CheckColumn->setChecked(true);
             d->ComboColumn->setEditText(QStringLiteral("0"));
         },
         "Enter a Column number greater than zero."},
        {"EmptyCustomDelimiter", true,
         [](TFormSort* d) {
             d->CheckDelimiter->setChecked(true);
             d->ComboDelimiter->setCurrentIndex(5);
             d->EditDelimiter->clear();
         },
         "Enter a custom delimiter."},
        {"RecordSize", false, [](TFormSort* d) { d->ComboRecordSize->setEditText(QStringLiteral("0")); },
         "Invalid Record Size."},
        {"StringLength", false,
         [](TFormSort* d) {
             d->ComboRecordSize->setEditText(QStringLiteral("8"));
             d->ComboDataType->setCurrentIndex(10);
             d->EditDataTypeSize->setText(QStringLiteral("0"));
         },
         "Invalid String length value."},
        {"KeyOffset", false,
         [](TFormSort* d) {
             d->ComboRecordSize->setEditText(QStringLiteral("8"));
             d->ComboKeyOffset->setEditText(QStringLiteral("zz"));
         },
         "Invalid Key Offset value."},
        {"ValidRecords", false,
         [](TFormSort* d) {
             d->ComboRecordSize->setEditText(QStringLiteral("8"));
             d->ComboKeyOffset->setEditText(QStringLiteral("-2"));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fDialog->Setup(c.text ? OpenText(QByteArray("a\n")) : OpenHexDocument(QByteArray("a\n")));
        c.fill(fDialog.get());
        int result = 0;
        EXPECT_EQ(Validate(&result), c.message);
        EXPECT_EQ(result, c.message[0] ? -1 : 0);
    }
}

TEST_F(SortDialog, OptionsAcrossConfigurationVersions)
{
    TSortOptions written;
    written.fDescending = 1;
    written.fKeyType = 7;
    written.fCustomDelimiter = QStringLiteral("::");
    written.fKeyOffset = QStringLiteral("-4");
    struct Case
    {
        int version;
        int descending;
        int keyType;
    };
    for (const Case c : {Case{17012, 1, 7}, Case{17011, 0, 7}, Case{17002, 0, 4}}) {
        SCOPED_TRACE(c.version);
        std::FILE* file = std::tmpfile();
        ASSERT_TRUE(file);
        ASSERT_EQ(written.WriteOptions(file, c.version), 0);
        std::rewind(file);
        TSortOptions read;
        EXPECT_EQ(read.ReadOptions(file, c.version), 0);
        std::fclose(file);
        EXPECT_EQ(read.fDescending, c.descending);
        EXPECT_EQ(read.fKeyType, c.keyType);
        EXPECT_EQ(read.fKeyOffset, c.version > 17002 ? QStringLiteral("-4") : QStringLiteral("0"));
    }
}

} // namespace
