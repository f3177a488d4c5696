// The Syntax page: the working list of syntax definitions, entries made from definition files with their ";"
// comment headers, the grammar library and definition file choosers, the Edit button, and the switch that turns
// every tree-sitter syntax off.

#include "FormEdit.h"
#include "FormOptions.h"
#include "RConfig.h"
#include "RFileDialog.h"
#include "RInterface.h"
#include "ROptionsHost.h"
#include "ROptionsListPage.h"
#include "RStandardPaths.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QComboBox>
#include <QListWidget>

namespace {

constexpr int kSlotFileMask = 6;
constexpr int kSlotIDRegex = 10;
constexpr int kSlotEditAs = 11;

// The grammar libraries the user chose in this dialog: the only ones outside the grammar folders that load.
void AllowChosenLibrary(const QString& path)
{
    QString expanded;
    if (R_ExpandEnv(path, &expanded) == 0)
        RSyntax::AllowLibrary(expanded);
}

} // namespace

void TFormOptions::SetupSyntaxPage()
{
    connect(ListSyntax, &QListWidget::currentRowChanged, this, &TFormOptions::on_ListSyntax_currentRowChanged);
    connect(ButtonSyntaxNew, &QPushButton::clicked, this, &TFormOptions::on_ButtonSyntaxNew_clicked);
    connect(ButtonSyntaxDelete, &QPushButton::clicked, this, &TFormOptions::on_ButtonSyntaxDelete_clicked);
    connect(ButtonSyntaxMoveUp, &QPushButton::clicked, this, &TFormOptions::on_ButtonSyntaxMoveUp_clicked);
    connect(ButtonSyntaxMoveDown, &QPushButton::clicked, this, &TFormOptions::on_ButtonSyntaxMoveDown_clicked);
    connect(ButtonBrowseSyntaxHighlight, &QToolButton::clicked, this,
            &TFormOptions::on_ButtonBrowseSyntaxHighlight_clicked);
    connect(ButtonSyntaxHighlightEdit, &QToolButton::clicked, this,
            &TFormOptions::on_ButtonSyntaxHighlightEdit_clicked);
    connect(ButtonBrowseSyntaxDLL, &QToolButton::clicked, this, &TFormOptions::on_ButtonBrowseSyntaxDLL_clicked);
    connect(CheckSyntaxDisable, &QCheckBox::clicked, this, &TFormOptions::on_CheckSyntaxDisable_clicked);
}

void TFormOptions::LoadSyntaxPage(RSyntax* syntax)
{
    const bool has = syntax != nullptr;
    for (QWidget* widget : std::initializer_list<QWidget*>{EditSyntaxName, CheckSyntaxVisible, EditSyntaxHighlight,
                                                           EditSyntaxDLL, EditSyntaxMask, CheckSyntaxKeepOnTop,
                                                           EditSyntaxRegex, EditSyntaxInjection, ComboSyntaxEditAs})
        widget->setEnabled(has);
    EditSyntaxName->setText(has ? syntax->fName : QString());
    CheckSyntaxVisible->setChecked(has && syntax->fVisible);
    EditSyntaxHighlight->setText(has ? syntax->fSyntaxFile : QString());
    EditSyntaxDLL->setText(has ? syntax->fDLLFile : QString());
    EditSyntaxMask->setText(has ? syntax->fFileMask : QString());
    CheckSyntaxKeepOnTop->setChecked(has && syntax->fKeepOnTop);
    EditSyntaxRegex->setText(has ? syntax->fIDRegex : QString());
    EditSyntaxInjection->setText(has ? syntax->fInjectionName : QString());
    // The Edit As names as the page shows them now: the Edit As page may have renamed some.
    ComboSyntaxEditAs->clear();
    if (has)
        for (int i = 0; i < fInterfaces.GetCount(); ++i)
            ComboSyntaxEditAs->addItem(static_cast<const RInterface*>(fInterfaces.Get(i))->fName);
    ComboSyntaxEditAs->setEditText(has ? syntax->fEditAs : QString());
}

void TFormOptions::RetrieveSyntax()
{
    RSyntax* syntax = fSelectedSyntax;
    if (!syntax)
        return;
    syntax->fName = EditSyntaxName->text();
    syntax->fFileMask = EditSyntaxMask->text();
    syntax->fIDRegex = EditSyntaxRegex->text();
    syntax->fInjectionName = EditSyntaxInjection->text();
    syntax->fEditAs = ComboSyntaxEditAs->currentText();
    syntax->fDLLFile = EditSyntaxDLL->text();
    syntax->fSyntaxFile = EditSyntaxHighlight->text();
    syntax->fVisible = CheckSyntaxVisible->isChecked() ? 1 : 0;
    syntax->fKeepOnTop = CheckSyntaxKeepOnTop->isChecked() ? 1 : 0;
}

void TFormOptions::UpdateSyntaxEnabled()
{
    ROptionsListPage::UpdateSyntaxEnabled(*this);
}

void TFormOptions::AddSyntaxesFromFiles()
{
    const QStringList names = RFileDialog::getOpenFileNames(
        this, QStringLiteral("Select Syntax"), gConfig->GetLastSyntaxDir(),
        GetHost() ? GetHost()->GetListFileFilter(kListSyntax) : QStringLiteral("All Files (*)"));
    if (names.isEmpty())
        return;
    RetrieveSelectedItems();
    int index = -1;
    for (const QString& name : names) {
        const QStringList header = ExtractHeaderStringsFromFile(name, 1);
        auto* syntax = new RSyntax;
        syntax->fSyntaxFile = name;
        if (header.size() > kSlotEditAs) {
            syntax->fFileMask = header[kSlotFileMask];
            syntax->fIDRegex = header[kSlotIDRegex];
            syntax->fEditAs = header[kSlotEditAs];
        }
        syntax->fName = R_GetBaseNameNoExt(name);
        syntax->fInjectionName = syntax->fName;
        syntax->SetID(gConfig->GetSyntaxUniqueID());
        index = RSyntaxList::AddSyntaxInOrder(fSyntaxes, syntax);
    }
    const QString folder = R_GetPathName(names.first(), true);
    if (R_DirectoryExists(folder))
        gConfig->fLastSyntaxDir = folder;
    FillList(kListSyntax);
    SetSelectedItem(kListSyntax, index);
    RefreshActionTrees();
}

void TFormOptions::on_ListSyntax_currentRowChanged(int row)
{
    DoListSelectItem(row);
}

void TFormOptions::on_ButtonSyntaxNew_clicked()
{
    AddSyntaxesFromFiles();
}

void TFormOptions::on_ButtonSyntaxDelete_clicked()
{
    DoListDeleteItem();
}

void TFormOptions::on_ButtonSyntaxMoveUp_clicked()
{
    DoListMoveItemUp();
}

void TFormOptions::on_ButtonSyntaxMoveDown_clicked()
{
    DoListMoveItemDown();
}

void TFormOptions::on_ButtonBrowseSyntaxHighlight_clicked()
{
    if (fSelectedSyntax)
        BrowseForFile(EditSyntaxHighlight, QStringLiteral("Select Highlight File"),
                      QStringLiteral("Highlight Files (*.syntaxzyq);;All Files (*)"));
}

void TFormOptions::on_ButtonSyntaxHighlightEdit_clicked()
{
    // A shipped definition that is not on disk yet comes out of the archive first.
    if (fSelectedSyntax) {
        RetrieveSyntax();
        fSelectedSyntax->InstallSyntaxFile();
    }
    EditDataFile(EditSyntaxHighlight->text());
}

void TFormOptions::on_ButtonBrowseSyntaxDLL_clicked()
{
    if (!fSelectedSyntax)
        return;
    if (BrowseForFile(EditSyntaxDLL, QStringLiteral("Select DLL File"),
                      QStringLiteral("DLL Files (*.so);;All Files (*)")))
        AllowChosenLibrary(EditSyntaxDLL->text());
}

void TFormOptions::on_CheckSyntaxDisable_clicked()
{
    UpdateSyntaxEnabled();
}
