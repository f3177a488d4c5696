#include "MessagesTestSupport.h"
#include "OptionsEntryPagesSupport.h"
#include "ui_FormOptionsKeyboard.h"

namespace {

class OptionsTemplatesPage : public EntryPagesFixture
{
};

} // namespace

TEST_F(OptionsTemplatesPage, AddedFilesAreNamedAfterTheirFilesAndTheirHeaders)
{
    Open(TFormOptions::kPageTemplates);
    const struct
    {
        const char* file;
        QByteArray header;
        const char* name;
        const char* mask;
        const char* category;
    } cases[] = {
        {"ZIPTemplate.bt", "// File: ZIP.bt\n// Category: Archive\n", "ZIP", "*.ZIP", "Archive"},
        {"BitmapTemplate.bt", "", "Bitmap", "", ""},
        {"ziptemplate.bt", "", "ziptemplate", "", ""},
        {"PNGTemplate.bt", "// File Mask: *.png\n// ID Bytes: 89 50\n", "PNG", "*.png", ""},
        {"a.b.bt", "", "a.b", "", ""},
    };
    TFormOptions& d = *fDialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Write(QLatin1String(c.file), c.header);
        Answer({path});
        d.ButtonTemplateNew->click();
        const auto* added = static_cast<const RTemplate*>(d.GetSelectedEntry(TFormOptions::kListTemplate));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->fName, QLatin1String(c.name));
        EXPECT_EQ(added->fFileMask, QLatin1String(c.mask));
        EXPECT_EQ(added->fCategory, QLatin1String(c.category));
        EXPECT_EQ(added->fFilename, path);
        EXPECT_EQ(d.EditTemplateName->text(), QLatin1String(c.name));
        EXPECT_EQ(d.LabelTemplateStatus->text(), QStringLiteral("Local file"));
    }
    ASSERT_FALSE(fRequests.empty());
    EXPECT_EQ(fRequests[0].caption, QStringLiteral("Select Template"));
    EXPECT_EQ(fRequests[0].kind, RFileDialog::kOpenFiles);
    EXPECT_EQ(static_cast<const RTemplate*>(d.fTemplates.Get(d.GetListSize(TFormOptions::kListTemplate) - 1))->fIDBytes,
              QString())
        << "a template without header has no ID bytes";
}

TEST_F(OptionsTemplatesPage, SeveralFilesGoInCategoryAndNameOrderAndTheLastIsSelected)
{
    AddTemplate("Middle", "B");
    Open(TFormOptions::kPageTemplates);
    TFormOptions& d = *fDialog;
    const QString zebra = Write(QStringLiteral("Zebra.bt"), "// Category: A\n");
    const QString apple = Write(QStringLiteral("apple.bt"), "// Category: c\n");
    const QString unreadable = fFiles.Path(QStringLiteral("gone/Missing.bt"));
    Answer({zebra, apple, unreadable});
    d.ButtonTemplateNew->click();
    EXPECT_EQ(Rows(d.ListTemplates), (QStringList{"Missing", "A > Zebra", "B > Middle", "c > apple"}));
    EXPECT_EQ(d.ListTemplates->currentRow(), 0);
    EXPECT_EQ(d.EditTemplateFilename->text(), unreadable);
    // The folder of the first file is remembered at once, whatever the dialog's end.
    d.ButtonCancel->click();
    EXPECT_EQ(fConfig->GetLastTemplateDir(), R_GetPathName(zebra, true));
    EXPECT_EQ(fConfig->fTemplates.GetCount(), 1);
}

TEST_F(OptionsTemplatesPage, BrowsingRenamesMadeNamesAndFillsTheMask)
{
    Open(TFormOptions::kPageTemplates);
    TFormOptions& d = *fDialog;
    const struct
    {
        const char* name;
        const char* mask;
        const char* file;
        QByteArray header;
        const char* newName;
        const char* newMask;
    } cases[] = {
        {"Template3", "", "zipTEMPLATE.BT", "", "zip", "*.zip"},
        {"Template3", "*.old", "ZIPTemplate.bt", "", "ZIP", "*.old"},
        {"My ZIP", "", "ZIPTemplate.bt", "", "My ZIP", "*.ZIP"},
        {"Template12", "", "BitmapTemplate.bt", "", "BitmapTemplate", ""},
        {"Template0", "", "ZIPTemplate.bt", "", "Template0", "*.ZIP"},
        {"Template3", "*.x", "PNGTemplate.bt", "// File Mask: *.png\n", "PNG", "*.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RFileDialog::SetAnswer({});
        RConfig::ClearTemplates(fConfig->fTemplates);
        AddTemplate(c.name);
        Open(TFormOptions::kPageTemplates);
        d.EditTemplateMask->setText(QLatin1String(c.mask));
        const QString path = Write(QLatin1String(c.file), c.header);
        Answer({path});
        d.ButtonBrowseTemplateFilename->click();
        EXPECT_EQ(d.EditTemplateFilename->text(), path);
        EXPECT_EQ(d.EditTemplateName->text(), QLatin1String(c.newName));
        EXPECT_EQ(d.ListTemplates->item(0)->text(), QLatin1String(c.newName));
        EXPECT_EQ(d.EditTemplateMask->text(), QLatin1String(c.newMask));
    }
    EXPECT_EQ(fConfig->GetLastTemplateDir(), R_GetPathName(Write(QStringLiteral("x.bt")), true));
}

TEST_F(OptionsTemplatesPage, TheListLineFollowsNameAndCategoryAsTheyAreTyped)
{
    AddTemplate("Z&IP", "Archive", 7);
    AddTemplate("Other");
    Open(TFormOptions::kPageTemplates);
    TFormOptions& d = *fDialog;
    EXPECT_EQ(Rows(d.ListTemplates), (QStringList{"Archive > ZIP", "Other"}));
    EXPECT_EQ(d.LabelTemplateStatus->text(), QStringLiteral("Installed from repository (v2.1)"));
    EXPECT_FALSE(d.ButtonTemplateStatusInfo->isHidden());
    EXPECT_GE(d.ComboTemplateCategory->findText(QStringLiteral("Archive")), 0);

    d.ComboTemplateCategory->setEditText(QStringLiteral("My Own"));
    EXPECT_EQ(d.ListTemplates->item(0)->text(), QStringLiteral("My Own > ZIP"));
    d.ComboTemplateCategory->setEditText(QString());
    EXPECT_EQ(d.ListTemplates->item(0)->text(), QStringLiteral("ZIP"));
    d.EditTemplateName->setText(QStringLiteral("Zip&py"));
    emit d.EditTemplateName->textEdited(d.EditTemplateName->text());
    EXPECT_EQ(d.ListTemplates->item(0)->text(), QStringLiteral("Zippy"));

    d.ListTemplates->setCurrentRow(1);
    EXPECT_EQ(d.LabelTemplateStatus->text(), QStringLiteral("Local file"));
    EXPECT_TRUE(d.ButtonTemplateStatusInfo->isHidden());
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        PressOK();
    }
    const auto* stored = static_cast<const RTemplate*>(fConfig->fTemplates.Get(0));
    EXPECT_EQ(stored->fName, QStringLiteral("Zip&py"));
    EXPECT_EQ(stored->fCategory, QString());
}

TEST_F(OptionsTemplatesPage, AnEmptyListLeavesEveryFieldOff)
{
    Open(TFormOptions::kPageTemplates);
    TFormOptions& d = *fDialog;
    for (QWidget* field :
         std::initializer_list<QWidget*>{d.EditTemplateName, d.EditTemplateFilename, d.ComboTemplateCategory,
                                         d.EditTemplateMask, d.CheckTemplateRunOnLoad, d.CheckTemplateIDBytesRequire})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_TRUE(d.LabelTemplateStatus->text().isEmpty());
    EXPECT_TRUE(d.ButtonTemplateStatusInfo->isHidden());
    EXPECT_EQ(d.ButtonImport->text(), QStringLiteral("Import List..."));
    EXPECT_EQ(d.ButtonMisc->text(), QStringLiteral(" Set Shortcut "));
}

TEST_F(OptionsTemplatesPage, EditOpensAnExistingFileAndReportsAMissingOne)
{
    const QString file = fConfig->GetTemplateDir(1) + QStringLiteral("Edit.bt");
    QDir().mkpath(fConfig->GetTemplateDir(1));
    QFile(file).open(QIODevice::WriteOnly);
    AddTemplate("Missing", "", 0, fFiles.Path(QStringLiteral("nowhere.bt")));
    AddTemplate("There", "", 0, QStringLiteral("($TEMPLATEDIR)/Edit.bt"));
    Open(TFormOptions::kPageTemplates);
    TFormOptions& d = *fDialog;
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        d.ButtonTemplateEdit->click();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: The file '") + fFiles.Path(QStringLiteral("nowhere.bt")) +
                                           QStringLiteral("' could not be found."));
    }
    EXPECT_TRUE(d.fFileToOpen.isEmpty());
    EXPECT_EQ(d.result(), 0);
    ASSERT_EQ(fHost.questions.size(), 1);
    EXPECT_EQ(fHost.questions[0], QStringLiteral("This operation will close the Options dialog and save any "
                                                 "changes.\nAre you sure you want to continue?"));

    d.ListTemplates->setCurrentRow(1);
    fHost.answer = QMessageBox::RejectRole;
    d.ButtonTemplateEdit->click();
    EXPECT_TRUE(d.fFileToOpen.isEmpty());
    fHost.answer = QMessageBox::AcceptRole;
    d.ButtonTemplateEdit->click();
    EXPECT_EQ(QDir::cleanPath(d.fFileToOpen), QDir::cleanPath(file));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(OptionsTemplatesPage, TheAskAgainBoxOfEditIsSharedByTheEditButtonsOnly)
{
    const QString file = Write(QStringLiteral("t.bt"));
    AddTemplate("ZIP", "", 7, file);
    AddScript("Join", 9, file);
    Open(TFormOptions::kPageTemplates);
    TFormOptions& d = *fDialog;
    fHost.tick = 1;
    d.ButtonTemplateEdit->click();
    EXPECT_EQ(fHost.questions.size(), 1);
    EXPECT_EQ(fConfig->fAskEditDataFile, 0);
    fHost.tick = 0;

    Open(TFormOptions::kPageScripts);
    d.ButtonScriptEdit->click();
    EXPECT_EQ(fHost.questions.size(), 1) << "Edit asks no more";
    EXPECT_EQ(d.fFileToOpen, file);

    Open(TFormOptions::kPageScripts);
    EXPECT_FALSE(d.ButtonScriptStatusInfo->isHidden());
    d.ButtonScriptStatusInfo->click();
    EXPECT_EQ(fHost.questions.size(), 2) << "Show... still asks";
    EXPECT_EQ(d.fRepositoryRequest, 1);
    EXPECT_EQ(d.fRepositoryRecord, 9);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(OptionsTemplatesPage, SetShortcutJumpsToTheEntrysCommand)
{
    AddTemplate("Alpha");
    AddTemplate("Z&IP", "Archive");
    Open(TFormOptions::kPageTemplates);
    TFormOptions& d = *fDialog;
    d.ListTemplates->setCurrentRow(1);
    d.ButtonMisc->click();
    EXPECT_EQ(d.fCurrentPage, TFormOptions::kPageKeyboard);
    ASSERT_NE(d.fKeyboardPage->TreeHotkeyActions->currentItem(), nullptr);
    EXPECT_EQ(d.fKeyboardPage->TreeHotkeyActions->currentItem()->text(0), QStringLiteral("ZIP"));
}
