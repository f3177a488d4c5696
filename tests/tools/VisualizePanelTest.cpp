// The Visualize panel over real documents: it follows the focused editor of a split view, applies its own text or
// hex profile, sizes its hex lines from its width, stays inert without a document, and keeps its two profiles in
// the configuration file from the version that has them.

#include "ChromeFixture.h"
#include "FormVisualize.h"
#include "RLinefeeds.h"

#include <QResizeEvent>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

class VisualizePanel : public ChromeFixture
{
protected:
    void SetUp() override
    {
        ChromeFixture::SetUp();
        fPanel = std::make_unique<TFormVisualize>();
        fPanel->resize(160, 400);
    }

    void TearDown() override
    {
        fPanel.reset();
        ChromeFixture::TearDown();
    }

    std::unique_ptr<TFormVisualize> fPanel;
};

TEST_F(VisualizePanel, RegistersItselfAndStartsDetached)
{
    EXPECT_EQ(R_GetVisualizeLink(), fPanel.get());
    EXPECT_EQ(FormVisualize, fPanel.get());
    EXPECT_FALSE(fPanel->ScrollBarRight->isEnabled());
    EXPECT_EQ(fPanel->MiniMap->GetEditor(), nullptr);
    // The mini-map options pop-up does not exist yet: a right click opens no window.
    const int windows = int(QApplication::topLevelWidgets().size());
    emit fPanel->MiniMap->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows);
    fPanel.reset();
    EXPECT_EQ(R_GetVisualizeLink(), nullptr);
}

TEST_F(VisualizePanel, FollowsTheFocusedEditorOfASplitViewAndLetsGoOnDeactivation)
{
    TFormEdit* document = Open(kHex, QStringLiteral("data.bin"), QByteArray(4096, 'x'));
    document->SplitWindow();
    document->SetActive(1);
    REditZyq* main = document->GetMainEditor();
    REditZyq* split = document->GetSplitEditor();
    ASSERT_NE(main, split);
    const struct
    {
        REditZyq* focused;
    } steps[] = {{split}, {main}, {split}};
    for (const auto& step : steps) {
        emit step.focused->OnFocus(Qt::MouseFocusReason);
        EXPECT_EQ(fPanel->GetAttachedEditor(), step.focused);
        EXPECT_EQ(fPanel->MiniMap->GetEditor(), step.focused);
        EXPECT_EQ(fPanel->ScrollBarRight->GetEditor(), step.focused);
        EXPECT_TRUE(fPanel->ScrollBarRight->isEnabled());
        // Only the attached editor reaches the panel.
        REditZyq* other = step.focused == main ? split : main;
        EXPECT_TRUE(
            QObject::disconnect(step.focused, &REditZyq::OnScroll, fPanel.get(), &TFormVisualize::On_EditorScroll));
        EXPECT_FALSE(QObject::disconnect(other, &REditZyq::OnScroll, fPanel.get(), &TFormVisualize::On_EditorScroll));
        QObject::connect(step.focused, &REditZyq::OnScroll, fPanel.get(), &TFormVisualize::On_EditorScroll);
    }
    document->SetActive(0);
    EXPECT_EQ(fPanel->GetAttachedEditor(), nullptr);
    EXPECT_FALSE(fPanel->ScrollBarRight->isEnabled());
}

TEST_F(VisualizePanel, TextDocumentGetsItsLineIndexBeforeTheTextProfileApplies)
{
    TFormEdit* document = Open(kText, QStringLiteral("text.txt"), QByteArray("one\ntwo\nthree\n"));
    document->ClearLinefeeds();
    ASSERT_EQ(document->GetLinefeeds(), nullptr);
    document->SetActive(1);
    ASSERT_NE(document->GetLinefeeds(), nullptr);
    EXPECT_EQ(document->GetLinefeeds()->GetNumLines(), 4);
    EXPECT_EQ(fPanel->MiniMap->GetTextMode(), 1);
    EXPECT_EQ(fPanel->GetAttachedEditor(), document->GetCurrentEditor());
}

TEST_F(VisualizePanel, ResizeInHexModeSetsBytesPerLineOnlyWhenAutomatic)
{
    TFormEdit* document = Open(kHex, QStringLiteral("data.bin"), QByteArray(4096, 'x'));
    document->SetActive(1);
    ASSERT_EQ(fPanel->MiniMap->GetTextMode(), 0);
    RInterface* hex = fPanel->GetHexProfile();
    const struct
    {
        int automatic;
        int width;
    } cases[] = {{1, 300}, {1, 120}, {0, 260}};
    for (const auto& c : cases) {
        hex->fMiniMapAuto = c.automatic;
        const int before = hex->fMiniMapBytesPerLine;
        fPanel->resize(c.width, 400);
        QResizeEvent event(fPanel->size(), QSize());
        QApplication::sendEvent(fPanel.get(), &event);
        const int map = fPanel->MiniMap->width();
        EXPECT_EQ(hex->fMiniMapWidth, map);
        const int expected = c.automatic ? (map / hex->fMiniMapZoom) - (map / hex->fMiniMapZoom) % 16 : before;
        EXPECT_EQ(hex->fMiniMapBytesPerLine, expected) << c.width;
        EXPECT_EQ(fPanel->MiniMap->GetDataWidth(), expected) << c.width;
    }
}

TEST_F(VisualizePanel, ProfilesAreReadOnlyAfterVersion12002)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    FILE* out = fdopen(dup(file.handle()), "w+b");
    fPanel->GetTextProfile()->fMiniMapZoom = 5;
    fPanel->GetHexProfile()->fMiniMapBrightness = 77;
    ASSERT_EQ(TFormVisualize::WriteOptions(out, 17013, fPanel.get()), 0);
    fflush(out);

    auto fresh = std::make_unique<TFormVisualize>();
    const int defaultZoom = fresh->GetTextProfile()->fMiniMapZoom;
    rewind(out);
    ASSERT_EQ(TFormVisualize::ReadOptions(out, 12002, fresh.get()), 0);
    EXPECT_EQ(ftell(out), 0);
    EXPECT_EQ(fresh->GetTextProfile()->fMiniMapZoom, defaultZoom);

    rewind(out);
    ASSERT_EQ(TFormVisualize::ReadOptions(out, 17013, fresh.get()), 0);
    EXPECT_EQ(fresh->GetTextProfile()->fMiniMapZoom, 5);
    EXPECT_EQ(fresh->GetHexProfile()->fMiniMapBrightness, 77);
    fclose(out);
}
