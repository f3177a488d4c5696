#pragma once

// The main window with documents over in-memory files, and a compact text form of where every page sits:
// "[a b][c] | [d]" is the main stack's two groups and one floating window's group, each page by its tab text.

#include "FormEdit.h"
#include "MainWindowFixture.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTitleBarTabs.h"

#include <QMap>
#include <memory>
#include <vector>

class EditWindowFixture : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        Build();
        // The built-in display profiles, as a configuration read at start-up has them.
        if (gConfig->fInterfaces.IsEmpty())
            gConfig->CreateDefaultInterfaces(gConfig->fInterfaces);
    }

    void TearDown() override
    {
        HandFilesToWindow();
        MainWindowFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fFiles.clear();
    }

    // The window deletes its documents' files as it goes; the fixture keeps the files no document shows.
    void HandFilesToWindow()
    {
        for (std::unique_ptr<RFile>& file : fFiles) {
            if (file && !file->GetViews().empty())
                (void)file.release();
        }
    }

    RFile* NewFile(const QString& name, int purpose = RFile::kDocument)
    {
        fFiles.emplace_back(RFileFactory::NewFile(purpose, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        EXPECT_EQ(0, file->Create(name, 0));
        return file;
    }

    // A document named "/docs/<name>", whose tab text is the name.
    TFormEdit* Open(const QString& name, bool select = true, int stackIndex = -1, int groupIndex = -1,
                    bool append = false)
    {
        TFormEdit* edit = fWindow->CreateEditWindow(NewFile(QStringLiteral("/docs/") + name), select, 0, false,
                                                    stackIndex, groupIndex, append);
        fPages[name] = edit;
        return edit;
    }

    RTabWidgetStack* Stack(int index) const
    {
        return index == 0 ? fWindow->fTabWidgetStack : fWindow->MainTabGroups()->GetFloatingTabWidgetStack(index - 1);
    }

    // Builds the layout: stacks after the first are new floating windows, pages are appended in order.
    void Arrange(const QString& layout)
    {
        const QStringList stacks = layout.split(QStringLiteral(" | "));
        for (int s = 0; s < stacks.size(); ++s) {
            if (s > 0)
                fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
            RTabWidgetStack* stack = Stack(s);
            ASSERT_TRUE(stack);
            const QStringList groups = stacks[s].mid(1, stacks[s].size() - 2).split(QStringLiteral("]["));
            for (int g = 0; g < groups.size(); ++g) {
                if (g >= stack->GetNumTabWidgets())
                    fWindow->MainTabGroups()->AddTabWidget(stack, -1, s > 0, false);
                for (const QString& name : groups[g].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    Open(name, true, s, g, true);
            }
        }
    }

    // The layout as it stands. Every title-bar partner must show the same tabs as its group.
    QString Layout() const
    {
        QStringList stacks;
        for (int s = 0; s <= fWindow->MainTabGroups()->GetNumFloatingDockWidgets(); ++s) {
            RTabWidgetStack* stack = Stack(s);
            if (stack && stack->fTitleBarTabs) {
                EXPECT_EQ(stack->fTitleBarTabs->count(), stack->GetNumTabWidgets()) << "title-bar rows of stack " << s;
            }
            QString text;
            for (int g = 0; stack && g < stack->GetNumTabWidgets(); ++g) {
                RTabWidget* group = stack->GetTabWidget(g);
                QStringList tabs;
                for (int t = 0; t < group->count(); ++t) {
                    tabs << group->tabText(t);
                    EXPECT_EQ(static_cast<REditPage*>(group->widget(t))->GetTabWidget(), group);
                }
                if (RTabBar* partner = group->tabBar()->fLinkedBar) {
                    QStringList mirrored;
                    for (int t = 0; t < partner->count(); ++t)
                        mirrored << partner->tabText(t);
                    EXPECT_EQ(mirrored, tabs) << "title-bar tabs of group " << g << " of stack " << s;
                }
                text += QLatin1Char('[') + tabs.join(QLatin1Char(' ')) + QLatin1Char(']');
            }
            stacks << text;
        }
        return stacks.join(QStringLiteral(" | "));
    }

    // The tab text of the current page, or "" without one.
    static QString Current() { return gEditPage && gEditPage->GetTabWidget() ? Text(gEditPage) : QString(); }

    static QString Text(REditPage* page)
    {
        RTabWidget* group = page->GetTabWidget();
        return group->tabText(group->indexOf(page));
    }

    std::vector<std::unique_ptr<RFile>> fFiles;
    QMap<QString, TFormEdit*> fPages;
};
