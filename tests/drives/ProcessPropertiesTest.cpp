#include "FormPropertiesProcess.h"
#include "HelpViewer.h"
#include "ProcessDialogFixture.h"
#include "RDriveDialogFrame.h"
#include "RFileProcess.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

using ProcessProperties = ProcessDialogFixture;

TEST_F(ProcessProperties, CountsTheExampleByKindOfMemory)
{
    InProcessSource::Process& described = fSource->Add(QStringLiteral("example"), 7);
    described.heaps = {Heap(0x100, 0x10, 0x1),   Heap(0x200, 0x20, 0x200), Heap(0x300, 0x8, 0x3),
                       Heap(0x400, 0x1000, 0x0), Heap(0x2000, 0x40, 0x11), Heap(0x3000, 0x2, 0x5)};
    described.modules = {RProcessModule{QStringLiteral("m"), 0x100, 0x200},
                         RProcessModule{QStringLiteral("n"), 0x300, 0x8}};
    auto process = std::make_unique<RProcess>(QStringLiteral("example"), 7);
    process->ReadHeapsAndModules();
    RFileProcess file(RFile::kDocument);
    file.SetProcess(std::move(process));

    TFormPropertiesProcess dialog(nullptr, RDriveDialogFrame::kWindowFlags);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Process Properties"));
    EXPECT_EQ(dialog.fButtonOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog.fButtonHelp->text(), QStringLiteral("&Help"));
    dialog.UpdateProperties(&file);
    EXPECT_EQ(dialog.EditProcessName->text(), QStringLiteral("example"));
    EXPECT_EQ(dialog.EditHeaps->text(), QStringLiteral("6"));
    EXPECT_EQ(dialog.EditModules->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.EditUnallocatedBytes->text(), QStringLiteral("32"));
    // The heap without access bits and the guarded one.
    EXPECT_EQ(dialog.EditNoAccessBytes->text(), QStringLiteral("4,160"));
    EXPECT_EQ(dialog.EditReadOnlyBytes->text(), QStringLiteral("80"));
    EXPECT_EQ(dialog.EditReadWriteBytes->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog.EditTotalProcess->text(), QStringLiteral("90"));
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_NE(label->text(), QStringLiteral("(value)")) << label->objectName().toStdString();
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.focusWidget(), dialog.fButtonOK);
    dialog.hide();
}

// OK closes the dialog as accepted; the Help button and F1 show the properties page of the manual.
TEST_F(ProcessProperties, OkClosesAndHelpShowsThePropertiesPage)
{
    HelpViewer viewer;
    TFormPropertiesProcess dialog(nullptr, RDriveDialogFrame::kWindowFlags);
    dialog.show();
    dialog.fButtonHelp->click();
    dialog.findChild<QAction*>(QStringLiteral("ActionHelp"))->trigger();
    EXPECT_TRUE(dialog.isVisible());
    dialog.fButtonOK->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(viewer.Commands(2), (QStringList{HelpViewer::Topic("Properties"), HelpViewer::Topic("Properties")}));
}

} // namespace
