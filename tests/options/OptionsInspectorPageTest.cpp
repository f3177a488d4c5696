#include "OptionsEntryPagesSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRadioButton>

namespace {

const QByteArray kInspector = "// Inspector.bt\nint first;\n";

class OptionsInspectorPage : public EntryPagesFixture
{
protected:
    void SetUp() override
    {
        EntryPagesFixture::SetUp();
        fConfig->SetTemplateReposDir(fFiles.Path(QStringLiteral("templates")));
        // A fetch the cache cannot answer fails at once.
        fConfig->repositoryAddress = QStringLiteral("http://127.0.0.1:9/");
    }
    void TearDown() override
    {
        R_SetMainWindowLink(nullptr);
        EntryPagesFixture::TearDown();
    }

    // The repository ships Inspector.bt; with cached set its bytes are in the download cache.
    void ShipInspector(bool cached)
    {
        const QString hash =
            QString::fromLatin1(QCryptographicHash::hash(kInspector, QCryptographicHash::Sha1).toHex());
        const QByteArray record = "<template><id>11</id><filename>Inspector.bt</filename><version>1.0</version>"
                                  "<category>Misc</category><date>2026-01-03</date><hash>" +
                                  hash.toLatin1() + "</hash></template>\n";
        WriteTo(fRepository->GetRepositoryChangeFile(0), record);
        WriteTo(fRepository->GetRepositoryChangeFile(1), record);
        if (cached)
            WriteTo(fRepository->GetRepositoryCacheDir() + RRepository::FormFilename("Inspector.bt", "1.0"),
                    kInspector);
        fRepository->Read();
    }
    static void WriteTo(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QString Installed() const { return fConfig->GetTemplateReposDir(1) + QStringLiteral("Inspector.bt"); }
    static QStringList Items(const QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

} // namespace

TEST_F(OptionsInspectorPage, TheFormatCombosOfferTheirFormatsAndAnyTypedOneIsKept)
{
    TFormOptions& d = *fDialog;
    EXPECT_EQ(Items(d.ComboHexDisplayFormat), (QStringList{"FFh", "0xFF", "FF"}));
    EXPECT_EQ(Items(d.ComboDateFormat), (QStringList{"MM/dd/yyyy", "yyyy-MM-dd", "dd/MM/yyyy"}));
    EXPECT_EQ(Items(d.ComboTimeFormat), (QStringList{"hh:mm:ss", "hh:mm:ss ap"}));
    const struct
    {
        int hex;
        const char* date;
        const char* time;
    } cases[] = {{1, "yyyy-MM-dd", "hh:mm:ss ap"}, {2, "d.M.yy", "HH:mm"}, {0, "MM/dd/yyyy", "hh:mm:ss"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        Open(TFormOptions::kPageInspector);
        d.ComboHexDisplayFormat->setCurrentIndex(c.hex);
        d.ComboDateFormat->setEditText(QLatin1String(c.date));
        d.ComboTimeFormat->setEditText(QLatin1String(c.time));
        PressOK();
        EXPECT_EQ(fConfig->hexDisplayFormat, c.hex);
        EXPECT_EQ(fConfig->GetDefaultDateFormat(), QLatin1String(c.date));
        EXPECT_EQ(fConfig->GetDefaultTimeFormat(), QLatin1String(c.time));
        // The next opening shows what was stored.
        Open(TFormOptions::kPageInspector);
        EXPECT_EQ(d.ComboHexDisplayFormat->currentIndex(), c.hex);
        EXPECT_EQ(d.ComboDateFormat->currentText(), QLatin1String(c.date));
        EXPECT_EQ(d.ComboTimeFormat->currentText(), QLatin1String(c.time));
    }
}

TEST_F(OptionsInspectorPage, TheTemplateFieldsFollowTheCustomChoice)
{
    fConfig->fCustomInspector = 1;
    fConfig->fInspectorTemplate = QStringLiteral("/x/Mine.bt");
    Open(TFormOptions::kPageInspector);
    TFormOptions& d = *fDialog;
    EXPECT_TRUE(d.RadioInspectorCustom->isChecked());
    EXPECT_EQ(d.EditInspectorCustom->text(), QStringLiteral("/x/Mine.bt"));
    for (QWidget* w : std::initializer_list<QWidget*>{d.EditInspectorCustom, d.ButtonInspectorCustomBrowse,
                                                      d.ButtonInspectorCustomEdit})
        EXPECT_TRUE(w->isEnabled());
    d.RadioInspectorAuto->click();
    for (QWidget* w : std::initializer_list<QWidget*>{d.EditInspectorCustom, d.ButtonInspectorCustomBrowse,
                                                      d.ButtonInspectorCustomEdit})
        EXPECT_FALSE(w->isEnabled());
    PressOK();
    EXPECT_EQ(fConfig->fCustomInspector, 0);
    EXPECT_EQ(fConfig->fInspectorTemplate, QStringLiteral("/x/Mine.bt"));
}

TEST_F(OptionsInspectorPage, BrowsingPutsTheChosenFileInTheField)
{
    fConfig->fCustomInspector = 1;
    Open(TFormOptions::kPageInspector);
    TFormOptions& d = *fDialog;
    ASSERT_TRUE(QDir().mkpath(fFiles.Path(QStringLiteral("mine"))));
    const QString file = Write(QStringLiteral("mine/Custom.bt"), "int a;\n");
    d.EditInspectorCustom->setText(file);
    Answer({file});
    d.ButtonInspectorCustomBrowse->click();
    ASSERT_EQ(fRequests.size(), 1u);
    EXPECT_EQ(fRequests[0].caption, QStringLiteral("Select Custom Template"));
    EXPECT_EQ(d.EditInspectorCustom->text(), file);
    EXPECT_EQ(fConfig->fLastDir, R_GetPathName(file, true));
}

TEST_F(OptionsInspectorPage, TheCustomChoiceInstallsAMissingInspectorOnce)
{
    ShipInspector(true);
    Open(TFormOptions::kPageInspector);
    TFormOptions& d = *fDialog;
    ASSERT_EQ(d.EditInspectorCustom->text(), QStringLiteral("($TEMPLATE_REPOS_DIR)/Inspector.bt"));
    const int before = d.GetListSize(TFormOptions::kListTemplate);
    ASSERT_FALSE(QFile::exists(Installed()));
    d.RadioInspectorCustom->click();
    EXPECT_TRUE(QFile::exists(Installed()));
    ASSERT_EQ(d.GetListSize(TFormOptions::kListTemplate), before + 1);
    EXPECT_EQ(d.ListTemplates->count(), before + 1);
    d.RadioInspectorAuto->click();
    d.RadioInspectorCustom->click();
    EXPECT_EQ(d.GetListSize(TFormOptions::kListTemplate), before + 1) << "a second time nothing more";
    EXPECT_EQ(fConfig->fTemplates.GetCount(), 0) << "the entry joins the working list only";
    PressOK();
    EXPECT_EQ(fConfig->fTemplates.GetCount(), before + 1);
    EXPECT_EQ(fConfig->fCustomInspector, 1);
}

TEST_F(OptionsInspectorPage, AnotherPathInstallsNothing)
{
    ShipInspector(true);
    Open(TFormOptions::kPageInspector);
    TFormOptions& d = *fDialog;
    d.EditInspectorCustom->setText(QStringLiteral("($TEMPLATE_REPOS_DIR)/inspector.bt"));
    d.RadioInspectorCustom->click();
    EXPECT_FALSE(QFile::exists(Installed()));
    EXPECT_EQ(d.GetListSize(TFormOptions::kListTemplate), 0);
}

TEST_F(OptionsInspectorPage, EditHandsThePathOnEvenWhenTheFileIsMissing)
{
    fConfig->fCustomInspector = 1;
    Open(TFormOptions::kPageInspector);
    TFormOptions& d = *fDialog;
    d.EditInspectorCustom->setText(QStringLiteral("($TEMPLATE_REPOS_DIR)/Nowhere.bt"));
    d.ButtonInspectorCustomEdit->click();
    EXPECT_EQ(fHost.questions.size(), 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.fFileToOpen, fConfig->GetTemplateReposDir(1) + QStringLiteral("Nowhere.bt"));
    EXPECT_EQ(fConfig->fInspectorTemplate, QStringLiteral("($TEMPLATE_REPOS_DIR)/Nowhere.bt"));
    EXPECT_EQ(fConfig->fAskEditInspector, 1);
}

TEST_F(OptionsInspectorPage, EditWithAnUnknownVariableSaysSoAndStays)
{
    FakeMainWindow window;
    R_SetMainWindowLink(&window);
    fConfig->fCustomInspector = 1;
    Open(TFormOptions::kPageInspector);
    TFormOptions& d = *fDialog;
    d.setResult(QDialog::Rejected);
    d.EditInspectorCustom->setText(QStringLiteral("($ZYQ_NO_SUCH_VARIABLE)/Inspector.bt"));
    d.ButtonInspectorCustomEdit->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.fFileToOpen.isEmpty());
    bool reported = false;
    for (const FakeMainWindow::Call& call : window.calls)
        reported |= call.text == QStringLiteral("Could not locate environment variable 'ZYQ_NO_SUCH_VARIABLE'.");
    EXPECT_TRUE(reported);
    EXPECT_EQ(fConfig->fCustomInspector, 1);
}

TEST_F(OptionsInspectorPage, ResetOffersToRestoreAModifiedInspector)
{
    ShipInspector(true);
    WriteTo(Installed(), "// changed by the user\n");
    fConfig->fCustomInspector = 1;
    Open(TFormOptions::kPageInspector);
    TFormOptions& d = *fDialog;
    {
        BoxCloser closer(Press(QStringLiteral("&Cancel")));
        d.ResetOptions(TFormOptions::kPageInspector);
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("The template file '") + Installed() +
                                           QStringLiteral("' has been modified. Would you like to reset this file "
                                                          "to its original state?"));
        EXPECT_EQ(closer.seen[0].buttons, (QStringList{"&Reset", "&Cancel"}));
        EXPECT_EQ(ReadAll(Installed()), QByteArray("// changed by the user\n"));
    }
    EXPECT_TRUE(d.RadioInspectorAuto->isChecked());
    EXPECT_EQ(d.EditInspectorCustom->text(), QStringLiteral("($TEMPLATE_REPOS_DIR)/Inspector.bt"));
    EXPECT_FALSE(d.EditInspectorCustom->isEnabled());
    EXPECT_EQ(d.ComboDateFormat->currentText(), QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(d.ComboTimeFormat->currentText(), QStringLiteral("hh:mm:ss"));
    {
        BoxCloser closer(Press(QStringLiteral("&Reset")));
        d.ResetOptions(TFormOptions::kPageInspector);
        EXPECT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(ReadAll(Installed()), kInspector);
    }
    {
        // Unmodified now: nothing to ask.
        BoxCloser closer;
        d.ResetOptions(TFormOptions::kPageInspector);
        EXPECT_TRUE(closer.seen.empty());
    }
}

TEST_F(OptionsInspectorPage, ResetIsSilentWithoutARecordOrACopy)
{
    for (const bool shipped : {false, true}) {
        SCOPED_TRACE(shipped);
        if (shipped)
            ShipInspector(false); // a record whose bytes cannot be fetched
        WriteTo(Installed(), "// changed by the user\n");
        Open(TFormOptions::kPageInspector);
        BoxCloser closer;
        fDialog->ResetOptions(TFormOptions::kPageInspector);
        QCoreApplication::processEvents();
        EXPECT_TRUE(closer.seen.empty());
        EXPECT_EQ(ReadAll(Installed()), QByteArray("// changed by the user\n"));
    }
}
