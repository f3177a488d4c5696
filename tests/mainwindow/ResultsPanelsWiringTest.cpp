// The Inspector, Variables and Functions panels in the main window: their docks and View commands, the cursor and
// byte-order updates reaching the Inspector, the refreshes after undo and after another document is selected, and
// F1 reaching the Functions panel. The options dialog's hex format reaching the Inspector, and Check Status leaving
// the dialog for the repository dialog.

#include "FormFunctions.h"
#include "FormInspector.h"
#include "FormOptions.h"
#include "FormRepository.h"
#include "FormVariables.h"
#include "RProgress.h"
#include "RTemplateAutoView.h"
#include "StatusWindowFixture.h"

#include <QDockWidget>
#include <QTimer>

namespace {

QStringList gHelpShown;

void RecordHelp(const QString& id)
{
    gHelpShown << id;
}

class ResultsPanelsWindow : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        fWindow->InitializeApplication();
        fFrame->show();
        fWindow->MainDocks()->ResetDocks(0);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        StatusWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }
    void Show(QDockWidget* dock)
    {
        if (!dock->isVisible())
            fWindow->MainDocks()->ToggleDockVisible(dock, false, false);
        dock->raise();
        QCoreApplication::processEvents();
    }
    QString InspectorValue(const char* name)
    {
        RTemplateAutoView* grid = FormInspector->GridAuto;
        for (int row = 0; row < RTemplateAutoView::kRowCount; ++row)
            if (grid->GetAutoCell(0, row) == QLatin1String(name))
                return grid->GetAutoCell(1, row);
        return QStringLiteral("<no row>");
    }

    bool fOwnProgress = false;
};

using InspectorPanelWiring = ResultsPanelsWindow;
using VariablesPanelWiring = ResultsPanelsWindow;
using FunctionsPanelWiring = ResultsPanelsWindow;
// The Inspector/Tables and Repository pages of the options dialog, run by the main window.
using OptionsInspectorPageInWindow = ResultsPanelsWindow;
using OptionsRepositoryPageInWindow = ResultsPanelsWindow;

} // namespace

TEST_F(InspectorPanelWiring, ThePanelsLiveInTheirDocksAndTheViewCommandsToggleThem)
{
    struct
    {
        QWidget* panel;
        QDockWidget* dock;
        QAction* action;
    } cases[] = {{FormInspector, fWindow->DockInspector, fWindow->ActionViewInspector},
                 {FormVariables, fWindow->DockVariables, fWindow->ActionViewVariables},
                 {FormFunctions, fWindow->DockFunctions, fWindow->ActionViewFunctions}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.panel);
        EXPECT_EQ(c.dock->widget(), c.panel);
        // From the front of its tabs the command hides the dock; once more shows it in front.
        c.dock->raise();
        QCoreApplication::processEvents();
        c.action->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(c.dock->isVisible()) << c.dock->objectName().toStdString();
        c.action->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.dock->isVisible()) << c.dock->objectName().toStdString();
        EXPECT_TRUE(c.action->isChecked()) << c.dock->objectName().toStdString();
    }
}

TEST_F(InspectorPanelWiring, CursorMovesByteOrderAndUndoReachTheInspector)
{
    TFormEdit* document = Open(QStringLiteral("i.bin"), QByteArray("\x41\x42\x43\x00\xFF", 5), QStringLiteral("&Hex"));
    ASSERT_TRUE(document);
    Show(fWindow->DockInspector);
    document->SetCursor(1, 0, -1, 0, -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(FormInspector->GridAuto->GetAutoPosition(), 1);
    EXPECT_EQ(InspectorValue("Unsigned Short"), QStringLiteral("17218")); // 42 43
    fWindow->ActionViewEndianToggle->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(InspectorValue("Unsigned Short"), QStringLiteral("16963"));
    fWindow->ActionViewEndianToggle->trigger();

    const unsigned char byte = 0x10;
    ASSERT_EQ(document->GetFile()->ChangeBytes(1, 1, &byte, 0, 1), 1);
    FormInspector->Refresh();
    EXPECT_EQ(InspectorValue("Unsigned Byte"), QStringLiteral("16"));
    fWindow->ActionEditUndo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(InspectorValue("Unsigned Byte"), QStringLiteral("66"));
}

TEST_F(VariablesPanelWiring, SelectingADocumentRefreshesThePanelsAndKeepsThePlace)
{
    TFormEdit* a = Open(QStringLiteral("a.bin"), QByteArray(64, 'a'), QStringLiteral("&Hex"));
    TFormEdit* b = Open(QStringLiteral("b.bin"), QByteArray(64, 'b'), QStringLiteral("&Hex"));
    ASSERT_TRUE(a && b);
    Show(fWindow->DockVariables);
    fWindow->SelectFile(static_cast<REditPage*>(a), 1);
    EXPECT_EQ(FormVariables->GetGrid()->GetEdit(), a);
    a->fVariablesPanelState.row = -1;
    fWindow->SelectFile(static_cast<REditPage*>(b), 1);
    EXPECT_EQ(FormVariables->GetGrid()->GetEdit(), b);
    Show(fWindow->DockInspector);
    fWindow->SelectFile(static_cast<REditPage*>(a), 1);
    EXPECT_EQ(FormInspector->GridAuto->GetAutoDocument(), a);
}

TEST_F(FunctionsPanelWiring, HelpTopicsAsksThePanelWhenItsTreeHasTheFocus)
{
    auto saved = TFormFunctions::fShowHelpID;
    TFormFunctions::fShowHelpID = &RecordHelp;
    Show(fWindow->DockFunctions);
    FormFunctions->FillFunctionList();
    QTreeWidgetItem* io = FormFunctions->TreeFunctions->topLevelItem(1);
    ASSERT_TRUE(io && io->childCount() > 0);
    FormFunctions->TreeFunctions->setCurrentItem(io->child(0));
    FormFunctions->TreeFunctions->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    gHelpShown.clear();
    fWindow->ActionHelpTopics->trigger();
    EXPECT_EQ(gHelpShown, QStringList(io->child(0)->text(0)));
    TFormFunctions::fShowHelpID = saved;
}

TEST_F(OptionsInspectorPageInWindow, TheChosenHexFormatReachesTheInspector)
{
    const int saved = gConfig->hexDisplayFormat;
    TFormEdit* document = Open(QStringLiteral("i.bin"), QByteArray("\xFF\x42\x43\x44", 4), QStringLiteral("&Hex"));
    ASSERT_TRUE(document);
    Show(fWindow->DockInspector);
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
        const int index = c.index;
        QTimer::singleShot(0, fWindow, [index] {
            ASSERT_TRUE(FormOptions && FormOptions->isVisible());
            FormOptions->ComboHexDisplayFormat->setCurrentIndex(index);
            FormOptions->ButtonOK->click();
        });
        fWindow->ShowOptions(TFormOptions::kPageInspector);
        QCoreApplication::processEvents();
        EXPECT_EQ(gConfig->hexDisplayFormat, c.index);
        EXPECT_EQ(InspectorValue("Unsigned Byte"), QLatin1String(c.shown));
    }
    gConfig->hexDisplayFormat = saved;
}

// Check Status closes the dialog as with OK; the main window then shows the repository dialog without a record.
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
