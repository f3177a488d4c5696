// The Export Hex dialog's checks, the choices it stores and the controls each format enables, on a document of
// the real main window. Message boxes are closed as they come.

#include "ExecuteFixture.h"
#include "FormExport.h"
#include "RExportNames.h"
#include "RHistoryList.h"

namespace {

class ExportDialog : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        fDocument = Open(QStringLiteral("doc.bin"), Counting(300));
        ASSERT_TRUE(fDocument);
        if (!FormExport)
            FormExport = new TFormExport(fWindow, Qt::Dialog);
        TFormExport::fFileHistory->Clear();
    }

    TFormExport* Dialog(int format)
    {
        FormExport->Setup(format, QStringLiteral("doc.bin"));
        FormExport->SetFileName(fDir.Path(QStringLiteral("out.txt")));
        return FormExport;
    }

    TFormEdit* fDocument = nullptr;
};

TEST_F(ExportDialog, ChecksKeepTheDialogOpen)
{
    struct Case
    {
        const char* name;
        std::function<void(TFormExport*)> change;
        QString message;
    };
    const Case cases[] = {
        {"ZeroRow", [](TFormExport* d) { d->EditWidth->setValue(0); }, QStringLiteral("Bytes per row cannot be zero.")},
        {"BadCustom",
         [](TFormExport* d) {
             d->SetExportType(3);
             d->RadioCustom->setChecked(true);
             d->EditCustom->setText(QStringLiteral("12G"));
         },
         QStringLiteral("Invalid custom address value.")},
        {"OpenInEditor", [this](TFormExport* d) { d->SetFileName(fDocument->GetFile()->GetName()); },
         QStringLiteral("Could not export to file because the file is already open in the editor.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseBoxes();
        TFormExport* dialog = Dialog(0);
        c.change(dialog);
        EXPECT_EQ(-1, dialog->ExportFile());
        ASSERT_EQ(1, BoxTexts().size());
        EXPECT_TRUE(BoxTexts()[0].contains(c.message)) << BoxTexts()[0].toStdString();
        EXPECT_EQ(0, TFormExport::fFileHistory->GetCount());
    }
}

TEST_F(ExportDialog, CustomAddressAccepted)
{
    TFormExport* dialog = Dialog(3);
    dialog->RadioCustom->setChecked(true);
    dialog->EditCustom->setText(QStringLiteral("0x1000"));
    EXPECT_EQ(0, dialog->ExportFile());
    EXPECT_EQ(0x1000, dialog->GetAddress());
    EXPECT_EQ(2, gConfig->fExportAddressMode);
    EXPECT_EQ(QStringLiteral("0x1000"), gConfig->fExportAddressText);
}

TEST_F(ExportDialog, ReplaceQuestionAnsweredNoSavesNothing)
{
    const QString existing = fDir.Write(QStringLiteral("there.txt"), "x");
    CloseBoxes(Press(QStringLiteral("&No")));
    TFormExport* dialog = Dialog(0);
    dialog->SetFileName(existing);
    dialog->EditWidth->setValue(7);
    EXPECT_EQ(-1, dialog->ExportFile());
    ASSERT_EQ(1, BoxTexts().size());
    EXPECT_EQ(QStringLiteral("'") + existing + QStringLiteral("' already exists.\nWould you like to replace it?"),
              BoxTexts()[0]);
    EXPECT_EQ(0, TFormExport::fFileHistory->GetCount());
    EXPECT_NE(7, gConfig->fExportLines[0]);
}

TEST_F(ExportDialog, RangeFollowsTheSelection)
{
    TFormExport* dialog = Dialog(0);
    EXPECT_FALSE(dialog->RadioSelection->isEnabled());
    EXPECT_TRUE(dialog->RadioFile->isChecked());
    EXPECT_EQ(300, dialog->GetSize());
    EXPECT_EQ(0, dialog->GetStart());

    gConfig->fExportRange = 1;
    fDocument->SetSelection(10, 20, 0, -1, -1000000.0, -1000000.0);
    dialog = Dialog(0);
    EXPECT_TRUE(dialog->RadioSelection->isChecked());
    EXPECT_EQ(10, dialog->GetStart());
    EXPECT_EQ(20, dialog->GetSize());
}

TEST_F(ExportDialog, FormatsSetTheirControls)
{
    TFormExport* dialog = Dialog(13);
    EXPECT_TRUE(dialog->RadioStart->isChecked());
    EXPECT_FALSE(dialog->RadioZero->isEnabled());
    EXPECT_EQ(0, dialog->ExportFile());
    EXPECT_EQ(1, gConfig->fExportAddressMode);

    dialog = Dialog(7);
    EXPECT_TRUE(dialog->GroupHexAddresses->isEnabled());
    dialog->RadioIntelHexAddressShorts->setChecked(true);
    EXPECT_EQ(1, dialog->GetWriteShorts(7));
    EXPECT_FALSE(dialog->GroupHexText->isEnabled());

    dialog->SetExportType(0);
    EXPECT_TRUE(dialog->GroupHexText->isEnabled());
    EXPECT_FALSE(dialog->GroupHexAddresses->isEnabled());
    for (QRadioButton* button : {dialog->RadioIntelHexAddressBytes, dialog->RadioIntelHexAddressShorts,
                                 dialog->RadioMotorolaHexAddressBytes, dialog->RadioMotorolaHexAddressShorts}) {
        EXPECT_FALSE(button->isChecked());
        EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_EQ(0, dialog->GetWriteShorts(7));
    EXPECT_EQ(0, dialog->GetAddress());
}

TEST_F(ExportDialog, ChoosingAFormatChangesTheExtension)
{
    TFormExport* dialog = Dialog(0);
    dialog->on_ComboExportType_activated(9);
    EXPECT_EQ(fDir.Path(QStringLiteral("out.s19")), dialog->GetFileName());
    dialog->on_ComboExportType_activated(6);
    EXPECT_EQ(fDir.Path(QStringLiteral("out.hex")), dialog->GetFileName());
    EXPECT_EQ(kNumExportNames, dialog->ComboExportType->count());
}

TEST_F(ExportDialog, HistoryAndHelp)
{
    for (int i = 0; i < 70; ++i) {
        TFormExport* dialog = Dialog(0);
        dialog->SetFileName(fDir.Path(QStringLiteral("h%1.txt").arg(i)));
        ASSERT_EQ(0, dialog->ExportFile());
    }
    EXPECT_EQ(TFormExport::kHistorySize, TFormExport::fFileHistory->GetCount());
    EXPECT_EQ(fDir.Path(QStringLiteral("h69.txt")), TFormExport::fFileHistory->Get(0));
    EXPECT_EQ(QByteArray("ImportExport"), FormExport->GetHelpTopic());
    EXPECT_EQ(QKeySequence(QStringLiteral("F1")), FormExport->ActionHelp->shortcut());
}

} // namespace
