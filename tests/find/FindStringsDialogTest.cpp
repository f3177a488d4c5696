// The Find Strings dialog offscreen: its form, loading and storing the settings, the custom text check and the
// settings record.

#include "FormFindStrings.h"
#include "MessagesTestSupport.h"
#include "RSettingsStream.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The class-wide settings, saved around each test.
struct FindStringsSettings
{
    int values[9];
    QString custom;

    static FindStringsSettings Take()
    {
        return {{TFormFindStrings::fFormWidth, TFormFindStrings::fFormHeight, TFormFindStrings::fExpanded,
                 TFormFindStrings::fMinLength, TFormFindStrings::fRange, TFormFindStrings::fType,
                 TFormFindStrings::fRequireNull, TFormFindStrings::fMatchingChars, 0},
                TFormFindStrings::fCustom};
    }
    void Put() const
    {
        TFormFindStrings::fFormWidth = values[0];
        TFormFindStrings::fFormHeight = values[1];
        TFormFindStrings::fExpanded = values[2];
        TFormFindStrings::fMinLength = values[3];
        TFormFindStrings::fRange = values[4];
        TFormFindStrings::fType = values[5];
        TFormFindStrings::fRequireNull = values[6];
        TFormFindStrings::fMatchingChars = values[7];
        TFormFindStrings::fCustom = custom;
    }
};

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

class FindStringsDialog : public ::testing::Test
{
protected:
    void SetUp() override { fSaved = FindStringsSettings::Take(); }
    void TearDown() override
    {
        fDialog.reset();
        fSaved.Put();
    }

    TFormFindStrings* Make()
    {
        fDialog = std::make_unique<TFormFindStrings>();
        return fDialog.get();
    }

    FindStringsSettings fSaved;
    std::unique_ptr<TFormFindStrings> fDialog;
};

TEST_F(FindStringsDialog, TheFormOffersItsChoices)
{
    TFormFindStrings* d = Make();
    EXPECT_EQ(QStringLiteral("Find Strings"), d->windowTitle());
    EXPECT_EQ(QStringLiteral("&Find"), d->FindButton()->text());
    EXPECT_TRUE(d->FindButton()->isDefault());
    EXPECT_EQ(QStringLiteral("&Cancel"), d->CancelButton()->text());
    EXPECT_EQ(QStringLiteral("&Help"), d->HelpButton()->text());
    EXPECT_EQ(3, d->ButtonBox->buttons().size());
    ASSERT_EQ(3, d->ComboType->count());
    EXPECT_EQ(QStringLiteral("ASCII"), d->ComboType->itemText(0));
    EXPECT_EQ(QStringLiteral("Unicode"), d->ComboType->itemText(1));
    EXPECT_EQ(QStringLiteral("ASCII and Unicode"), d->ComboType->itemText(2));
    EXPECT_EQ(3, d->EditMatchLength->minimum());
    EXPECT_EQ(256, d->EditMatchLength->maximum());
    EXPECT_EQ(QKeySequence(QStringLiteral("F1")), d->ActionHelp->shortcut());
    EXPECT_TRUE(d->GroupAdvancedOptions->expandable);

    d->Setup(false);
    d->show();
    d->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(d->EditMatchLength, d->focusWidget());
}

TEST_F(FindStringsDialog, SetupLoadsAndFindStoresTheSettings)
{
    TFormFindStrings::fRange = 1;
    TFormFindStrings::fType = 2;
    TFormFindStrings::fMinLength = 7;
    TFormFindStrings::fMatchingChars = 1 | 128;
    TFormFindStrings::fCustom = QStringLiteral("x..z");
    TFormFindStrings* d = Make();

    // Without a selection the range is the file and cannot be changed.
    d->Setup(false);
    EXPECT_FALSE(d->RadioFile->isEnabled());
    EXPECT_FALSE(d->RadioSelection->isEnabled());
    EXPECT_TRUE(d->RadioFile->isChecked());
    EXPECT_EQ(7, d->EditMatchLength->value());
    EXPECT_EQ(2, d->ComboType->currentIndex());
    EXPECT_TRUE(d->CheckLetters->isChecked());
    EXPECT_TRUE(d->CheckLinefeeds->isChecked());
    EXPECT_FALSE(d->CheckSpaces->isChecked());
    EXPECT_FALSE(d->EditCustom->isEnabled());
    EXPECT_EQ(QStringLiteral("x..z"), d->EditCustom->text());

    // Find keeps the remembered range when the buttons were off.
    d->CheckNull->setChecked(true);
    d->CheckSpaces->setChecked(true);
    d->EditMatchLength->setValue(9);
    d->FindButton()->click();
    EXPECT_EQ(QDialog::Accepted, d->result());
    EXPECT_EQ(1, TFormFindStrings::fRange);
    EXPECT_EQ(9, TFormFindStrings::fMinLength);
    EXPECT_EQ(1, TFormFindStrings::fRequireNull);
    EXPECT_EQ(1 | 64 | 128, TFormFindStrings::fMatchingChars);
    EXPECT_EQ(QStringLiteral("x..z"), TFormFindStrings::fCustom);

    // With a selection the remembered choice shows and a new one is stored.
    d->Setup(true);
    EXPECT_TRUE(d->RadioSelection->isEnabled());
    EXPECT_TRUE(d->RadioSelection->isChecked());
    d->RadioFile->setChecked(true);
    d->FindButton()->click();
    EXPECT_EQ(0, TFormFindStrings::fRange);

    // The custom check box enables its text.
    d->CheckCustom->click();
    EXPECT_TRUE(d->EditCustom->isEnabled());
}

TEST_F(FindStringsDialog, AnInvalidCustomTextKeepsTheDialogOpen)
{
    TFormFindStrings* d = Make();
    d->Setup(false);
    d->show();
    d->CheckCustom->setChecked(true);
    d->EditCustom->setEnabled(true);
    d->EditCustom->setText(QStringLiteral("f..a"));
    const int minLength = TFormFindStrings::fMinLength;
    d->EditMatchLength->setValue(minLength + 1);
    {
        BoxCloser closer;
        d->FindButton()->click();
        QApplication::processEvents();
        ASSERT_EQ(1u, closer.seen.size());
        EXPECT_TRUE(closer.seen[0].text.contains(TFormFindStrings::kErrorRangeLess))
            << closer.seen[0].text.toStdString();
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->EditCustom, d->focusWidget());
    EXPECT_EQ(minLength, TFormFindStrings::fMinLength) << "nothing stored";

    d->EditCustom->setText(QStringLiteral("a..f"));
    d->FindButton()->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(QDialog::Accepted, d->result());
    EXPECT_EQ(QStringLiteral("a..f"), TFormFindStrings::fCustom);
    EXPECT_TRUE(TFormFindStrings::fMatchingChars & TFormFindStrings::kCustom);
}

TEST_F(FindStringsDialog, TheSettingsRecordRoundTrips)
{
    std::unique_ptr<FILE, FileCloser> f(std::tmpfile());
    TFormFindStrings::fFormWidth = 400;
    TFormFindStrings::fFormHeight = 300;
    TFormFindStrings::fExpanded = 1;
    TFormFindStrings::fMinLength = 12;
    TFormFindStrings::fRange = 1;
    TFormFindStrings::fType = 2;
    TFormFindStrings::fRequireNull = 1;
    TFormFindStrings::fMatchingChars = 256 | 4;
    TFormFindStrings::fCustom = QStringLiteral("\\'65'..Z");
    ASSERT_EQ(0, TFormFindStrings::WriteOptions(f.get(), 17013));
    const long size = std::ftell(f.get());
    EXPECT_EQ(8 * 4 + 4 + 2 * 8, size);
    const FindStringsSettings written = FindStringsSettings::Take();

    fSaved.Put();
    std::rewind(f.get());
    ASSERT_EQ(0, TFormFindStrings::ReadOptions(f.get(), 17013));
    EXPECT_EQ(size, std::ftell(f.get()));
    const FindStringsSettings read = FindStringsSettings::Take();
    EXPECT_EQ(0, std::memcmp(written.values, read.values, sizeof read.values));
    EXPECT_EQ(written.custom, read.custom);

    // A file older than 30 has no record: nothing is read and the initial values stay.
    fSaved.Put();
    std::rewind(f.get());
    ASSERT_EQ(0, TFormFindStrings::ReadOptions(f.get(), 29));
    EXPECT_EQ(0, std::ftell(f.get()));
    EXPECT_EQ(5, TFormFindStrings::fMinLength);

    // A record cut short fails and changes nothing.
    std::rewind(f.get());
    std::unique_ptr<FILE, FileCloser> cut(std::tmpfile());
    char bytes[64];
    const size_t n = std::fread(bytes, 1, sizeof bytes, f.get());
    std::fwrite(bytes, 1, n - 3, cut.get());
    std::rewind(cut.get());
    EXPECT_LT(TFormFindStrings::ReadOptions(cut.get(), 17013), 0);
    EXPECT_EQ(5, TFormFindStrings::fMinLength);

    // The dialog's own size is what is written once it exists.
    TFormFindStrings* d = Make();
    FormFindStrings = d;
    d->resize(500, 450);
    std::unique_ptr<FILE, FileCloser> again(std::tmpfile());
    ASSERT_EQ(0, TFormFindStrings::WriteOptions(again.get(), 17013));
    FormFindStrings = nullptr;
    EXPECT_EQ(500, TFormFindStrings::fFormWidth);
    EXPECT_EQ(450, TFormFindStrings::fFormHeight);
}
