// The Inspector/Tables and Repository pages in the main window: the hex display format chosen in the dialog reaches
// the open Inspector panel's values once OK applied it; Check Status leaves the dialog for the repository dialog.

#include "FormInspector.h"
#include "FormOptions.h"
#include "FormRepository.h"
#include "RProgress.h"
#include "RTemplateAutoView.h"
#include "StatusWindowFixture.h"

#include <QDockWidget>
#include <QTimer>

namespace {

class OptionsInspectorPageInWindow : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        fSavedFormat = gConfig->hexDisplayFormat;
        fWindow->InitializeApplication();
        fFrame->show();
        fWindow->ResetDocks(0);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        gConfig->hexDisplayFormat = fSavedFormat;
        StatusWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }
    QString InspectorValue(const char* name)
    {
        RTemplateAutoView* grid = FormInspector->GridAuto;
        for (int row = 0; row < RTemplateAutoView::kRowCount; ++row)
            if (grid->GetAutoCell(0, row) == QLatin1String(name))
                return grid->GetAutoCell(1, row);
        return QStringLiteral("<no row>");
    }
    // The options dialog on the Inspector/Tables page with that hex format chosen, closed with OK.
    void ChooseHexFormat(int index)
    {
        QTimer::singleShot(0, fWindow, [index] {
            ASSERT_TRUE(FormOptions && FormOptions->isVisible());
            FormOptions->ComboHexDisplayFormat->setCurrentIndex(index);
            FormOptions->ButtonOK->click();
        });
        fWindow->ShowOptions(TFormOptions::kPageInspector);
        QCoreApplication::processEvents();
    }

    bool fOwnProgress = false;
    int fSavedFormat = 0;
};

} // namespace

TEST_F(OptionsInspectorPageInWindow, TheChosenHexFormatReachesTheInspector)
{
    TFormEdit* document = Open(QStringLiteral("i.bin"), QByteArray("\xFF\x42\x43\x44", 4), QStringLiteral("&Hex"));
    ASSERT_TRUE(document);
    if (!fWindow->DockInspector->isVisible())
        fWindow->ToggleDockVisible(fWindow->DockInspector, false, false);
    fWindow->DockInspector->raise();
    FormInspector->GridAuto->SetDisplayFormat(1, 2, 0); // hex
    document->SetCursor(0, 0, -1, 0, -1);
    QCoreApplication::processEvents();
    const struct
    {
        int index;
        const char* shown;
    } cases[] = {{1, "0xFF"}, {2, "FF"}, {0, "FFh"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ChooseHexFormat(c.index);
        EXPECT_EQ(gConfig->hexDisplayFormat, c.index);
        EXPECT_EQ(InspectorValue("Unsigned Byte"), QLatin1String(c.shown));
    }
}

// Check Status on the Repository page: the dialog closes as with OK and the main window then shows the repository
// dialog, without a record.
using OptionsRepositoryPageInWindow = OptionsInspectorPageInWindow;

TEST_F(OptionsRepositoryPageInWindow, CheckStatusClosesAndTheRepositoryDialogShows)
{
    // The question itself is the options tests'.
    gConfig->fAskRepositoryStatus = 0;
    QTimer::singleShot(0, fWindow, [] {
        ASSERT_TRUE(FormOptions && FormOptions->isVisible());
        FormOptions->EditRepositoryDays->setText(QStringLiteral("17"));
        FormOptions->ButtonRepositoryStatus->click();
    });
    fWindow->ShowOptions(TFormOptions::kPageRepository);
    QCoreApplication::processEvents();
    EXPECT_FALSE(FormOptions->isVisible());
    EXPECT_EQ(FormOptions->result(), QDialog::Accepted);
    EXPECT_EQ(gConfig->fRepositoryDays, 17);
    ASSERT_NE(FormRepository, nullptr);
    EXPECT_TRUE(FormRepository->isVisible());
    FormRepository->close();
}
