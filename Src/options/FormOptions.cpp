#include "FormOptions.h"

#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConfigSections.h"
#include "RCustomMenuTree.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RHotkey.h"
#include "ROptionsGeneralPage.h"
#include "ROptionsPage.h"
#include "ROptionsThemeHost.h"
#include "RSyntaxList.h"
#include "RTheme.h"
#include "RToolBarList.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"
#include "ui_FormOptionsKeyboard.h"
#include "ui_FormOptionsMenus.h"
#include "ui_FormOptionsToolbars.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

TFormOptions* FormOptions = nullptr;
TFormOptionsOptions TFormOptions::fOptions;

namespace {

struct RPageInfo
{
    const char* help;
    // The kind of the page's entry list; -1 for pages without one.
    int listKind;
};

// By page, in the order of ROptionsPageIndex.
constexpr RPageInfo kPageInfo[TFormOptions::kNumPages] = {
    {"OptionsGeneral", -1},
    {"OptionsEditor", -1},
    {"OptionsTextEditor", -1},
    {"OptionsHexEditor", -1},
    {"OptionsOpening", -1},
    {"OptionsInterfaces", TFormOptions::kListInterface},
    {"OptionsColors", -1},
    {"OptionsFonts", -1},
    {"OptionsCharSets", TFormOptions::kListCharSet},
    {"OptionsBackups", -1},
    {"OptionsDirectories", -1},
    {"OptionsFileDialogs", -1},
    {"OptionsKeyboard", -1},
    {"OptionsPrograms", TFormOptions::kListExternal},
    {"OptionsHighlights", TFormOptions::kListHighlight},
    {"OptionsSyntax", TFormOptions::kListSyntax},
    {"OptionsCompiling", -1},
    {"OptionsScripts", TFormOptions::kListScript},
    {"OptionsTemplates", TFormOptions::kListTemplate},
    {"OptionsRepository", -1},
    {"OptionsPermissions", TFormOptions::kListPermission},
    {"OptionsImporting", -1},
    {"OptionsWorkspace", -1},
    {"OptionsInspector", -1},
    {"OptionsToolbars", -1},
    {"OptionsMenus", -1},
    {"OptionsCache", -1},
};

// The help topic of the page shown.
const char* HelpContext = kPageInfo[0].help;

} // namespace

TFormOptions::TFormOptions(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), fArgumentsMenu(this), fResetMenu(this)
{
    setupUi(this);
    // F1 works wherever the focus is in the dialog.
    addAction(ActionHelp);
    R_SetupDialog(this);

    fThemeCopy = std::make_unique<RTheme>();
    fResetMenu.addAction(ActionResetGeneral);
    fResetMenu.addAction(ActionResetAll);
    fResetMenu.addAction(ActionResetApplication);

    ListGroups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LineGroups->hide();
    ComboStartupAction->setCurrentIndex(0);
    TreeColors->header()->setStretchLastSection(false);

    QFont listFont = ListGroups->font();
    listFont.setPointSize(listFont.pointSize() + 1);
    ListGroups->setFont(listFont);
    // The splitter may not squeeze the longest page name; room for a scroll bar in case the dialog is short.
    ListGroups->setMinimumWidth(ListGroups->sizeHintForColumn(0) + 2 * ListGroups->frameWidth() +
                                ListGroups->verticalScrollBar()->sizeHint().width());

    if (fOptions.fWidth > 0 && fOptions.fHeight > 0)
        resize(fOptions.fWidth, fOptions.fHeight);

    // OK acts only through on_ButtonBox_clicked, which checks the input before anything closes.
    ButtonOK = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&OK"), &ButtonCancel, &ButtonHelp);

    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    R_SetDialogDisplayPosition(this);
    // The desktop has no such menu on this platform.
    CheckExplorerMenu->hide();

    for (QComboBox* combo : {ComboScaling1, ComboScaling2, ComboScaling3, ComboScaling4})
        ROptionsGeneralPage::InitScaleFactors(combo);

    ConnectSlots();
    SetupListPages();
    SetupInterfacePages();
    SetupKeyboardPage();
    SetupToolbarsPage();
    SetupMenusPage();
    // After the pages' sub-forms, which some pages take.
    AddPages();
    SetupFontPage();
    SetupEditingPages();
    SetupRepositoryPages();
}

TFormOptions::~TFormOptions()
{
    // The working lists own their entries.
    RConfig::ClearExternals(fExternals);
    RConfig::ClearHighlights(fHighlights);
    RConfig::ClearInterfaces(fInterfaces);
    RConfig::ClearCharSets(fCharSets);
    RConfig::ClearScripts(fScripts);
    RConfig::ClearTemplates(fTemplates);
    RSyntaxList::ClearSyntaxes(fSyntaxes);
    RConfig::ClearNewFileOptions(fNewFileOptions);
    RConfig::ClearTemplatePermissions(fTemplatePermissions);
    RConfig::CopyHotkeys(fHotkeys, RList());
    // The editor goes with the dialog's children, after the layouts it shows.
    fToolbarsPage->TreeToolbars->SetToolBars(nullptr);
    fMenusPage->TreeMenus->SetCustomMenus(nullptr);
    if (FormOptions == this)
        FormOptions = nullptr;
}

void TFormOptions::ConnectSlots()
{
    connect(ListGroups, &QListWidget::currentRowChanged, this, &TFormOptions::on_ListGroups_currentRowChanged);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormOptions::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormOptions::on_ActionHelp_triggered);
    connect(ButtonReset, &QPushButton::clicked, this, &TFormOptions::on_ButtonReset_clicked);
    connect(ActionResetGeneral, &QAction::triggered, this, &TFormOptions::on_ActionResetGeneral_triggered);
    connect(ActionResetAll, &QAction::triggered, this, &TFormOptions::on_ActionResetAll_triggered);
    connect(ActionResetApplication, &QAction::triggered, this, &TFormOptions::on_ActionResetApplication_triggered);
    connect(CheckScaling, &QCheckBox::clicked, this, &TFormOptions::on_CheckScaling_clicked);
    connect(CheckUpdates, &QCheckBox::clicked, this, &TFormOptions::on_CheckUpdates_clicked);
    connect(CheckLimitClipboard, &QCheckBox::clicked, this, &TFormOptions::on_CheckLimitClipboard_clicked);
    connect(CheckAutoHide, &QCheckBox::clicked, this, &TFormOptions::on_CheckAutoHide_clicked);
    connect(ButtonExport, &QPushButton::clicked, this, &TFormOptions::on_ButtonExport_clicked);
    connect(ButtonImport, &QPushButton::clicked, this, &TFormOptions::on_ButtonImport_clicked);
    connect(ButtonMisc, &QPushButton::clicked, this, &TFormOptions::on_ButtonMisc_clicked);
}

ROptionsPage* TFormOptions::PageRows(int page) const
{
    return page >= 0 && page < kNumPages ? fPages[size_t(page)].get() : nullptr;
}

void TFormOptions::ShowGroup(int page)
{
    if (page < 0 || page >= kNumPages)
        return;
    fCurrentPage = page;
    if (QListWidgetItem* item = ListGroups->item(page))
        LabelTitle->setText(item->text().trimmed());
    if (ListGroups->currentRow() != page)
        ListGroups->setCurrentRow(page);
    if (StackOptions->currentIndex() != page)
        StackOptions->setCurrentIndex(page);
    fCurrentListKind = kPageInfo[page].listKind;
    HelpContext = kPageInfo[page].help;

    const bool settingsFiles = page == kPageGeneral || page == kPageColors || page == kPageCharacterSets;
    const bool listFiles = page == kPageScripts || page == kPageTemplates;
    ButtonImport->setVisible(settingsFiles || listFiles);
    ButtonExport->setVisible(settingsFiles || listFiles);
    ButtonImport->setText(settingsFiles ? QStringLiteral("Import...") : QStringLiteral("Import List..."));
    ButtonExport->setText(settingsFiles ? QStringLiteral("Export...") : QStringLiteral("Export List..."));

    // The blanks belong to the captions.
    QString misc;
    if (page == kPageFonts)
        misc = QStringLiteral(" Set Old Editor Fonts... ");
    else if (page == kPageKeyboard)
        misc = QStringLiteral(" List Shortcuts... ");
    else if (page == kPageSyntax)
        misc = QStringLiteral(" Styles... ");
    else if (listFiles)
        misc = QStringLiteral(" Set Shortcut ");
    ButtonMisc->setVisible(!misc.isEmpty());
    if (!misc.isEmpty())
        ButtonMisc->setText(misc);

    ButtonReset->setMenu(page == kPageGeneral ? &fResetMenu : nullptr);
    // Sets added on the Character Sets page show up in the Edit As choice.
    if (page == kPageInterfaces)
        UpdateInterfaceCharSetCombo();
    if (page == kPageColors)
        fColorPageShown = 1;
    FillPageTree(page);
}

void TFormOptions::on_ListGroups_currentRowChanged(int row)
{
    if (row != -1)
        ShowGroup(row);
}

void TFormOptions::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == ButtonOK)
        ApplyOptions(1);
    else if (button == ButtonCancel)
        reject();
    else if (button == ButtonHelp)
        RHelp::ShowTopic(HelpContext, nullptr);
}

void TFormOptions::on_ActionHelp_triggered()
{
    RHelp::ShowTopic(HelpContext, nullptr);
}

void TFormOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ButtonOK->setFocus(Qt::OtherFocusReason);
    if (!fFirstShow)
        return;
    // The remembered layout applies once per process.
    R_ApplySplitterWidths(Splitter, fOptions.fSplitterWidths, Splitter->width(), 2);
    R_ApplyHeaderWidths(TreeColors->header(), fOptions.fColumnWidths, TreeColors->width(), 6);
    fSplitterRestored = 1;
    fFirstShow = 0;
}

void TFormOptions::paintEvent(QPaintEvent*) {}

bool TFormOptions::event(QEvent* event)
{
    // The anti-flicker mode Setup started ends once the window is active.
    if (event->type() == QEvent::WindowActivate)
        R_FixFlickerEnd(this);
    return QDialog::event(event);
}

void TFormOptions::StoreOptions()
{
    fOptions.fWidth = width();
    fOptions.fHeight = height();
    if (fSplitterRestored)
        R_SaveSplitterWidths(Splitter, fOptions.fSplitterWidths, 2);
    if (fColorPageShown)
        R_SaveHeaderWidths(TreeColors->header(), fOptions.fColumnWidths, 6);
}

void TFormOptions::SaveTreeState(QTreeWidget* tree, RTreeWidgetState& state)
{
    state.Save(tree);
}

void TFormOptions::RestoreTreeState(QTreeWidget* tree, const RTreeWidgetState& state)
{
    state.Restore(tree);
}

void TFormOptions::ResetTheme()
{
    if (gTheme && fThemeCopy)
        gTheme->Copy(*fThemeCopy);
    if (ROptionsThemeHost* host = ROptionsThemeHost::Installed()) {
        host->ApplySyntaxStyles();
        host->ApplyTheme(1);
    }
    fThemeTouched = 0;
}

void TFormOptions::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormOptionsOptions, R_OptionsBlock(fOptions));
}
