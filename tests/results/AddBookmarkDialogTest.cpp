// The Add/Edit Bookmark dialog: what Setup proposes, the size preview, its refusals, the custom colour switch, the
// virtual start address and its options record.

#include "BookmarkTestSupport.h"
#include "RProgress.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QCloseEvent>
#include <cstdio>

class AddBookmarkDialog : public BookmarkFixture
{
protected:
    void SetUp() override
    {
        BookmarkFixture::SetUp();
        savedType = TFormAddBookmark::fType;
        savedUseCustom = TFormAddBookmark::fUseCustomColor;
        savedCustom = TFormAddBookmark::fCustomBookmarkColor;
    }
    void TearDown() override
    {
        TFormAddBookmark::fType = savedType;
        TFormAddBookmark::fUseCustomColor = savedUseCustom;
        TFormAddBookmark::fCustomBookmarkColor = savedCustom;
        TFormAddBookmark::fArrayHistory.Clear();
        BookmarkFixture::TearDown();
    }

    void SelectType(const QString& name) { dialog->ComboType->setCurrentIndex(dialog->ComboType->findText(name)); }

    QString savedType;
    int savedUseCustom = 0;
    RTextColor savedCustom;
};

TEST_F(AddBookmarkDialog, ASelectionProposesTheArrayCountOfTheLastType)
{
    TFormEdit* document = OpenCounting();
    TFormAddBookmark::fType = QStringLiteral("Signed Int");
    document->SetSelection(0x20, 12, 0, 0, -1000000.0, -1000000.0);
    dialog->Setup(0x20, 12);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add Bookmark"));
    EXPECT_EQ(dialog->GetAddButton()->text(), QStringLiteral("&Add"));
    EXPECT_EQ(dialog->ComboType->currentText(), QStringLiteral("Signed Int"));
    EXPECT_EQ(dialog->ComboArraySize->currentText(), QStringLiteral("3"));
    EXPECT_EQ(dialog->EditSize->text(), QStringLiteral("12 [Ch]"));
    EXPECT_EQ(dialog->EditStartAddress->text(), QStringLiteral("32 [20h]"));

    SelectType(QStringLiteral("Signed Int64"));
    EXPECT_EQ(dialog->ComboArraySize->currentText(), QStringLiteral("(none)"));
    EXPECT_EQ(dialog->EditSize->text(), QStringLiteral("8 [8h]"));
    EXPECT_EQ(document->GetSelSize(), 8);
}

TEST_F(AddBookmarkDialog, InsideABookmarkItEditsThatOne)
{
    TFormEdit* document = OpenCounting();
    ASSERT_EQ(Add(document, 0x20, "hdr", "char", 16), 0);
    dialog->Setup(0x25, 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Bookmark"));
    EXPECT_EQ(dialog->GetAddButton()->text(), QStringLiteral("&Update"));
    EXPECT_EQ(dialog->EditName->text(), QStringLiteral("hdr"));
    EXPECT_EQ(dialog->GetRangeStart(), 0x20);
    EXPECT_EQ(dialog->GetRangeSize(), 16);
    EXPECT_EQ(dialog->ComboArraySize->currentText(), QStringLiteral("16"));
    EXPECT_EQ(dialog->ComboType->currentText(), QStringLiteral("Signed Byte"));

    dialog->EditName->setText(QStringLiteral("header"));
    dialog->GetAddButton()->click();
    EXPECT_EQ(Starts(document), std::vector<Rint64>{0x20});
    EXPECT_EQ(At(document, 0)->name, "header");
    EXPECT_EQ(LastStatus(), QStringLiteral("Edited bookmark 'header'."));
}

TEST_F(AddBookmarkDialog, AStructureTypeShowsAnUnknownSizeAndLeavesTheSelection)
{
    TFormEdit* document = OpenCounting();
    Run(document, "struct PAIR { uchar a; uchar b; }; PAIR p;");
    document->SetSelection(4, 3, 0, 0, -1000000.0, -1000000.0);
    dialog->Setup(4, 3);
    SelectType(QStringLiteral("PAIR"));
    EXPECT_EQ(dialog->EditSize->text(), QStringLiteral("???"));
    EXPECT_EQ(document->GetSelStart(), 4);
    EXPECT_EQ(document->GetSelSize(), 3);
    dialog->EditName->setText(QStringLiteral("p"));
    dialog->GetAddButton()->click();
    ASSERT_EQ(Starts(document), std::vector<Rint64>{4});
    EXPECT_EQ(At(document, 0)->size, 2);
}

TEST_F(AddBookmarkDialog, BadArraySizesAreRefusedWithTheFocusOnTheirBox)
{
    TFormEdit* document = OpenCounting();
    dialog->show();
    for (const char* text : {"0", "abc", "-3", "99999999999999999999"}) {
        dialog->Setup(0, 0);
        dialog->ComboArraySize->setEditText(QString::fromLatin1(text));
        BookmarkBoxAnswers answers;
        answers.Press(QStringLiteral("&OK"));
        dialog->GetAddButton()->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(answers.texts.size(), 1) << text;
        EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("Invalidate array size."))) << text;
        QWidget* focus = dialog->focusWidget();
        EXPECT_TRUE(focus == dialog->ComboArraySize || focus == dialog->ComboArraySize->lineEdit()) << text;
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_TRUE(Starts(document).empty());
}

TEST_F(AddBookmarkDialog, ATypeThatNoLongerResolvesIsRefused)
{
    TFormEdit* document = OpenCounting();
    dialog->Setup(0, 0);
    dialog->ComboType->addItem(QStringLiteral("GONE"));
    dialog->ComboType->setCurrentIndex(dialog->ComboType->count() - 1);
    BookmarkBoxAnswers answers;
    answers.Press(QStringLiteral("&OK"));
    dialog->GetAddButton()->click();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("Invalid type.")));
    EXPECT_TRUE(Starts(document).empty());
}

TEST_F(AddBookmarkDialog, UncheckingTheCustomColourGivesTheThemeColourBack)
{
    TFormEdit* document = OpenCounting();
    TFormAddBookmark::fUseCustomColor = 1;
    TFormAddBookmark::fCustomBookmarkColor = RTextColor(0x112233, 0x445566);
    dialog->Setup(0, 0);
    EXPECT_TRUE(dialog->ColorFore->isEnabled());
    EXPECT_EQ(dialog->ColorBack->GetColor(), 0x445566);
    dialog->CheckUseCustomColor->click();
    const RTextColor theme = gTheme->GetBookmarkColor();
    EXPECT_EQ(dialog->ColorFore->GetColor(), theme.fore);
    EXPECT_EQ(dialog->ColorBack->GetColor(), theme.back);
    EXPECT_FALSE(dialog->ColorFore->isEnabled());
    EXPECT_FALSE(dialog->ColorBack->isEnabled());
    dialog->GetAddButton()->click();
    ASSERT_EQ(Starts(document).size(), 1u);
    EXPECT_EQ(At(document, 0)->color, theme);
    EXPECT_EQ(TFormAddBookmark::fUseCustomColor, 0);
}

TEST_F(AddBookmarkDialog, AStartingAddressShowsTheVirtualStartAndStoresTheLocalOne)
{
    TFormEdit* document = OpenCounting();
    ASSERT_GE(document->GetFile()->SetStartingAddress(0x1000), 0);
    dialog->Setup(0, 4);
    EXPECT_EQ(dialog->EditStartAddress->text(), QStringLiteral("4096 [1000h]"));
    dialog->GetAddButton()->click();
    EXPECT_EQ(Starts(document), std::vector<Rint64>{0});
}

TEST_F(AddBookmarkDialog, TheOptionsRecordReadsFourFieldsUpTo8014AndRoundTrips)
{
    TestDir dir;
    const QString name = dir.Path(QStringLiteral("options.bin"));
    TFormAddBookmark::fType = QStringLiteral("Float");
    TFormAddBookmark::fFloating = 1;
    TFormAddBookmark::fArrayHistory.Clear();
    TFormAddBookmark::fArrayHistory.Add(QStringLiteral("7"));
    TFormAddBookmark::fCustomBookmarkColor = RTextColor(1, 2);
    TFormAddBookmark::fUseCustomColor = 1;
    TFormAddBookmark::fExpanded = 1;
    FormAddBookmark = nullptr; // the sizes stay as set
    TFormAddBookmark::fFormWidth = 400;
    TFormAddBookmark::fFormHeight = 300;
    FILE* f = std::fopen(QFile::encodeName(name).constData(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(TFormAddBookmark::WriteOptions(f, 17013), 0);
    std::fclose(f);

    const struct
    {
        int version;
        int useCustom, width;
    } cases[] = {{8014, 0, 0}, {8015, 1, 400}};
    for (const auto& c : cases) {
        TFormAddBookmark::fType.clear();
        TFormAddBookmark::fFloating = 0;
        TFormAddBookmark::fArrayHistory.Clear();
        TFormAddBookmark::fUseCustomColor = 0;
        TFormAddBookmark::fFormWidth = 0;
        f = std::fopen(QFile::encodeName(name).constData(), "rb");
        ASSERT_TRUE(f);
        EXPECT_EQ(TFormAddBookmark::ReadOptions(f, c.version), 0);
        std::fclose(f);
        EXPECT_EQ(TFormAddBookmark::fType, QStringLiteral("Float"));
        EXPECT_EQ(TFormAddBookmark::fFloating, 1);
        EXPECT_EQ(TFormAddBookmark::fArrayHistory.Get(0), QStringLiteral("7"));
        EXPECT_EQ(TFormAddBookmark::fCustomBookmarkColor, RTextColor(1, 2));
        EXPECT_EQ(TFormAddBookmark::fUseCustomColor, c.useCustom) << c.version;
        EXPECT_EQ(TFormAddBookmark::fFormWidth, c.width) << c.version;
    }
    FormAddBookmark = dialog.get();
}

TEST_F(AddBookmarkDialog, ClosingIsRefusedWhileAProgressRuns)
{
    OpenCounting();
    dialog->Setup(0, 0);
    dialog->show();
    ASSERT_TRUE(gProgressMain);
    gProgressMain->depth.fetch_add(1);
    QCloseEvent refused;
    QCoreApplication::sendEvent(dialog.get(), &refused);
    gProgressMain->depth.fetch_sub(1);
    EXPECT_FALSE(refused.isAccepted());
    QCloseEvent allowed;
    QCoreApplication::sendEvent(dialog.get(), &allowed);
    EXPECT_TRUE(allowed.isAccepted());
}
