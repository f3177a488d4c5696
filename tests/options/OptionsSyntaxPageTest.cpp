#include "MessagesTestSupport.h"
#include "OptionsEntryPagesSupport.h"
#include "RApplication.h"
#include "RList.h"
#include "RSyntax.h"
#include "RSyntaxList.h"

#include <JlCompress.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QStackedWidget>

namespace {

// The page over a syntax list of its own: the process's list is put back afterwards.
class OptionsSyntaxPage : public EntryPagesFixture
{
protected:
    void SetUp() override
    {
        EntryPagesFixture::SetUp();
        RSyntaxList::CopySyntaxes(fSaved, R_SyntaxList());
        R_SyntaxList().Clear();
    }
    void TearDown() override
    {
        EntryPagesFixture::TearDown();
        RSyntaxList::CopySyntaxes(R_SyntaxList(), fSaved);
        RSyntaxList::ClearSyntaxes(fSaved);
    }
    static RSyntax* Add(const char* name, int id)
    {
        auto* syntax = new RSyntax;
        syntax->fName = QString::fromUtf8(name);
        syntax->SetID(id);
        R_SyntaxList().Insert(-1, syntax);
        return syntax;
    }
    void Open() { EntryPagesFixture::Open(TFormOptions::kPageSyntax); }
    const RSyntax* Working(int i) const { return static_cast<const RSyntax*>(fDialog->fSyntaxes.Get(i)); }
    std::vector<QWidget*> Switched() const
    {
        TFormOptions& d = *fDialog;
        return {d.ListSyntax,         d.ButtonSyntaxNew,      d.ButtonSyntaxDelete,
                d.ButtonSyntaxMoveUp, d.ButtonSyntaxMoveDown, d.GroupSyntaxOptions};
    }

    RList fSaved;
};

} // namespace

TEST_F(OptionsSyntaxPage, TheSwitchFollowsTheEnabledFlagAndTurnsTheListOff)
{
    Add("&C", 1);
    Add("Py", 2)->fFileMask = QStringLiteral("*.py");
    fConfig->fSyntaxHighlighting = 1;
    Open();
    TFormOptions& d = *fDialog;
    EXPECT_FALSE(d.CheckSyntaxDisable->isChecked());
    EXPECT_EQ(Rows(d.ListSyntax), (QStringList{"C", "Py"}));
    EXPECT_EQ(d.ListSyntax->currentRow(), 0);
    EXPECT_EQ(d.EditSyntaxName->text(), QStringLiteral("&C"));
    EXPECT_EQ(d.ButtonMisc->text(), QStringLiteral(" Styles... "));
    for (QWidget* widget : Switched())
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();

    d.CheckSyntaxDisable->click();
    for (QWidget* widget : Switched())
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    d.CheckSyntaxDisable->click();
    for (QWidget* widget : Switched())
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();

    d.CheckSyntaxDisable->click();
    d.ListSyntax->setCurrentRow(1);
    d.EditSyntaxMask->setText(QStringLiteral("*.py;*.pyw"));
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        PressOK();
    }
    EXPECT_EQ(fConfig->fSyntaxHighlighting, 0);
    ASSERT_EQ(R_SyntaxList().GetCount(), 2);
    EXPECT_EQ(R_SyntaxList().FindSyntax(2)->fFileMask, QStringLiteral("*.py;*.pyw"));

    // Loading again with the flag off checks the switch and leaves the list off.
    Open();
    EXPECT_TRUE(d.CheckSyntaxDisable->isChecked());
    EXPECT_FALSE(d.ListSyntax->isEnabled());
}

TEST_F(OptionsSyntaxPage, AnEmptyListLeavesEveryFieldOffAndEmpty)
{
    Open();
    TFormOptions& d = *fDialog;
    for (QLineEdit* edit : {d.EditSyntaxName, d.EditSyntaxHighlight, d.EditSyntaxDLL, d.EditSyntaxMask,
                            d.EditSyntaxRegex, d.EditSyntaxInjection}) {
        EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
        EXPECT_TRUE(edit->text().isEmpty());
    }
    EXPECT_FALSE(d.ComboSyntaxEditAs->isEnabled());
    // The browse buttons do nothing without an entry.
    Answer({QStringLiteral("/tmp/x.so")});
    d.ButtonBrowseSyntaxDLL->click();
    d.ButtonBrowseSyntaxHighlight->click();
    EXPECT_TRUE(fRequests.empty());
}

struct AddCase
{
    const char* label;
    const char* file;
    QByteArray content; // empty: the file does not exist
    const char* name;
    const char* mask;
    const char* regex;
    const char* editAs;
};

class OptionsSyntaxPageAdd : public OptionsSyntaxPage, public ::testing::WithParamInterface<AddCase>
{
};

TEST_P(OptionsSyntaxPageAdd, AnEntryPerFileWithItsHeaderFields)
{
    const AddCase& c = GetParam();
    Add("Zz", 5);
    Open();
    TFormOptions& d = *fDialog;
    const QString path = c.content.isEmpty() ? fFiles.Path(QString::fromUtf8(c.file))
                                             : fFiles.Write(QString::fromUtf8(c.file), c.content);
    RFileDialog::SetAnswer([&](const RFileDialog::Request& request) {
        EXPECT_EQ(request.caption, QStringLiteral("Select Syntax"));
        return QStringList{path};
    });
    d.ButtonSyntaxNew->click();
    ASSERT_EQ(d.GetListSize(TFormOptions::kListSyntax), 2);
    // In name order, before "Zz", and selected.
    const RSyntax* added = Working(0);
    EXPECT_EQ(d.ListSyntax->currentRow(), 0);
    EXPECT_EQ(added->fName, QString::fromUtf8(c.name));
    EXPECT_EQ(added->fInjectionName, QString::fromUtf8(c.name));
    EXPECT_EQ(added->fSyntaxFile, path);
    EXPECT_EQ(added->fFileMask, QString::fromUtf8(c.mask));
    EXPECT_EQ(added->fIDRegex, QString::fromUtf8(c.regex));
    EXPECT_EQ(added->fEditAs, QString::fromUtf8(c.editAs));
    EXPECT_GE(added->fID, RConfig::kFirstSyntaxID);
    EXPECT_EQ(d.EditSyntaxMask->text(), QString::fromUtf8(c.mask));
    EXPECT_EQ(fConfig->fLastSyntaxDir, R_GetPathName(path, true));
}

INSTANTIATE_TEST_SUITE_P(
    , OptionsSyntaxPageAdd,
    ::testing::Values(AddCase{"SemicolonHeader", "mine.syntaxzyq",
                              ";------------\n; File: mine.syntaxzyq\n; File Mask: *.mine\n; ID Regex: ^MINE\n"
                              "; Edit As: Code\n;------------\n(identifier) @variable\n",
                              "mine", "*.mine", "^MINE", "Code"},
                      AddCase{"Unreadable", "gone.syntaxzyq", {}, "gone", "", "", ""},
                      AddCase{"RandomBytes", "noise.syntaxzyq",
                              QByteArray::fromHex("8f00ff13e7c4a90b5d2e71f0003bcc9e4412"), "noise", "", "", ""}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.label); });

TEST_F(OptionsSyntaxPage, TwoFilesGetTwoIds)
{
    Open();
    const QString a = fFiles.Write(QStringLiteral("a.syntaxzyq"), "; File Mask: *.a\n");
    const QString b = fFiles.Write(QStringLiteral("b.syntaxzyq"), "; File Mask: *.b\n");
    Answer({b, a});
    fDialog->ButtonSyntaxNew->click();
    ASSERT_EQ(fDialog->GetListSize(TFormOptions::kListSyntax), 2);
    EXPECT_EQ(Working(0)->fName, QStringLiteral("a"));
    EXPECT_EQ(Working(1)->fName, QStringLiteral("b"));
    EXPECT_NE(Working(0)->fID, Working(1)->fID);
    EXPECT_EQ(fDialog->ListSyntax->currentRow(), 0) << "the last file chosen is selected";
}

TEST_F(OptionsSyntaxPage, NamesAreCheckedOnOK)
{
    const struct
    {
        std::vector<const char*> names;
        const char* message;
    } cases[] = {
        {{"C", "C"}, "Error: Two syntax exists with the same name 'C'."},
        {{"C", ""}, "Error: A Syntax exists with no name."},
    };
    for (const auto& c : cases) {
        R_SyntaxList().Clear();
        int id = 1;
        for (const char* name : c.names)
            Add(name, id++);
        Open();
        BoxCloser closer(Press(QStringLiteral("&OK")));
        PressOK();
        ASSERT_EQ(closer.seen.size(), 1u) << c.message;
        EXPECT_EQ(closer.seen[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(fDialog->StackOptions->currentIndex(), int(TFormOptions::kPageSyntax));
    }
}

TEST_F(OptionsSyntaxPage, TheNameFieldDoesNotRenameTheLineUntilTheListIsFilled)
{
    Add("Go", 1);
    Open();
    TFormOptions& d = *fDialog;
    QTest::keyClicks(d.EditSyntaxName, QStringLiteral("lang"));
    EXPECT_EQ(d.ListSyntax->item(0)->text(), QStringLiteral("Go"));
    BoxCloser closer(Press(QStringLiteral("&OK")));
    PressOK();
    EXPECT_EQ(R_SyntaxList().Get(0)->fName, QStringLiteral("Golang"));
}

TEST_F(OptionsSyntaxPage, TheEditButtonClosesOnAnExistingDefinitionAndStaysOnAMissingOne)
{
    const QString file = fFiles.Write(QStringLiteral("go.syntaxzyq"), "(identifier) @variable\n");
    Add("Go", 1)->fSyntaxFile = file;
    Add("Lost", 2)->fSyntaxFile = fFiles.Path(QStringLiteral("nowhere/lost.syntaxzyq"));
    fConfig->fAskEditDataFile = 0;
    Open();
    TFormOptions& d = *fDialog;
    d.ListSyntax->setCurrentRow(1);
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        d.ButtonSyntaxHighlightEdit->click();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("could not be found.")));
    }
    EXPECT_TRUE(d.fFileToOpen.isEmpty());
    d.ListSyntax->setCurrentRow(0);
    d.ButtonSyntaxHighlightEdit->click();
    EXPECT_EQ(d.fFileToOpen, file);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

TEST_F(OptionsSyntaxPage, TheStylesButtonShowsTheColorsPage)
{
    Add("Go", 1);
    Open();
    fDialog->ButtonMisc->click();
    EXPECT_EQ(fDialog->StackOptions->currentIndex(), int(TFormOptions::kPageColors));
}

TEST_F(OptionsSyntaxPage, ResetGivesTheBuiltInListAndTurnsTheSyntaxesOn)
{
    Add("Mine", 1000);
    fConfig->fSyntaxHighlighting = 0;
    Open();
    fDialog->ResetOptions(TFormOptions::kPageSyntax);
    EXPECT_FALSE(fDialog->CheckSyntaxDisable->isChecked());
    EXPECT_TRUE(fDialog->ListSyntax->isEnabled());
    RSyntaxList defaults;
    defaults.CreateDefaultSyntaxes();
    EXPECT_EQ(fDialog->GetListSize(TFormOptions::kListSyntax), defaults.GetCount());
}

TEST_F(OptionsSyntaxPage, TheEditButtonFirstRestoresAMissingShippedDefinition)
{
    // A program folder of the test's own, with an archive of one definition.
    const QString program = fFiles.Path(QStringLiteral("prog"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Data")));
    const QString shipped = fFiles.Write(QStringLiteral("go.syntaxzyq"), "(identifier) @variable\n");
    RApplication::SetApplicationFilePathForTest(program + QStringLiteral("/zyqeditor"));
    ASSERT_TRUE(JlCompress::compressFile(RSyntax::GetSyntaxArchive(), shipped));
    const QString file = fFiles.Path(QStringLiteral("defs/go.syntaxzyq"));
    Add("Go", 18)->fSyntaxFile = file;
    fConfig->fAskEditDataFile = 0;
    Open();
    fDialog->ButtonSyntaxHighlightEdit->click();
    RApplication::SetApplicationFilePathForTest(QString());
    EXPECT_EQ(ReadAll(file), QByteArray("(identifier) @variable\n"));
    EXPECT_EQ(fDialog->fFileToOpen, file);
    EXPECT_EQ(fDialog->result(), int(QDialog::Accepted));
}

// A library named in the configuration is outside input; one the user picks here is the user's choice.
TEST_F(OptionsSyntaxPage, AChosenLibraryIsAllowedAndOneThatIsNoLibraryIsReportedWhenLoaded)
{
    const QString junk = fFiles.Write(QStringLiteral("libtree-sitter-junk.so"), "not a library");
    const QString typed = fFiles.Write(QStringLiteral("libtree-sitter-typed.so"), "not a library either");
    Add("Junk", 1000);
    Add("Typed", 1001);
    Open();
    TFormOptions& d = *fDialog;
    Answer({junk});
    d.ButtonBrowseSyntaxDLL->click();
    ASSERT_EQ(fRequests.size(), 1u);
    EXPECT_EQ(fRequests[0].caption, QStringLiteral("Select DLL File"));
    EXPECT_EQ(fRequests[0].filter, QStringLiteral("DLL Files (*.so);;All Files (*)"));
    EXPECT_EQ(d.EditSyntaxDLL->text(), junk);
    d.ListSyntax->setCurrentRow(1);
    d.EditSyntaxDLL->setText(typed);
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        PressOK();
    }
    RSyntax* chosen = R_SyntaxList().FindSyntax(1000);
    RSyntax* named = R_SyntaxList().FindSyntax(1001);
    ASSERT_TRUE(chosen && named);
    EXPECT_EQ(chosen->fDLLFile, junk);
    EXPECT_TRUE(RSyntax::IsLibraryAllowed(junk));
    EXPECT_FALSE(RSyntax::IsLibraryAllowed(typed));
    EXPECT_EQ(chosen->LoadDLLPointer(), RSyntax::kLibraryNotLoadable);
    EXPECT_EQ(chosen->InstallSyntax(), -1);
    EXPECT_EQ(named->LoadDLLPointer(), RSyntax::kLibraryNotLoadable);
}
