#include "FormWindowList.h"
#include "RTheme.h"
#include "RTreeWorkspaceFilesDelegate.h"
#include "TreeWorkspaceFixture.h"

#include <QFileInfo>
#include <QPainter>

class TreeWorkspacePaint : public TreeWorkspaceFixture
{
};

TEST_F(TreeWorkspacePaint, FileIconsByKindAndExtension)
{
    const struct
    {
        const char* name;
        const char* icon;
    } cases[] = {{"/t/report.BT", "template_16.png"},
                 {"Process: tool.bt (42)", "chip_16.png"},
                 {"Drive /mnt:", "drive_16.png"},
                 {"Physical Drive 0:", "drive_16.png"},
                 {"/t/run.zsc", "script_16.png"},
                 {"/t/c.syntaxzyq", "syntax_16.png"},
                 {"/t/demo.zpj", "project_16.png"},
                 {"/t/layout.ZWK", "workspace_16.png"},
                 {"/t/data.bin (Read Only)", "empty_16.png"},
                 {"/t/plain", "empty_16.png"}};
    for (const auto& c : cases)
        EXPECT_EQ(RTreeWorkspace::GetFileIconName(QLatin1String(c.name)), QLatin1String(c.icon)) << c.name;
}

TEST_F(TreeWorkspacePaint, FavouriteIconsAreComposedOncePerIconName)
{
    gConfig->fWorkspaceFavoriteIcons = 0;
    fTree->AddToFavorites(QStringLiteral("/t/a.bt"));
    const int before = RTreeWorkspace::GetFavoriteIconCacheSize();
    EXPECT_EQ(RTreeWorkspace::GetFavoriteIconCacheSize(), before);

    // The option turned on in the options dialog shows once the dialog closes (the section is rebuilt).
    gConfig->fWorkspaceFavoriteIcons = 1;
    fWindow->ApplyOptions(0);
    fTree->AddToFavorites(QStringLiteral("/t/b.bt"));
    fTree->AddToFavorites(QStringLiteral("/t/c.bin"));
    const int composed = RTreeWorkspace::GetFavoriteIconCacheSize();
    EXPECT_LE(composed, before + 2);
    const QIcon first = Head(2)->child(0)->icon(0);
    const QIcon second = Head(2)->child(1)->icon(0);
    EXPECT_EQ(first.cacheKey(), second.cacheKey()) << "two templates share one composed icon";
    EXPECT_NE(first.pixmap(16).toImage(),
              QIcon(QStringLiteral(":/Icons/resources/template_16.png")).pixmap(16).toImage());
}

TEST_F(TreeWorkspacePaint, ToolTipsShowFolderSizeAndEscapedNames)
{
    const QString small = fDir.Write(QStringLiteral("small.bin"), QByteArray(512, 'x'));
    const QString large = fDir.Write(QStringLiteral("large.bin"), QByteArray(2048, 'x'));
    const QString folder = QFileInfo(small).absolutePath() + QLatin1Char('/');
    const QString line = QStringLiteral("<div style='white-space:pre'>%1</div>");
    const QString first = line.arg(folder.toHtmlEscaped() + QStringLiteral("<b>%1</b>"));
    EXPECT_EQ(RTreeWorkspace::CreateToolTip(small, QString(), QString()),
              first.arg(QStringLiteral("small.bin")) + line.arg(QStringLiteral("Size: 512 bytes")));
    EXPECT_EQ(RTreeWorkspace::CreateToolTip(large, QString(), QString()),
              first.arg(QStringLiteral("large.bin")) + line.arg(QStringLiteral("Size: 2,048 bytes (2.00 kB)")));
    EXPECT_EQ(RTreeWorkspace::CreateToolTip(fDir.Path(QStringLiteral("none.bin")), QString(), QString()),
              first.arg(QStringLiteral("none.bin")));
    EXPECT_TRUE(RTreeWorkspace::CreateToolTip(QString(), QString(), QString()).isEmpty());

    for (const char* name : {"<b>", "&amp;", "<img src=x>"}) {
        const QString typed = QLatin1String(name);
        const QString tip = RTreeWorkspace::CreateToolTip(QStringLiteral("/t/") + typed, typed, QStringLiteral("true"));
        EXPECT_EQ(tip, line.arg(QStringLiteral("/t/<b>") + typed.toHtmlEscaped() + QStringLiteral("</b>")) +
                           line.arg(QStringLiteral("Filter = ") + typed.toHtmlEscaped()) +
                           line.arg(QStringLiteral("Include Subdirectories = true")))
            << name;
    }

    // An open file: its own size and its time on disk.
    TFormEdit* open = OpenHex(QStringLiteral("open.bin"));
    ASSERT_TRUE(open);
    const QString tip = RTreeWorkspace::CreateToolTip(open->GetFile()->GetName(), QString(), QString());
    EXPECT_TRUE(tip.contains(QStringLiteral("Size: 256 bytes"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Modified on Disk: "))) << tip.toStdString();
    EXPECT_EQ(Head(1)->child(0)->data(0, Qt::ToolTipRole).toString(),
              RTreeWorkspace::CreateToolTip(Head(1)->child(0)->text(0), QString(), QString()));
}

TEST_F(TreeWorkspacePaint, DelegateSizesEditorsAndPathColour)
{
    auto* delegate = qobject_cast<RTreeWorkspaceFilesDelegate*>(fTree->itemDelegate());
    ASSERT_TRUE(delegate);
    fTree->AddToFavorites(QStringLiteral("/some/folder/name.bin"));
    const QModelIndex name = fTree->indexFromItem(Head(2)->child(0), 0);
    const QModelIndex path = fTree->indexFromItem(Head(2)->child(0), 1);
    QStyleOptionViewItem option;
    option.initFrom(fTree);
    option.rect = QRect(0, 0, 200, 20);
    EXPECT_EQ(delegate->sizeHint(option, name).height(), QItemDelegate().sizeHint(option, name).height() + 4);
    EXPECT_EQ(delegate->createEditor(fTree->viewport(), option, path), nullptr);
    std::unique_ptr<QWidget> editor(delegate->createEditor(fTree->viewport(), option, name));
    EXPECT_TRUE(editor);

    // The Path column in the Mid colour (theme colour 120), never bold.
    fTree->ApplyColors();
    option.palette = fTree->palette();
    option.state |= QStyle::State_Enabled | QStyle::State_Active;
    option.font = fTree->font();
    QImage image(200, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        delegate->paint(&painter, option, path);
    }
    const QColor mid = gTheme->GetQColor(120);
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y) {
        for (int x = 0; x < image.width() && !found; ++x)
            found = image.pixelColor(x, y) == mid;
    }
    EXPECT_TRUE(found);

    // The window list takes its rows' icons from the workspace.
    ASSERT_TRUE(TFormWindowList::fUpdateNodeIcon);
    QTreeWidgetItem item;
    TFormWindowList::fUpdateNodeIcon(&item, QStringLiteral("/t/x.bt"), 0);
    EXPECT_EQ(item.icon(0).pixmap(16).toImage(),
              QIcon(QStringLiteral(":/Icons/resources/template_16.png")).pixmap(16).toImage());
}
