#include "MessagesTestSupport.h"
#include "OptionsEntryPagesSupport.h"

#include <QCheckBox>

namespace {

class OptionsScriptsPage : public EntryPagesFixture
{
protected:
    void Open() { EntryPagesFixture::Open(TFormOptions::kPageScripts); }
    const RScript* Stored(int i) const { return static_cast<const RScript*>(fConfig->fScripts.Get(i)); }
};

} // namespace

TEST_F(OptionsScriptsPage, AddedScriptsAreNamedAfterTheirFilesWithHeaderFields)
{
    Open();
    TFormOptions& d = *fDialog;
    const QString join = fFiles.Write(QStringLiteral("JoinTemplate.bt.zsc"),
                                      "// Category: File\n// File Mask: *.txt\n// ID Bytes: 41\n");
    const QString plain = fFiles.Write(QStringLiteral("ZIPTemplate.bt"), "");
    RFileDialog::SetAnswer([&](const RFileDialog::Request& request) {
        EXPECT_EQ(request.caption, QStringLiteral("Select Script"));
        return QStringList{join, plain};
    });
    d.ButtonScriptNew->click();
    ASSERT_EQ(d.GetListSize(TFormOptions::kListScript), 2);
    const auto* first = static_cast<const RScript*>(d.fScripts.Get(0));
    const auto* second = static_cast<const RScript*>(d.fScripts.Get(1));
    // Scripts take no name rule of templates: the file name without its last extension.
    EXPECT_EQ(first->name, QStringLiteral("ZIPTemplate"));
    EXPECT_EQ(first->mask, QString());
    EXPECT_EQ(second->name, QStringLiteral("JoinTemplate.bt"));
    EXPECT_EQ(second->category, QStringLiteral("File"));
    EXPECT_EQ(second->mask, QStringLiteral("*.txt"));
    EXPECT_EQ(second->idBytes, QStringLiteral("41"));
    EXPECT_EQ(d.ListScripts->item(1)->text(), QStringLiteral("File > JoinTemplate.bt"));
    EXPECT_EQ(d.ListScripts->currentRow(), 0) << "the last file chosen is selected";
    EXPECT_EQ(fConfig->GetLastScriptDir(), R_GetPathName(join, true));
}

TEST_F(OptionsScriptsPage, TheRunOptionsGoBackToTheConfigurationOnOK)
{
    auto* script = new RScript;
    script->name = QStringLiteral("Script4");
    fConfig->fScripts.Add(script);
    Open();
    TFormOptions& d = *fDialog;
    EXPECT_EQ(d.LabelScriptStatus->text(), QStringLiteral("Local file"));
    const QString file = fFiles.Write(QStringLiteral("Tidy.zsc"), "// Category: Text\n");
    RFileDialog::SetAnswer([&](const RFileDialog::Request&) { return QStringList{file}; });
    d.ButtonBrowseScriptFilename->click();
    EXPECT_EQ(d.EditScriptName->text(), QStringLiteral("Tidy"));
    EXPECT_EQ(d.ComboScriptCategory->currentText(), QStringLiteral("Text"));
    EXPECT_EQ(d.ListScripts->item(0)->text(), QStringLiteral("Text > Tidy"));
    d.CheckScriptRunOnStartup->setChecked(true);
    d.CheckScriptRunOnShutdown->setChecked(true);
    d.CheckScriptRunOnLoad->setChecked(false);
    d.CheckScriptIDBytesRequire->setChecked(false);
    d.EditScriptMask->setText(QStringLiteral("*.txt;*.md"));
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        PressOK();
    }
    ASSERT_EQ(fConfig->fScripts.GetCount(), 1);
    EXPECT_EQ(Stored(0)->name, QStringLiteral("Tidy"));
    EXPECT_EQ(Stored(0)->fileName, file);
    EXPECT_EQ(Stored(0)->category, QStringLiteral("Text"));
    EXPECT_EQ(Stored(0)->mask, QStringLiteral("*.txt;*.md"));
    EXPECT_EQ(Stored(0)->runOnStartup, 1);
    EXPECT_EQ(Stored(0)->runOnShutdown, 1);
    EXPECT_EQ(Stored(0)->runOnLoad, 0);
    EXPECT_EQ(Stored(0)->idBytesRequired, 0);
}

TEST_F(OptionsScriptsPage, TwoScriptsOfOneNameAreRefusedWhateverTheirCategories)
{
    for (const char* category : {"A", "B"}) {
        auto* script = new RScript;
        script->name = QStringLiteral("Same");
        script->category = QLatin1String(category);
        fConfig->fScripts.Add(script);
    }
    Open();
    BoxCloser closer(Press(QStringLiteral("&OK")));
    PressOK();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Two scripts exists with the same name 'Same'."));
    EXPECT_EQ(fDialog->result(), 0);
}
