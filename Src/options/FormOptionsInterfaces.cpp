// The Edit As page's detail widgets, whose meaning follows the kind of the profile shown (line width or default
// linefeeds, tab sizes), and the Edit As choices on the Editor and Opening Files pages.

#include "FormOptions.h"
#include "FormOptionsNewFiles.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RFontDialog.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "RNewFileOptions.h"
#include "ROptionsHost.h"
#include "ROptionsProfileChoice.h"
#include "ROptionsRows.h"
#include "RScript.h"
#include "RStandardPaths.h"
#include "RSyntaxList.h"
#include "RTemplate.h"
#include "RUtilPath.h"

#include <QDir>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTextCodec>
#include <functional>

namespace {

constexpr int kLinefeedGroups = 3;

} // namespace

void TFormOptions::SetupInterfacePages()
{
    QStringList encodings;
    for (const QByteArray& name : QTextCodec::availableCodecs())
        encodings << QString::fromLatin1(name);
    encodings.sort(Qt::CaseInsensitive);
    encodings.removeDuplicates();
    ComboCharSetEncoding->addItems(encodings);

    connect(ListInterfaces, &QListWidget::currentRowChanged, this, &TFormOptions::on_ListInterfaces_currentRowChanged);
    connect(ListCharSets, &QListWidget::currentRowChanged, this, &TFormOptions::on_ListCharSets_currentRowChanged);
    connect(ButtonInterfaceNew, &QPushButton::clicked, this, &TFormOptions::on_ButtonInterfaceNew_clicked);
    connect(ButtonCharSetNew, &QPushButton::clicked, this, &TFormOptions::on_ButtonCharSetNew_clicked);
    connect(ButtonInterfaceDelete, &QPushButton::clicked, this, &TFormOptions::on_ButtonInterfaceDelete_clicked);
    connect(ButtonCharSetDelete, &QPushButton::clicked, this, &TFormOptions::on_ButtonCharSetDelete_clicked);
    connect(ButtonInterfaceMoveUp, &QPushButton::clicked, this, &TFormOptions::on_ButtonInterfaceMoveUp_clicked);
    connect(ButtonCharSetMoveUp, &QPushButton::clicked, this, &TFormOptions::on_ButtonCharSetMoveUp_clicked);
    connect(ButtonInterfaceMoveDown, &QPushButton::clicked, this, &TFormOptions::on_ButtonInterfaceMoveDown_clicked);
    connect(ButtonCharSetMoveDown, &QPushButton::clicked, this, &TFormOptions::on_ButtonCharSetMoveDown_clicked);
    connect(EditInterfaceName, &QLineEdit::textEdited, this, &TFormOptions::on_EditInterfaceName_textEdited);
    connect(EditCharSetName, &QLineEdit::textEdited, this, &TFormOptions::on_EditCharSetName_textEdited);
    connect(ComboInterfaceLinefeeds, &QComboBox::currentIndexChanged, this,
            &TFormOptions::on_ComboInterfaceLinefeeds_currentIndexChanged);
    connect(ComboInterfaceCharSet, &QComboBox::currentIndexChanged, this,
            &TFormOptions::on_ComboInterfaceCharSet_currentIndexChanged);
    connect(CheckInterfaceFontDefault, &QCheckBox::clicked, this, &TFormOptions::on_CheckInterfaceFontDefault_clicked);
    connect(ButtonInterfaceFont, &QPushButton::clicked, this, &TFormOptions::on_ButtonInterfaceFont_clicked);
    connect(ComboCreatingFilesInterface, &QComboBox::currentIndexChanged, this,
            &TFormOptions::on_ComboCreatingFilesInterface_currentIndexChanged);
    connect(ComboOpeningFilesInterface, &QComboBox::currentIndexChanged, this,
            &TFormOptions::on_ComboOpeningFilesInterface_currentIndexChanged);
    connect(RadioOpenInterfaceAuto, &QRadioButton::clicked, this, &TFormOptions::on_RadioOpenInterfaceAuto_clicked);
    connect(RadioOpenInterfaceCustom, &QRadioButton::clicked, this, &TFormOptions::on_RadioOpenInterfaceCustom_clicked);
    connect(ButtonManageNewFileTypes, &QPushButton::clicked, this, &TFormOptions::on_ButtonManageNewFileTypes_clicked);
    connect(CheckCharSetLimit128, &QCheckBox::clicked, this, &TFormOptions::on_CheckCharSetLimit128_clicked);
    connect(ComboCharSetEncoding, &QComboBox::currentIndexChanged, this,
            &TFormOptions::on_ComboCharSetEncoding_currentIndexChanged);
    connect(CharSetViewer, &RCharSetViewerArea::CharClicked, this, &TFormOptions::on_CharSetViewer_CharClicked);
}

RCharSet* TFormOptions::GetInterfaceCharSet() const
{
    const int index = ComboInterfaceCharSet->currentIndex();
    return index >= 0 && index < fCharSets.GetCount() ? static_cast<RCharSet*>(fCharSets.Get(index)) : nullptr;
}

void TFormOptions::UpdateInterfaceCharSetCombo()
{
    const int count = fCharSets.GetCount();
    QSignalBlocker block(ComboInterfaceCharSet);
    R_SetComboNumItems(ComboInterfaceCharSet, count);
    int select = -1;
    for (int i = 0; i < count; ++i) {
        const auto* set = static_cast<const RCharSet*>(fCharSets.Get(i));
        ComboInterfaceCharSet->setItemText(i, R_RemoveAmpersand(set->fName));
        if (fSelectedInterface && set->fID == fSelectedInterface->fCharSetID)
            select = i;
    }
    ComboInterfaceCharSet->setCurrentIndex(select);
}

void TFormOptions::CheckInterfaceEnabledStates()
{
    const RCharSet* set = GetInterfaceCharSet();
    CheckInterfaceBOM->setEnabled(fSelectedInterface && set && set->fBOMType != 0);
}

int TFormOptions::LinefeedTypeToIndex(int type)
{
    for (int group = 0; group < kLinefeedGroups; ++group) {
        for (int index = 0; index < RLinefeeds::GetLinefeedGroupSize(group); ++index) {
            int kind = -1;
            RLinefeeds::GetLinefeedName(group, index, &kind);
            if (kind == type)
                return index;
        }
    }
    return 0;
}

int TFormOptions::IndexToLinefeedType(int group, int index)
{
    static constexpr int kCRLF[kLinefeedGroups] = {2, 6, 9};
    if (group < 0 || group >= kLinefeedGroups)
        return 0;
    if (index < 0 || index >= RLinefeeds::GetLinefeedGroupSize(group))
        return kCRLF[group];
    int kind = kCRLF[group];
    RLinefeeds::GetLinefeedName(group, index, &kind);
    return kind;
}

void TFormOptions::UpdateInterfaceLinefeeds()
{
    RInterface* profile = fSelectedInterface;
    QSignalBlocker block(ComboInterfaceLinefeeds);
    if (!profile) {
        ComboInterfaceLinefeeds->setEnabled(false);
        ComboInterfaceLinefeeds->setCurrentIndex(0);
        EditInterfaceLinefeeds->clear();
        EditInterfaceLinefeeds->setEnabled(false);
        EditInterfaceLinefeeds->setVisible(true);
        return;
    }
    ComboInterfaceLinefeeds->setEnabled(true);
    if (profile->IsHexInterface()) {
        LabelInterfaceLinefeeds->setText(QStringLiteral("Line Width:"));
        R_SetComboNumItems(ComboInterfaceLinefeeds, 2);
        ComboInterfaceLinefeeds->setItemText(0, QStringLiteral("Fixed Width:"));
        ComboInterfaceLinefeeds->setItemText(1, QStringLiteral("Auto Width"));
        EditInterfaceLinefeeds->setVisible(true);
        const bool fixed = profile->fBytesPerLine != 0;
        ComboInterfaceLinefeeds->setCurrentIndex(fixed ? 0 : 1);
        EditInterfaceLinefeeds->setText(fixed ? QString::number(profile->fBytesPerLine) : QString());
        EditInterfaceLinefeeds->setEnabled(fixed);
        return;
    }
    LabelInterfaceLinefeeds->setText(QStringLiteral("Default Linefeeds:"));
    EditInterfaceLinefeeds->clear();
    EditInterfaceLinefeeds->setEnabled(false);
    EditInterfaceLinefeeds->setVisible(false);
    const RCharSet* set = GetInterfaceCharSet();
    const int group = set ? set->fLinefeedGroup : 0;
    const int count = RLinefeeds::GetLinefeedGroupSize(group);
    R_SetComboNumItems(ComboInterfaceLinefeeds, count);
    for (int i = 0; i < count; ++i)
        ComboInterfaceLinefeeds->setItemText(i, RLinefeeds::GetLinefeedName(group, i, nullptr));
    ComboInterfaceLinefeeds->setCurrentIndex(LinefeedTypeToIndex(profile->fDefaultLinefeeds));
}

void TFormOptions::UpdateInterfaceTabs()
{
    const RInterface* profile = fSelectedInterface;
    const bool text = profile && !profile->IsHexInterface();
    EditTabSize->setText(text ? QString::number(profile->fTabSize) : QString());
    EditIndentSize->setText(text ? QString::number(profile->fIndentSize) : QString());
    CheckInsertSpace->setChecked(profile && profile->fInsertSpaces);
}

void TFormOptions::UpdateInterfaceFont()
{
    const RInterface* profile = fSelectedInterface;
    if (!profile) {
        ButtonInterfaceFont->setText(QStringLiteral("Select Font"));
        return;
    }
    ButtonInterfaceFont->setText(profile->fFont.family() + QLatin1Char(' ') +
                                 QString::number(profile->fFont.pointSize()));
    CheckInterfaceFontDefault->setChecked(profile->fUseDefaultFont != 0);
    ButtonInterfaceFont->setEnabled(profile->fUseDefaultFont == 0);
}

void TFormOptions::FillInterfaceCombos()
{
    ROptionsProfileChoice::Fill(*this, *this);
}

void TFormOptions::on_ComboCreatingFilesInterface_currentIndexChanged(int index)
{
    ROptionsProfileChoice::FollowCreating(*this, *this, index);
}

void TFormOptions::on_ComboOpeningFilesInterface_currentIndexChanged(int index)
{
    ROptionsProfileChoice::FollowOpening(*this, *this, index);
}

void TFormOptions::on_RadioOpenInterfaceAuto_clicked()
{
    ROptionsProfileChoice::UpdateOpeningEnabled(*this);
}

void TFormOptions::on_RadioOpenInterfaceCustom_clicked()
{
    ROptionsProfileChoice::UpdateOpeningEnabled(*this);
}

void TFormOptions::on_ComboInterfaceLinefeeds_currentIndexChanged(int index)
{
    RInterface* profile = fSelectedInterface;
    if (gUpdating || !profile || !profile->IsHexInterface())
        return;
    if (index == 0) {
        if (profile->fBytesPerLine < 1)
            profile->fBytesPerLine = 16;
    } else if (index == 1) {
        profile->fBytesPerLine = 0;
    }
    UpdateInterfaceLinefeeds();
}

void TFormOptions::on_ComboInterfaceCharSet_currentIndexChanged(int index)
{
    Q_UNUSED(index);
    if (gUpdating)
        return;
    CheckInterfaceEnabledStates();
    UpdateInterfaceLinefeeds();
}

void TFormOptions::on_CheckInterfaceFontDefault_clicked()
{
    if (!fSelectedInterface)
        return;
    fSelectedInterface->fUseDefaultFont = CheckInterfaceFontDefault->isChecked() ? 1 : 0;
    UpdateInterfaceFont();
}

void TFormOptions::on_ButtonInterfaceFont_clicked()
{
    if (!fSelectedInterface)
        return;
    bool ok = false;
    const QFont font = RFontDialog::getFont(&ok, fSelectedInterface->fFont, this, QStringLiteral("Change Font"));
    if (!ok)
        return;
    fSelectedInterface->SetFont(font);
    UpdateInterfaceFont();
}

void TFormOptions::on_ButtonInterfaceNew_clicked()
{
    const int role = R_MessageBox(
        QMessageBox::Question, QStringLiteral("Would you like to create a text-based Edit As or a hex-based Edit As?"),
        QStringLiteral("&Text"), QMessageBox::YesRole, QStringLiteral("&Hex"), QMessageBox::NoRole,
        QStringLiteral("&Cancel"), QMessageBox::RejectRole);
    if (role != QMessageBox::YesRole && role != QMessageBox::NoRole)
        return;
    DoListNewItem();
    FillInterfaceCombos();
    if (RInterface* profile = fSelectedInterface) {
        if (role == QMessageBox::YesRole) {
            profile->fTextMode = 1;
            gConfig->SetTextInterface(profile);
        } else {
            profile->fTextMode = 0;
            gConfig->SetHexInterface(profile);
        }
    }
    SetSelectedItem(fCurrentListKind, GetSelectedItem(fCurrentListKind));
}

void TFormOptions::on_ListInterfaces_currentRowChanged(int row)
{
    DoListSelectItem(row);
}

void TFormOptions::on_ButtonInterfaceDelete_clicked()
{
    DoListDeleteItem();
    FillInterfaceCombos();
}

void TFormOptions::on_ButtonInterfaceMoveUp_clicked()
{
    DoListMoveItemUp();
    FillInterfaceCombos();
}

void TFormOptions::on_ButtonInterfaceMoveDown_clicked()
{
    DoListMoveItemDown();
    FillInterfaceCombos();
}

void TFormOptions::on_EditInterfaceName_textEdited(const QString& text)
{
    DoListNameChanged(EditInterfaceName, text);
    FillInterfaceCombos();
}

void TFormOptions::SelectSubgroup(int page, const QString& name)
{
    if (name.isEmpty())
        return;
    if (page == kPageInterfaces) {
        const QString text = R_RemoveAmpersand(name);
        for (int i = 0; i < ListInterfaces->count(); ++i) {
            if (ListInterfaces->item(i)->text() == text) {
                SetSelectedItem(kListInterface, i);
                return;
            }
        }
    } else if (page == kPageScripts || page == kPageTemplates) {
        // An installed file: its entry by file name, with path variables expanded on both sides.
        const int kind = page == kPageScripts ? kListScript : kListTemplate;
        const RList* list = GetList(kind);
        QString wanted;
        R_ExpandEnv(name, &wanted);
        for (int i = 0; i < list->GetCount(); ++i) {
            const QString full = kind == kListScript ? static_cast<const RScript*>(list->Get(i))->GetFullFilename()
                                                     : static_cast<const RTemplate*>(list->Get(i))->GetFullFilename();
            if (!full.isEmpty() && QDir::cleanPath(full) == QDir::cleanPath(wanted)) {
                SetSelectedItem(kind, i);
                return;
            }
        }
    }
}

void TFormOptions::on_ButtonManageNewFileTypes_clicked()
{
    if (!FormOptionsNewFiles)
        FormOptionsNewFiles =
            new TFormOptionsNewFiles(parentWidget() ? parentWidget() : this,
                                     Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The dialog reads syntaxes from an RList; it borrows the definitions.
    RList syntaxes;
    for (RSyntax* syntax : R_SyntaxList().Items())
        syntaxes.Add(syntax);
    FormOptionsNewFiles->Setup(&fNewFileOptions, &fInterfaces, &gConfig->fTemplates, &syntaxes);
    const int accepted = FormOptionsNewFiles->exec() == QDialog::Accepted;
    syntaxes.Clear();
    if (!accepted)
        return;
    const RList& result = FormOptionsNewFiles->GetResultList();
    std::vector<bool> kept(size_t(fNewFileOptions.GetCount()), false);
    for (int i = 0; i < result.GetCount(); ++i) {
        const auto* entry = static_cast<const RNewFileOptions*>(result.Get(i));
        if (entry->fRuntime < 0 || entry->fRuntime >= fNewFileOptions.GetCount())
            continue;
        kept[size_t(entry->fRuntime)] = true;
        const auto* source = static_cast<const RNewFileOptions*>(fNewFileOptions.Get(entry->fRuntime));
        if (source->fName != entry->fName) {
            HotkeyRenameAction(kListNewFileType, source->fName, entry->fName);
            ToolbarAndCustomMenuRenameAction(kListNewFileType, source->fName, entry->fName);
            if (GetHost())
                GetHost()->RenameListAction(kListNewFileType, source->fName, entry->fName);
        }
    }
    for (int i = 0; i < fNewFileOptions.GetCount(); ++i) {
        if (kept[size_t(i)])
            continue;
        const QString& name = static_cast<const RNewFileOptions*>(fNewFileOptions.Get(i))->fName;
        ToolbarAndCustomMenuDeleteAction(kListNewFileType, name);
        if (GetHost())
            GetHost()->DeleteListAction(kListNewFileType, name);
    }
    RConfig::CopyNewFileOptions(fNewFileOptions, result);
    RefreshActionTrees();
}
