#include "RGroupBox.h"
#include "RPanelHost.h"
#include "RProgress.h"
#include "RResultPanel.h"
#include "RToolDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

namespace {

class CountingDialog : public RToolDialog
{
public:
    CountingDialog(int expanded, int width, int height) : RToolDialog(nullptr, Qt::Dialog)
    {
        auto* layout = new QVBoxLayout(this);
        options = new RGroupBox(QStringLiteral("Opt&ions"), this);
        auto* inner = new QVBoxLayout(options);
        inner->addWidget(new QPushButton(QStringLiteral("inside"), options));
        box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(options);
        layout->addWidget(box);
        help = new QAction(QStringLiteral("Help"), this);
        help->setShortcut(QKeySequence(QStringLiteral("F1")));
        SetupToolFrame(box, QStringLiteral("&OK"), help, options, expanded, width, height, "CheckSum");
    }

    int accepts = 0;
    bool succeed = false;
    RGroupBox* options = nullptr;
    QDialogButtonBox* box = nullptr;
    QAction* help = nullptr;

protected:
    void PerformAccept() override
    {
        ++accepts;
        if (succeed)
            accept();
    }
};

class HidingHost : public RPanelHost
{
public:
    void DoHideSubWindow(QWidget* panel) override { hidden.push_back(panel); }
    int ExportCSVFromTable(const QString& baseName, RTableView*) override
    {
        names.push_back(baseName);
        return 7;
    }
    QString GetTextExportFilename(const QString&) override { return QString(); }
    void On_ShowOutput(int) override {}
    void RenameDockWidget(QWidget*, const QString&) override {}
    int ExportXMLFromTable(const QString&, RTableView*) override { return -90; }
    QString GetCSVImportFilename(const QString&) override { return QString(); }

    std::vector<QWidget*> hidden;
    QStringList names;
};

class CountingPanel : public RResultPanel
{
public:
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

} // namespace

TEST(ToolFrame, ButtonsAreOkCancelHelpAndOkRunsTheActionUntilItSucceeds)
{
    CountingDialog dialog(0, 0, 0);
    const QList<QAbstractButton*> buttons = dialog.box->buttons();
    QStringList texts;
    for (QAbstractButton* button : buttons)
        texts << button->text();
    EXPECT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts.contains(QStringLiteral("&OK")));
    EXPECT_TRUE(texts.contains(QStringLiteral("&Cancel")));
    EXPECT_TRUE(texts.contains(QStringLiteral("&Help")));
    EXPECT_TRUE(dialog.ButtonOK->isDefault());
    EXPECT_EQ(dialog.GetHelpTopic(), QByteArray("CheckSum"));
    EXPECT_TRUE(dialog.actions().contains(dialog.help));

    dialog.show();
    dialog.ButtonOK->click();
    EXPECT_EQ(dialog.accepts, 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.succeed = true;
    dialog.ButtonOK->click();
    EXPECT_EQ(dialog.accepts, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ToolFrame, OptionsGroupExpandsAsRememberedAndSizeNeedsBothDimensions)
{
    CountingDialog collapsed(0, 500, 0);
    EXPECT_EQ(collapsed.IsOptionsExpanded(), 0);
    EXPECT_NE(collapsed.width(), 500);
    collapsed.options->SetExpanded(1);
    EXPECT_EQ(collapsed.IsOptionsExpanded(), 1);

    CountingDialog sized(1, 520, 410);
    EXPECT_EQ(sized.IsOptionsExpanded(), 1);
    EXPECT_EQ(sized.size(), QSize(520, 410));
}

TEST(ToolFrame, CloseAndEscAreRefusedWhileAProgressRuns)
{
    const bool own = gProgressMain == nullptr;
    if (own)
        RProgress::CreateProgress();
    CountingDialog dialog(0, 0, 0);
    dialog.show();
    gProgressMain->depth = 1;
    gProgressMain->cancelState = 0;
    QCloseEvent close;
    QCoreApplication::sendEvent(&dialog, &close);
    EXPECT_FALSE(close.isAccepted());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(gProgressMain->cancelState.load(), 1);
    gProgressMain->depth = 0;
    gProgressMain->cancelState = 0;
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    if (own)
        RProgress::DestroyProgress();
}

TEST(ToolFrame, ResultPanelEscHidesThroughTheHostAndRefreshesOnlyWhenVisible)
{
    CountingPanel panel;
    EXPECT_EQ(panel.ExportCSV(QStringLiteral("Checksum"), nullptr), -90);
    HidingHost host;
    R_SetPanelHost(&host);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &esc);
    ASSERT_EQ(host.hidden.size(), 1u);
    EXPECT_EQ(host.hidden[0], &panel);
    panel.RefreshIfVisible();
    EXPECT_EQ(panel.refreshes, 0);
    panel.show();
    panel.RefreshIfVisible();
    EXPECT_EQ(panel.refreshes, 1);
    EXPECT_EQ(panel.ExportCSV(QStringLiteral("Checksum"), nullptr), 7);
    EXPECT_EQ(host.names, QStringList{QStringLiteral("Checksum")});
    R_SetPanelHost(nullptr);
}
