#pragma once

#include "REditPage.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "TabBarFixture.h"
#include "TabHostFake.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// A theme with the tab colours set, a registered fake host and a shown top-level window for groups.
class TabGroupFixture : public TabBarFixture
{
protected:
    void SetUp() override
    {
        TabBarFixture::SetUp();
        fHost = std::make_unique<FakeTabHost>();
    }

    void TearDown() override
    {
        fHost.reset();
        TabBarFixture::TearDown();
    }

    // A group with count pages of captions Page0, Page1, ... laid out at the size inside fWindow.
    RTabWidget* MakeGroup(int count, QSize size)
    {
        auto* group = new RTabWidget(fWindow.get());
        for (int i = 0; i < count; ++i)
            AddPage(group, QStringLiteral("Page") + QString::number(i));
        group->setGeometry(QRect(QPoint(0, 0), size));
        fWindow->resize(size.expandedTo(QSize(400, 400)));
        fWindow->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fWindow.get()));
        group->show();
        return group;
    }

    static REditPage* AddPage(RTabWidget* group, const QString& caption)
    {
        auto* page = new REditPage;
        page->SetCaption(caption);
        page->SetTabWidget(group);
        group->addTab(page, caption);
        return page;
    }

    std::unique_ptr<FakeTabHost> fHost;
};
