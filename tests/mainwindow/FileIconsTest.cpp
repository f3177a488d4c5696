// The workspace's file icons and tool tips in the other lists of files: the window list, the file bar's list pop-up
// and the modified-files and file-list dialogs, through the hooks the main window installs beside its panels.

#include "FormEdit.h"
#include "FormFileBarList.h"
#include "FormFileList.h"
#include "FormModified.h"
#include "FormWindowList.h"
#include "FormWorkspace.h"
#include "MainWindowFixture.h"
#include "RListUInt64.h"
#include "RUtilPath.h"
#include "TestFiles.h"

#include <QIcon>
#include <QImage>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace {

const QString kPrefix = QStringLiteral(":/Icons/resources/");

QImage Picture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Whether the item's column-0 icon is drawn as the resource of that name (empty: no image at all).
::testing::AssertionResult ShowsIcon(const QTreeWidgetItem* item, const QString& resource)
{
    if (!item)
        return ::testing::AssertionFailure() << "no row";
    const QIcon icon = item->icon(0);
    if (resource.isEmpty())
        return icon.isNull() ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << item->text(0).toStdString() << " has an icon";
    if (Picture(icon) == Picture(QIcon(kPrefix + resource)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << item->text(0).toStdString() << " is not drawn as "
                                         << resource.toStdString();
}

class FileIcons : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        Build();
        ASSERT_FALSE(HasFatalFailure());
        fFiles = {{fDir.Write(QStringLiteral("report.bt"), "int a;\n"), QStringLiteral("template_16.png")},
                  {fDir.Write(QStringLiteral("run.zsc"), "int b;\n"), QStringLiteral("script_16.png")},
                  {fDir.Write(QStringLiteral("data.bin"), QByteArray(300, '\1')), QStringLiteral("empty_16.png")},
                  {fDir.Write(QStringLiteral("notes.txt"), "notes\n"), QStringLiteral("empty_16.png")}};
    }

    QTreeWidgetItem* Row(QTreeWidget* tree, const QString& text) const
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    TestDir fDir;
    std::vector<std::pair<QString, QString>> fFiles; // path, the icon the workspace shows for it
};

using WindowListIcons = FileIcons;

TEST_F(WindowListIcons, OpenDocumentsShowTheWorkspaceIconOfTheirFile)
{
    for (const auto& [path, icon] : fFiles)
        ASSERT_EQ(fWindow->MainDocumentOpen()->OpenFile(true, path), 0) << path.toStdString();
    TFormWindowList::RegisterFactory();
    auto* list = dynamic_cast<TFormWindowList*>(fWindow->TemplateCommands()->AllocateWindowListDialog());
    ASSERT_TRUE(list);
    list->Setup(0, 0, 0);
    for (const auto& [path, icon] : fFiles) {
        const QString name = R_GetBaseName(path);
        EXPECT_TRUE(ShowsIcon(Row(list->TreeFiles, name), icon));
        EXPECT_EQ(Picture(Row(list->TreeFiles, name)->icon(0)), Picture(TFormWorkspace::GetFileIcon(path)));
    }
}

TEST_F(WindowListIcons, TheHookGivesEachKindItsIcon)
{
    ASSERT_TRUE(TFormWindowList::fUpdateNodeIcon) << "the main window installs no icon hook";
    const struct
    {
        int kind;
        QString key;
        QString icon;
    } cases[] = {{0, fFiles[0].first, QStringLiteral("template_16.png")},
                 {0, fFiles[2].first, QStringLiteral("empty_16.png")},
                 {1, QStringLiteral("Poke"), QStringLiteral("script_16.png")},
                 {2, QStringLiteral("Hdr"), QStringLiteral("template_16.png")},
                 {4, QStringLiteral("C"), QStringLiteral("syntax_16.png")},
                 {3, QStringLiteral("x"), QString()}};
    for (const auto& c : cases) {
        QTreeWidgetItem item;
        item.setText(0, c.key);
        item.setIcon(0, QIcon(kPrefix + QStringLiteral("folder_open_16.png")));
        TFormWindowList::fUpdateNodeIcon(&item, c.key, c.kind);
        EXPECT_TRUE(ShowsIcon(&item, c.icon)) << "kind " << c.kind;
    }
}

using FileBarListIcons = FileIcons;

TEST_F(FileBarListIcons, EntriesShowTheirKindsIconAndFilesTheWorkspaceToolTip)
{
    QWidget anchor;
    auto* button = new QToolButton(&anchor);
    anchor.show();
    TFormFileBarList list(&anchor, Qt::Popup);
    QStringList files;
    for (const auto& [path, icon] : fFiles)
        files << path;
    list.Display(TFormFileBarList::kModeFile, nullptr, button, nullptr, QString(), files, 0, 0);
    for (const auto& [path, icon] : fFiles) {
        const QTreeWidgetItem* row = Row(list.ListInspector, R_GetBaseName(path));
        EXPECT_TRUE(ShowsIcon(row, icon));
        const QString tip = row ? row->toolTip(0) : QString();
        EXPECT_TRUE(tip.contains(QStringLiteral("<b>") + R_GetBaseName(path) + QStringLiteral("</b>")))
            << tip.toStdString();
        EXPECT_TRUE(tip.contains(QStringLiteral("Size: "))) << tip.toStdString();
    }
    list.hide();

    const struct
    {
        int mode;
        QStringList entries;
        QString shown;
        QString icon;
    } cases[] = {{TFormFileBarList::kModeScript, {fFiles[1].first}, QStringLiteral("run.zsc"), "script_16.png"},
                 {TFormFileBarList::kModeTemplate, {QStringLiteral("Hdr")}, QStringLiteral("Hdr"), "template_16.png"},
                 {TFormFileBarList::kModeSyntax,
                  {QStringLiteral("{Languages"), QStringLiteral("C")},
                  QStringLiteral("C"),
                  "syntax_16.png"},
                 {TFormFileBarList::kModeSyntax, {QStringLiteral("Hdr")}, QStringLiteral("Hdr"), "template_16.png"},
                 {TFormFileBarList::kModeInterface, {QStringLiteral("Hex")}, QStringLiteral("Hex"), QString()}};
    for (const auto& c : cases) {
        list.Display(c.mode, nullptr, button, nullptr, QString(), c.entries, 0, 0);
        EXPECT_TRUE(ShowsIcon(Row(list.ListInspector, c.shown), c.icon)) << "mode " << c.mode;
        list.hide();
    }
}

TEST_F(FileBarListIcons, NamesWithMarkupShowLiterallyInTheToolTip)
{
    const QString odd = fDir.Write(QStringLiteral("a<b>&c.bin"), "x");
    QWidget anchor;
    auto* button = new QToolButton(&anchor);
    anchor.show();
    TFormFileBarList list(&anchor, Qt::Popup);
    list.Display(TFormFileBarList::kModeFile, nullptr, button, nullptr, QString(), {odd}, 0, 0);
    const QTreeWidgetItem* row = Row(list.ListInspector, QStringLiteral("a<b>&c.bin"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->toolTip(0).contains(QStringLiteral("a&lt;b&gt;&amp;c.bin"))) << row->toolTip(0).toStdString();
    EXPECT_FALSE(row->toolTip(0).contains(QStringLiteral("a<b>"))) << row->toolTip(0).toStdString();
}

using FileDialogsIcons = FileIcons;

TEST_F(FileDialogsIcons, TheFileColumnShowsTheWorkspaceIcon)
{
    QStringList names;
    for (const auto& [path, icon] : fFiles)
        names << path;
    names << QStringLiteral("|7");
    const auto check = [&](QTreeWidget* tree, const char* dialog) {
        ASSERT_EQ(tree->topLevelItemCount(), names.size()) << dialog;
        for (int i = 0; i < int(fFiles.size()); ++i)
            EXPECT_TRUE(ShowsIcon(tree->topLevelItem(i), fFiles[i].second)) << dialog;
        // A document never saved has the plain file icon.
        EXPECT_TRUE(ShowsIcon(tree->topLevelItem(names.size() - 1), QStringLiteral("empty_16.png"))) << dialog;
    };
    TFormModified* modified = fWindow->AllocateModifiedDialog();
    ASSERT_TRUE(modified);
    RListUInt64 status;
    modified->Setup(100, names, &status, QString());
    check(modified->TreeFiles, "modified files");
    TFormFileList* fileList = fWindow->AllocateFileListDialog();
    ASSERT_TRUE(fileList);
    fileList->Setup(101, names, QString());
    check(fileList->TreeFiles, "file list");
}

} // namespace
