#include "FormOptionsNewFiles.h"
#include "MessagesTestSupport.h"
#include "OptionsFixture.h"
#include "RInterface.h"
#include "RNewFileOptions.h"
#include "ROptionsHost.h"
#include "RSyntax.h"
#include "RTemplate.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace {

class RecordingListHost : public ROptionsHost
{
public:
    void ClearCustomScaleFactors() override {}
    void CheckValidInterface(TFormEdit*) override {}
    void RenameListAction(int kind, const QString& oldName, const QString& newName) override
    {
        calls << QStringLiteral("rename %1 %2 > %3").arg(kind).arg(oldName, newName);
    }
    void DeleteListAction(int kind, const QString& name) override
    {
        calls << QStringLiteral("delete %1 %2").arg(kind).arg(name);
    }
    void ShowManageRecoveryDialog(int) override {}
    QString GetListFileFilter(int) override { return QString(); }
    void ApplyHotkeys() override {}
    void ApplyToolbars(int) override {}
    void ApplyCustomMenus(int) override {}
    QStringList calls;
};

// The dialog over lists of its own: profiles "&Text" (text, 10) and "&Hex" (hex, 11), syntax "&C++" (5) and the
// template "ZIP.bt".
class OptionsNewFileTypes : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        AddProfile("&Text", 10, true);
        AddProfile("&Hex", 11, false);
        auto* syntax = new RSyntax;
        syntax->fName = QStringLiteral("&C++");
        syntax->fID = 5;
        fSyntaxes.Add(syntax);
        auto* templ = new RTemplate;
        templ->fName = QStringLiteral("ZIP.bt");
        fTemplates.Add(templ);
        fNewFiles = std::make_unique<TFormOptionsNewFiles>(nullptr, Qt::Dialog);
    }
    void TearDown() override
    {
        TFormOptions::SetHost(nullptr);
        delete FormOptionsNewFiles;
        fNewFiles.reset();
        RConfig::ClearNewFileOptions(fEntries);
        RConfig::ClearInterfaces(fInterfaces);
        delete static_cast<RSyntax*>(fSyntaxes.Get(0));
        delete static_cast<RTemplate*>(fTemplates.Get(0));
        OptionsFixture::TearDown();
    }
    void AddProfile(const char* name, int id, bool text)
    {
        auto* profile = new RInterface;
        profile->fName = QLatin1String(name);
        profile->fID = id;
        profile->fTextMode = text ? 1 : 0;
        fInterfaces.Add(profile);
    }
    RNewFileOptions* AddEntry(const char* name, int profile, int syntax, const char* templ = "", int wrap = 0)
    {
        auto* entry = new RNewFileOptions(QLatin1String(name), profile, syntax);
        entry->fOldSyntax = QLatin1String(templ);
        entry->fWordWrap = wrap;
        fEntries.Add(entry);
        return entry;
    }
    TFormOptionsNewFiles& N() { return *fNewFiles; }
    QTreeWidget* Tree() { return N().GetTree(); }
    void Fill() { N().Setup(&fEntries, &fInterfaces, &fTemplates, &fSyntaxes); }
    QStringList Row(int row)
    {
        const QTreeWidgetItem* item = Tree()->topLevelItem(row);
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }
    const RNewFileOptions* Result(int index)
    {
        return static_cast<const RNewFileOptions*>(N().GetResultList().Get(index));
    }

    RList fEntries;
    RList fInterfaces;
    RList fTemplates;
    RList fSyntaxes;
    std::unique_ptr<TFormOptionsNewFiles> fNewFiles;
};

} // namespace

TEST_F(OptionsNewFileTypes, TableShowsEachEntryAndOkRebuildsIt)
{
    AddEntry("New &Text File", 10, 5, "", 1);
    AddEntry("New &Hex File", 11, 0, "", 1);
    AddEntry("From ZIP", 10, -1, "ZIP.bt");
    AddEntry("Lost", 99, 77);
    Fill();
    ASSERT_EQ(Tree()->topLevelItemCount(), 4);
    EXPECT_EQ(Row(0), QStringList({"New &Text File", "Text", "C++", "Enabled"}));
    // A hex profile hides word wrap; a profile or syntax no list holds shows empty.
    EXPECT_EQ(Row(1), QStringList({"New &Hex File", "Hex", "", ""}));
    EXPECT_EQ(Row(2), QStringList({"From ZIP", "Text", "ZIP.bt (Template)", ""}));
    EXPECT_EQ(Row(3), QStringList({"Lost", "", "", ""}));
    EXPECT_TRUE(Tree()->topLevelItem(0)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(Tree()->itemDelegateForColumn(0)->metaObject()->className(), QByteArray("RNewFilesNameItemDelegate"));

    N().Accept();
    ASSERT_EQ(N().GetResultList().GetCount(), 4);
    const struct
    {
        int profile;
        int syntax;
        const char* templ;
        int wrap;
        int source;
    } expected[] = {{10, 5, "", 1, 0}, {11, 0, "", 0, 1}, {10, -1, "ZIP.bt", 0, 2}, {10, 0, "", 0, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Result(i)->fInterfaceID, expected[i].profile) << i;
        EXPECT_EQ(Result(i)->fSyntaxID, expected[i].syntax) << i;
        EXPECT_EQ(Result(i)->fOldSyntax, QLatin1String(expected[i].templ)) << i;
        EXPECT_EQ(Result(i)->fWordWrap, expected[i].wrap) << i;
        EXPECT_EQ(Result(i)->fRuntime, expected[i].source) << i;
    }
}

TEST_F(OptionsNewFileTypes, LookupsFallBack)
{
    Fill();
    EXPECT_EQ(N().FindInterfaceID(QStringLiteral("Hex")), 11);
    EXPECT_EQ(N().FindInterfaceID(QStringLiteral("&Hex")), 10) << "names compare without their marks";
    EXPECT_EQ(N().FindInterfaceID(QStringLiteral("None")), 10);
    EXPECT_EQ(N().FindSyntax(QStringLiteral("C++")), 5);
    EXPECT_EQ(N().FindSyntax(QStringLiteral("Nothing")), -1);
    EXPECT_EQ(N().FindSyntaxID(5), QStringLiteral("C++"));
    EXPECT_EQ(N().FindSyntaxID(6), QString());

    // A syntax that names nothing gives -1 and no template; an empty profile list gives -1.
    RList none;
    N().Setup(&fEntries, &none, &fTemplates, &fSyntaxes);
    N().on_ButtonNew_clicked();
    EXPECT_EQ(Row(0), QStringList({"New File1", "", "", ""}));
    Tree()->topLevelItem(0)->setText(2, QStringLiteral("Nothing"));
    N().Accept();
    EXPECT_EQ(Result(0)->fInterfaceID, -1);
    EXPECT_EQ(Result(0)->fSyntaxID, -1);
    EXPECT_TRUE(Result(0)->fOldSyntax.isEmpty());
}

TEST_F(OptionsNewFileTypes, NewDeleteAndMoveRules)
{
    AddEntry("A", 10, 0);
    AddEntry("B", 10, 0);
    Fill();
    N().on_ButtonNew_clicked();
    EXPECT_EQ(Row(2), QStringList({"New File1", "Text", "", ""}));
    EXPECT_EQ(Tree()->currentItem(), Tree()->topLevelItem(2));
    N().on_ButtonNew_clicked();
    EXPECT_EQ(Row(3)[0], QStringLiteral("New File1")) << "always the same name";

    // Deleting the last row makes the new last current; another row lets the next move up.
    N().on_ButtonDelete_clicked();
    EXPECT_EQ(Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(Tree()->currentItem(), Tree()->topLevelItem(2));
    Tree()->setCurrentItem(Tree()->topLevelItem(0));
    N().on_ButtonDelete_clicked();
    EXPECT_EQ(Row(0)[0], QStringLiteral("B"));
    EXPECT_EQ(Tree()->currentItem(), Tree()->topLevelItem(0));

    // Moves stop at the ends and carry the source index.
    N().on_ButtonMoveUp_clicked();
    EXPECT_EQ(Row(0)[0], QStringLiteral("B"));
    N().on_ButtonMoveDown_clicked();
    EXPECT_EQ(Row(1)[0], QStringLiteral("B"));
    N().on_ButtonMoveDown_clicked();
    EXPECT_EQ(Row(1)[0], QStringLiteral("B"));
    N().Accept();
    EXPECT_EQ(Result(0)->fRuntime, -1);
    EXPECT_EQ(Result(1)->fRuntime, 1);

    // The last row goes, and an empty table stays without a current row.
    Fill();
    Tree()->clear();
    N().on_ButtonDelete_clicked();
    EXPECT_EQ(Tree()->currentItem(), nullptr);
}

TEST_F(OptionsNewFileTypes, CombosSelectTheCellsTextExactly)
{
    AddEntry("A", 10, -1, "ZIP.bt");
    Fill();
    QTreeWidgetItem* item = Tree()->topLevelItem(0);
    const struct
    {
        int column;
        QStringList items;
        int selected;
    } cases[] = {{1, {"Text", "Hex"}, 0}, {2, {"", "C++", "ZIP.bt (Template)"}, 2}, {3, {"", "Enabled"}, 0}};
    for (const auto& c : cases) {
        const QModelIndex index = Tree()->model()->index(0, c.column);
        QAbstractItemDelegate* delegate = Tree()->itemDelegateForColumn(c.column);
        std::unique_ptr<QWidget> editor(delegate->createEditor(Tree()->viewport(), QStyleOptionViewItem(), index));
        auto* combo = qobject_cast<QComboBox*>(editor.get());
        ASSERT_NE(combo, nullptr) << c.column;
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, c.items) << c.column;
        delegate->setEditorData(combo, index);
        EXPECT_EQ(combo->currentIndex(), c.selected) << c.column;
    }
    // A text no item has selects none, and closing with none empties the cell.
    item->setText(1, QStringLiteral("text"));
    const QModelIndex index = Tree()->model()->index(0, 1);
    QAbstractItemDelegate* delegate = Tree()->itemDelegateForColumn(1);
    std::unique_ptr<QWidget> editor(delegate->createEditor(Tree()->viewport(), QStyleOptionViewItem(), index));
    delegate->setEditorData(editor.get(), index);
    EXPECT_EQ(static_cast<QComboBox*>(editor.get())->currentIndex(), -1);
    delegate->setModelData(editor.get(), Tree()->model(), index);
    EXPECT_TRUE(item->text(1).isEmpty());
    // The name column draws without marks.
    EXPECT_EQ(Tree()->itemDelegateForColumn(0)->metaObject()->className(), QByteArray("RNewFilesNameItemDelegate"));
    EXPECT_EQ(static_cast<QStyledItemDelegate*>(Tree()->itemDelegateForColumn(0))
                  ->displayText(QStringLiteral("New &Text File"), QLocale()),
              QStringLiteral("New Text File"));
}

TEST_F(OptionsNewFileTypes, OptionsDialogTakesTheResultAndTellsTheHost)
{
    RecordingListHost host;
    TFormOptions::SetHost(&host);
    fConfig->CreateDefaults();
    RConfig::ClearNewFileOptions(fConfig->fNewFileOptions);
    fConfig->fNewFileOptions.Add(new RNewFileOptions(QStringLiteral("Keep"), 0, 0));
    fConfig->fNewFileOptions.Add(new RNewFileOptions(QStringLiteral("Rename"), 0, 0));
    fConfig->fNewFileOptions.Add(new RNewFileOptions(QStringLiteral("Drop"), 0, 0));
    fDialog->Setup();
    fDialog->ShowGroup(TFormOptions::kPageEditor);

    // Cancel changes nothing.
    QTimer::singleShot(0, fDialog.get(), [] { FormOptionsNewFiles->ButtonCancel->click(); });
    fDialog->ButtonManageNewFileTypes->click();
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(fDialog->fNewFileOptions.GetCount(), 3);

    QTimer::singleShot(0, fDialog.get(), [] {
        QTreeWidget* tree = FormOptionsNewFiles->GetTree();
        tree->topLevelItem(1)->setText(0, QStringLiteral("Renamed"));
        delete tree->topLevelItem(2);
        FormOptionsNewFiles->on_ButtonNew_clicked();
        tree->topLevelItem(2)->setText(1, QStringLiteral("Hex"));
        FormOptionsNewFiles->ButtonOK->click();
    });
    fDialog->ButtonManageNewFileTypes->click();
    EXPECT_EQ(host.calls, QStringList({"rename 9 Rename > Renamed", "delete 9 Drop"}));
    ASSERT_EQ(fDialog->fNewFileOptions.GetCount(), 3);
    PressOK();
    ASSERT_EQ(fConfig->fNewFileOptions.GetCount(), 3);
    const auto* added = static_cast<const RNewFileOptions*>(fConfig->fNewFileOptions.Get(2));
    EXPECT_EQ(added->fName, QStringLiteral("New File1"));
    const RInterface* hex = fConfig->FindInterface(added->fInterfaceID);
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->fName, QStringLiteral("&Hex"));
}
