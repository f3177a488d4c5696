#include "FormOptions.h"
#include "FormRepository.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RRepository.h"
#include "RScript.h"
#include "RTemplate.h"
#include "SaveWindowFixture.h"
#include "WhenOptionsShow.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <functional>

class OptionsListCommands : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        RConfig::ClearTemplates(gConfig->fTemplates);
        RConfig::ClearScripts(gConfig->fScripts);
        for (const char* name : {"First", "Second"}) {
            auto* record = new RTemplate;
            record->fName = QLatin1String(name);
            record->fFilename = QStringLiteral("/t/") + QLatin1String(name) + QStringLiteral(".bt");
            gConfig->fTemplates.Add(record);
            auto* script = new RScript;
            script->name = QLatin1String(name);
            script->fileName = QStringLiteral("/s/") + QLatin1String(name) + QStringLiteral(".zsc");
            gConfig->fScripts.Add(script);
        }
    }

    // The page and the selected row the command opened the dialog with; the dialog is cancelled.
    std::pair<int, int> Shown(const std::function<void()>& command)
    {
        std::pair<int, int> shown{-1, -1};
        WhenOptionsShow(fWindow, [&shown](TFormOptions* dialog) {
            shown.first = dialog->fCurrentPage;
            const int kind =
                shown.first == TFormOptions::kPageScripts ? TFormOptions::kListScript : TFormOptions::kListTemplate;
            shown.second = dialog->GetSelectedItem(kind);
            dialog->ButtonCancel->click();
        });
        command();
        return shown;
    }
};

TEST_F(OptionsListCommands, TheListCommandsOpenTheirPagesAndAnInstalledFileItsEntry)
{
    using Page = std::pair<int, int>;
    EXPECT_EQ(Shown([this] { fWindow->ActionTemplateEditList->trigger(); }), Page(TFormOptions::kPageTemplates, 0));
    EXPECT_EQ(Shown([this] { fWindow->ActionScriptEditList->trigger(); }), Page(TFormOptions::kPageScripts, 0));
    EXPECT_EQ(Shown([this] { fWindow->ActionViewSyntaxTemplatesList->trigger(); }),
              Page(TFormOptions::kPageTemplates, 0));
    EXPECT_EQ(Shown([this] { fWindow->OptionsCommands()->ShowInstalledRecord(1, QStringLiteral("/s/Second.zsc")); }),
              Page(TFormOptions::kPageScripts, 1));
    EXPECT_EQ(Shown([this] { fWindow->OptionsCommands()->ShowInstalledRecord(0, QStringLiteral("/t/Second.bt")); }),
              Page(TFormOptions::kPageTemplates, 1));
}

TEST_F(OptionsListCommands, TheSyntaxListEntryOfTheAllSyntaxesMenuOpensTheSyntaxPage)
{
    ASSERT_TRUE(fWindow->MenuViewSyntaxAll->actions().contains(fWindow->ActionViewSyntaxList));
    int page = -1;
    WhenOptionsShow(fWindow, [&page](TFormOptions* dialog) {
        page = dialog->fCurrentPage;
        dialog->ButtonCancel->click();
    });
    fWindow->ActionViewSyntaxList->trigger();
    EXPECT_EQ(page, int(TFormOptions::kPageSyntax));
}

TEST_F(OptionsListCommands, ARepositoryRequestShowsTheRepositoryDialogAfterTheOptionsClosed)
{
    if (!gRepository)
        GTEST_SKIP() << "no repository in this window";
    WhenOptionsShow(fWindow, [](TFormOptions* dialog) {
        dialog->fRepositoryRequest = 1;
        dialog->fRepositoryRecord = 0;
        dialog->ButtonOK->click();
    });
    fWindow->ActionTemplateEditList->trigger();
    ASSERT_NE(FormRepository, nullptr);
    EXPECT_TRUE(FormRepository->isVisible());
    FormRepository->hide();
}
