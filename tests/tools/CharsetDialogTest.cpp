// The character set conversion dialog on real documents: what counts as no conversion, the byte-order mark box,
// the linefeed rows that follow the target set, the three replacement value fields and the option block.

#include "ChromeFixture.h"
#include "FormConverter.h"
#include "MessagesTestSupport.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "REditZyq.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryFile>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSetAnsi = 1;
constexpr int kSetUtf16 = 4;
constexpr int kSetUtf8 = 20;

QString EntryOf(int id, int bigEndian)
{
    QList<QString> names;
    const RCharSet* set = gCharSetList->FindCharSetByID(id);
    set->AddToList(names, 1, 1);
    return names.size() > 1 ? names[bigEndian] : names[0];
}

} // namespace

class CharsetDialog : public ChromeFixture
{
protected:
    void SetUp() override
    {
        ChromeFixture::SetUp();
        fSavedSuppress = gSuppressErrors;
        gSuppressErrors = false;
        fSaved = {TFormConverter::fRange, TFormConverter::fByteValue, TFormConverter::fIncludeBOM};
        fDialog = std::make_unique<TFormConverter>(nullptr, Qt::Dialog);
    }

    void TearDown() override
    {
        fDialog.reset();
        TFormConverter::fRange = fSaved[0];
        TFormConverter::fByteValue = fSaved[1];
        TFormConverter::fIncludeBOM = fSaved[2];
        gSuppressErrors = fSavedSuppress;
        ChromeFixture::TearDown();
    }

    // A text document in the set, listed and active.
    TFormEdit* OpenIn(int charSet, const QByteArray& bytes)
    {
        auto* profile = new RInterface;
        profile->fID = 100 + charSet;
        profile->fTextMode = 1;
        profile->fName = QStringLiteral("Set %1").arg(charSet);
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        profile->fCharSetID = charSet;
        profile->SetupDefaultMiniMap(1);
        fConfig.fInterfaces.Add(profile);
        TFormEdit* document = Open(kText, QStringLiteral("doc%1.txt").arg(charSet), bytes);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->ReadBOMSize();
        gEdit = document;
        fDialog->Setup();
        return document;
    }

    void SelectTarget(const QString& entry)
    {
        const QList<QListWidgetItem*> items = fDialog->ListTargetCharSet->findItems(entry, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << entry.toStdString();
        fDialog->ListTargetCharSet->setCurrentItem(items.last());
    }

    // Presses Convert with the boxes answered; the texts of the boxes shown.
    QStringList PressConvert()
    {
        BoxCloser closer;
        fDialog->ButtonOK->click();
        QStringList texts;
        for (const SeenBox& box : closer.seen)
            texts << box.text;
        return texts;
    }

    std::unique_ptr<TFormConverter> fDialog;

private:
    bool fSavedSuppress = false;
    std::array<int, 3> fSaved{};
};

TEST_F(CharsetDialog, ProposesTheDocumentsOwnSetWhichIsNoConversion)
{
    OpenIn(kSetAnsi, "abc\n");
    EXPECT_EQ(fDialog->ComboSourceCharSet->currentText(), fDialog->ListTargetCharSet->currentItem()->text());
    EXPECT_EQ(fDialog->GetSourceCharSet()->fID, kSetAnsi);
    EXPECT_EQ(fDialog->ListTargetLinefeeds->currentRow(), 0);
    EXPECT_TRUE(fDialog->IsNullConversion());
    EXPECT_EQ(PressConvert(), QStringList{QStringLiteral("Please choose a conversion to apply to the file.")});
    EXPECT_EQ(fDialog->result(), 0);
}

TEST_F(CharsetDialog, SeparatorAsTargetIsRefused)
{
    OpenIn(kSetAnsi, "abc\n");
    SelectTarget(QStringLiteral("---"));
    EXPECT_EQ(fDialog->GetTargetCharSet(), nullptr);
    EXPECT_TRUE(fDialog->IsNullConversion());
    EXPECT_EQ(PressConvert(), QStringList{QStringLiteral("Please choose a conversion to apply to the file.")});
}

TEST_F(CharsetDialog, LinefeedsAloneAreARealConversion)
{
    OpenIn(kSetAnsi, "abc\r\n");
    fDialog->ListTargetLinefeeds->setCurrentRow(2);
    EXPECT_EQ(fDialog->ListTargetLinefeeds->currentItem()->text(), QStringLiteral("LF (Unix)"));
    EXPECT_FALSE(fDialog->IsNullConversion());
    EXPECT_EQ(fDialog->GetTargetLinefeeds(), 1);
    EXPECT_EQ(PressConvert(), QStringList());
    EXPECT_EQ(fDialog->result(), int(QDialog::Accepted));
}

TEST_F(CharsetDialog, ExistingMarkIsShownAndDroppingItIsAConversion)
{
    OpenIn(kSetUtf16, QByteArray("\xFF\xFE"
                                 "a\0",
                                 4));
    EXPECT_EQ(fDialog->CheckBOM->text(), QStringLiteral("Include &Byte Order Mark (BOM) (currently exists)"));
    EXPECT_TRUE(fDialog->CheckBOM->isChecked());
    EXPECT_TRUE(fDialog->CheckBOM->isEnabled());
    EXPECT_TRUE(fDialog->IsNullConversion());
    fDialog->CheckBOM->setChecked(false);
    EXPECT_FALSE(fDialog->IsNullConversion());
    EXPECT_EQ(fDialog->GetIncludeBOM(), 0);
}

TEST_F(CharsetDialog, MarkBoxIsDisabledWithoutAMarkOrForASelectionAwayFromTheStart)
{
    TFormEdit* document = OpenIn(kSetAnsi, QByteArray(40, 'a'));
    EXPECT_FALSE(fDialog->CheckBOM->isEnabled());
    EXPECT_EQ(fDialog->GetIncludeBOM(), -1);

    SelectTarget(EntryOf(kSetUtf8, 0));
    EXPECT_TRUE(fDialog->CheckBOM->isEnabled());

    document->SetSelection(10, 5, 1, -1, -1000000);
    TFormConverter::fRange = 1;
    fDialog->Setup();
    SelectTarget(EntryOf(kSetUtf8, 0));
    ASSERT_TRUE(fDialog->RadioSelection->isChecked());
    EXPECT_FALSE(fDialog->CheckBOM->isEnabled());
    EXPECT_EQ(fDialog->GetIncludeBOM(), -1);
    fDialog->RadioFile->click();
    EXPECT_TRUE(fDialog->CheckBOM->isEnabled());
}

TEST_F(CharsetDialog, LinefeedRowIsKeptWhenTheNewSetHasIt)
{
    OpenIn(kSetAnsi, "abc\n");
    fDialog->ListTargetLinefeeds->setCurrentRow(3);
    ASSERT_EQ(fDialog->ListTargetLinefeeds->currentItem()->text(), QStringLiteral("CR (Mac)"));
    SelectTarget(EntryOf(kSetUtf16, 0));
    EXPECT_EQ(fDialog->ListTargetLinefeeds->count(), 8);
    EXPECT_EQ(fDialog->ListTargetLinefeeds->currentItem()->text(), QStringLiteral("CR (Mac)"));
    EXPECT_EQ(fDialog->GetTargetLinefeeds(), 8);

    fDialog->ListTargetLinefeeds->setCurrentRow(5);
    ASSERT_EQ(fDialog->ListTargetLinefeeds->currentItem()->text(), QStringLiteral("FF (U+000C)"));
    SelectTarget(EntryOf(kSetUtf8, 0));
    EXPECT_EQ(fDialog->ListTargetLinefeeds->currentRow(), 0);
    EXPECT_EQ(fDialog->ListTargetLinefeeds->currentItem()->text(), QStringLiteral("(No Change)"));
    EXPECT_EQ(fDialog->GetTargetLinefeeds(), 0);
}

TEST_F(CharsetDialog, ReplacementFieldsFollowEachOther)
{
    OpenIn(kSetAnsi, "abc\n");
    enum Edited
    {
        kChar,
        kHex,
        kDecimal
    };
    const struct
    {
        Edited field;
        QString text;
        QString character, hex, decimal;
    } cases[] = {
        {kChar, QStringLiteral("A"), {}, QStringLiteral("41"), QStringLiteral("65")},
        {kChar, QString(QChar(0xE9)), {}, QStringLiteral("E9"), QStringLiteral("233")},
        {kChar, QStringLiteral("AB"), {}, QString(), QString()},
        {kChar, QString(QChar(0x263A)), {}, QString(), QString()},
        {kDecimal, QStringLiteral("200"), QString(), QStringLiteral("C8"), {}},
        {kDecimal, QStringLiteral("32"), QStringLiteral(" "), QStringLiteral("20"), {}},
        {kHex, QStringLiteral("41"), QStringLiteral("A"), {}, QStringLiteral("65")},
        {kHex, QStringLiteral("FFFFFFFF"), QString(), {}, QString()},
    };
    for (const auto& c : cases) {
        QLineEdit* edits[] = {fDialog->EditValueChar, fDialog->EditValueHex, fDialog->EditValueDecimal};
        edits[c.field]->setText(c.text);
        if (c.field == kChar)
            fDialog->on_EditValueChar_textEdited(c.text);
        else if (c.field == kHex)
            fDialog->on_EditValueHex_textEdited(c.text);
        else
            fDialog->on_EditValueDecimal_textEdited(c.text);
        if (c.field != kChar) {
            EXPECT_EQ(fDialog->EditValueChar->text(), c.character) << c.text.toStdString();
        }
        if (c.field != kHex) {
            EXPECT_EQ(fDialog->EditValueHex->text(), c.hex) << c.text.toStdString();
        }
        if (c.field != kDecimal) {
            EXPECT_EQ(fDialog->EditValueDecimal->text(), c.decimal) << c.text.toStdString();
        }
    }
}

TEST_F(CharsetDialog, BadReplacementValueIsRefusedAndKept)
{
    OpenIn(kSetAnsi, "abc\r\n");
    TFormConverter::fByteValue = 63;
    fDialog->Setup();
    fDialog->show();
    fDialog->ListTargetLinefeeds->setCurrentRow(2);
    for (const QString& hex : {QStringLiteral("FFFFFFFF")}) {
        fDialog->EditValueHex->setText(hex);
        fDialog->on_EditValueHex_textEdited(hex);
        EXPECT_EQ(PressConvert(), QStringList{QStringLiteral("Error: Invalid byte value.")});
    }
    fDialog->EditValueDecimal->setText(QStringLiteral("abc"));
    EXPECT_EQ(PressConvert(), QStringList{QStringLiteral("Error: Invalid byte value.")});
    EXPECT_EQ(TFormConverter::fByteValue, 63);
    EXPECT_EQ(fDialog->result(), 0);
    EXPECT_EQ(fDialog->focusWidget(), fDialog->EditValueHex);
}

TEST_F(CharsetDialog, SelectionChoiceIsRememberedOnlyWithASelection)
{
    TFormEdit* document = OpenIn(kSetAnsi, "abc\r\ndef\r\n");
    TFormConverter::fRange = 0;
    fDialog->Setup();
    EXPECT_FALSE(fDialog->RadioSelection->isEnabled());
    EXPECT_TRUE(fDialog->RadioFile->isChecked());

    document->SetSelection(0, 5, 1, -1, -1000000);
    fDialog->Setup();
    EXPECT_TRUE(fDialog->RadioSelection->isEnabled());
    EXPECT_TRUE(fDialog->RadioFile->isChecked());
    fDialog->RadioSelection->click();
    fDialog->ListTargetLinefeeds->setCurrentRow(2);
    EXPECT_EQ(PressConvert(), QStringList());
    EXPECT_EQ(TFormConverter::fRange, 1);
}

TEST_F(CharsetDialog, OptionBlockRoundTripsAndOldOrDamagedBlocksRead)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    FILE* out = fdopen(dup(file.handle()), "w+b");
    TFormConverter::fByteValue = 200;
    TFormConverter::fIncludeBOM = 1;
    fDialog.reset();
    ASSERT_EQ(TFormConverter::WriteOptions(out, 17013), 0);
    fflush(out);
    const long size = ftell(out);
    EXPECT_EQ(size, 32);

    TFormConverter::fByteValue = 32;
    TFormConverter::fIncludeBOM = 0;
    rewind(out);
    ASSERT_EQ(TFormConverter::ReadOptions(out, 17013), 0);
    EXPECT_EQ(TFormConverter::fByteValue, 200);
    EXPECT_EQ(TFormConverter::fIncludeBOM, 1);

    // Before version 40 the last field is not there.
    TFormConverter::fIncludeBOM = 0;
    rewind(out);
    ASSERT_EQ(TFormConverter::ReadOptions(out, 39), 0);
    EXPECT_EQ(ftell(out), 28);
    EXPECT_EQ(TFormConverter::fIncludeBOM, 0);

    fclose(out);
    for (long cut = size - 4; cut >= 0; cut -= 4) {
        ASSERT_TRUE(file.resize(cut));
        FILE* in = fopen(QFile::encodeName(file.fileName()).constData(), "rb");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(TFormConverter::ReadOptions(in, 17013), -1) << cut;
        fclose(in);
    }
}
