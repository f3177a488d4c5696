// The Scripts and Templates pages: entries made from files and named after them, the header fields taken from
// the files' comment headers, the repository status of an entry, and the buttons that close the dialog to edit a
// file or show a repository record.

#include "FormEdit.h"
#include "FormOptions.h"
#include "FormRepositorySubmit.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "ROptionsHost.h"
#include "RRepository.h"
#include "RScript.h"
#include "RStandardPaths.h"
#include "RTemplate.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <memory>

int gCategoryUpdating = 0;

namespace {

constexpr int kSlotCategory = 5;
constexpr int kSlotFileMask = 6;
constexpr int kSlotIDBytes = 7;
constexpr int kUtf8 = 20;

// The widgets of the Scripts or Templates page by kind.
struct REntryWidgets
{
    QLineEdit* name;
    QCheckBox* visible;
    QLineEdit* file;
    QComboBox* category;
    QLineEdit* mask;
    QLineEdit* idBytes;
    QCheckBox* require;
    QLabel* status;
    QToolButton* show;
    QCheckBox* runOnLoad;
    QCheckBox* showEditor;
};

REntryWidgets WidgetsOf(TFormOptions& d, int kind)
{
    if (kind == TFormOptions::kListScript)
        return {d.EditScriptName,         d.CheckScriptVisible,   d.EditScriptFilename,         d.ComboScriptCategory,
                d.EditScriptMask,         d.EditScriptIDBytes,    d.CheckScriptIDBytesRequire,  d.LabelScriptStatus,
                d.ButtonScriptStatusInfo, d.CheckScriptRunOnLoad, d.CheckScriptShowEditorOnLoad};
    return {
        d.EditTemplateName,         d.CheckTemplateVisible,   d.EditTemplateFilename,         d.ComboTemplateCategory,
        d.EditTemplateMask,         d.EditTemplateIDBytes,    d.CheckTemplateIDBytesRequire,  d.LabelTemplateStatus,
        d.ButtonTemplateStatusInfo, d.CheckTemplateRunOnLoad, d.CheckTemplateShowEditorOnLoad};
}

QString FilterOf(int kind)
{
    ROptionsHost* host = TFormOptions::GetHost();
    return host ? host->GetListFileFilter(kind) : QStringLiteral("All Files (*)");
}

QString LastDirOf(int kind)
{
    return kind == TFormOptions::kListScript ? gConfig->GetLastScriptDir() : gConfig->GetLastTemplateDir();
}

void SetLastDir(int kind, const QString& dir)
{
    if (kind == TFormOptions::kListScript)
        gConfig->fLastScriptDir = dir;
    else
        gConfig->fLastTemplateDir = dir;
}

// A name the dialog made: the base and a number other than 0.
bool IsMadeName(const QString& name, const QString& base)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    if (!name.startsWith(base))
        return false;
    const QString digits = name.mid(base.size());
    return number.match(digits).hasMatch() && digits.toULongLong() != 0;
}

// The name a template file gives an entry on "&Add...", and the mask it implies ("*.ZIP" for ZIPTemplate.bt).
QString NameFromTemplateFile(const QString& fileName, QString* mask)
{
    const QString base = R_GetBaseName(fileName);
    const QString ending = QStringLiteral("Template.bt");
    mask->clear();
    if (!base.endsWith(ending))
        return R_GetFileNameNoExt(base);
    const QString name = base.left(base.size() - ending.size());
    if (name.size() <= 3)
        *mask = QStringLiteral("*.") + name;
    return name;
}

// The prefix before "Template.bt" (any case) when it starts at position 3 or earlier; empty for none.
QString TemplatePrefix(const QString& fileName)
{
    const QString base = R_GetBaseName(fileName);
    const qsizetype at = base.indexOf(QStringLiteral("Template.bt"), 0, Qt::CaseInsensitive);
    return at >= 0 && at <= 3 ? base.left(at) : QString();
}

} // namespace

void TFormOptions::SetupScriptPages()
{
    connect(ListScripts, &QListWidget::currentRowChanged, this, &TFormOptions::on_ListScripts_currentRowChanged);
    connect(ListTemplates, &QListWidget::currentRowChanged, this, &TFormOptions::on_ListTemplates_currentRowChanged);
    connect(ButtonScriptNew, &QPushButton::clicked, this, &TFormOptions::on_ButtonScriptNew_clicked);
    connect(ButtonTemplateNew, &QPushButton::clicked, this, &TFormOptions::on_ButtonTemplateNew_clicked);
    connect(ButtonScriptDelete, &QPushButton::clicked, this, &TFormOptions::on_ButtonScriptDelete_clicked);
    connect(ButtonTemplateDelete, &QPushButton::clicked, this, &TFormOptions::on_ButtonTemplateDelete_clicked);
    connect(ButtonScriptMoveUp, &QPushButton::clicked, this, &TFormOptions::on_ButtonScriptMoveUp_clicked);
    connect(ButtonTemplateMoveUp, &QPushButton::clicked, this, &TFormOptions::on_ButtonTemplateMoveUp_clicked);
    connect(ButtonScriptMoveDown, &QPushButton::clicked, this, &TFormOptions::on_ButtonScriptMoveDown_clicked);
    connect(ButtonTemplateMoveDown, &QPushButton::clicked, this, &TFormOptions::on_ButtonTemplateMoveDown_clicked);
    connect(EditScriptName, &QLineEdit::textEdited, this, &TFormOptions::on_EditScriptName_textEdited);
    connect(EditTemplateName, &QLineEdit::textEdited, this, &TFormOptions::on_EditTemplateName_textEdited);
    connect(ButtonBrowseScriptFilename, &QToolButton::clicked, this,
            &TFormOptions::on_ButtonBrowseScriptFilename_clicked);
    connect(ButtonBrowseTemplateFilename, &QToolButton::clicked, this,
            &TFormOptions::on_ButtonBrowseTemplateFilename_clicked);
    connect(ComboScriptCategory, &QComboBox::editTextChanged, this,
            &TFormOptions::on_ComboScriptCategory_editTextChanged);
    connect(ComboTemplateCategory, &QComboBox::editTextChanged, this,
            &TFormOptions::on_ComboTemplateCategory_editTextChanged);
    connect(ButtonScriptEdit, &QToolButton::clicked, this, &TFormOptions::on_ButtonScriptEdit_clicked);
    connect(ButtonTemplateEdit, &QToolButton::clicked, this, &TFormOptions::on_ButtonTemplateEdit_clicked);
    connect(ButtonScriptStatusInfo, &QToolButton::clicked, this, &TFormOptions::on_ButtonScriptStatusInfo_clicked);
    connect(ButtonTemplateStatusInfo, &QToolButton::clicked, this, &TFormOptions::on_ButtonTemplateStatusInfo_clicked);
}

void TFormOptions::LoadScriptOrTemplatePage(int kind, void* entry)
{
    const bool scripts = kind == kListScript;
    const REntryWidgets w = WidgetsOf(*this, kind);
    const bool has = entry != nullptr;
    const auto* script = scripts ? static_cast<const RScript*>(entry) : nullptr;
    const auto* record = scripts ? nullptr : static_cast<const RTemplate*>(entry);
    std::vector<QWidget*> fields{w.name,    w.visible, w.file,      w.category,  w.mask,
                                 w.idBytes, w.require, w.runOnLoad, w.showEditor};
    if (scripts) {
        fields.push_back(CheckScriptRunOnStartup);
        fields.push_back(CheckScriptRunOnShutdown);
    }
    for (QWidget* widget : fields)
        widget->setEnabled(has);
    w.name->setText(!has ? QString() : scripts ? script->name : record->fName);
    w.visible->setChecked(has && (scripts ? script->visible : record->fShowInMenu));
    w.file->setText(!has ? QString() : scripts ? script->fileName : record->fFilename);
    w.mask->setText(!has ? QString() : scripts ? script->mask : record->fFileMask);
    w.idBytes->setText(!has ? QString() : scripts ? script->idBytes : record->fIDBytes);
    w.require->setChecked(has && (scripts ? script->idBytesRequired : record->fCheckIDBytes));
    w.runOnLoad->setChecked(has && (scripts ? script->runOnLoad : record->fRunOnLoad));
    w.showEditor->setChecked(has && (scripts ? script->showEditorOnLoad : record->fShowEditorOnLoad));
    if (scripts) {
        CheckScriptRunOnStartup->setChecked(has && script->runOnStartup);
        CheckScriptRunOnShutdown->setChecked(has && script->runOnShutdown);
    }
    {
        const int was = gCategoryUpdating;
        gCategoryUpdating = 1;
        w.category->clear();
        if (has && gRepository)
            w.category->addItems(gRepository->GetCategoryList(scripts ? 1 : 0));
        w.category->setEditText(!has ? QString() : scripts ? script->category : record->fCategory);
        gCategoryUpdating = was;
    }
    UpdateRepositoryStatus(kind);
}

void TFormOptions::RetrieveScriptOrTemplate()
{
    if (RScript* script = fSelectedScript) {
        script->name = EditScriptName->text();
        script->visible = CheckScriptVisible->isChecked() ? 1 : 0;
        script->fileName = EditScriptFilename->text();
        script->runOnLoad = CheckScriptRunOnLoad->isChecked() ? 1 : 0;
        script->showEditorOnLoad = CheckScriptShowEditorOnLoad->isChecked() ? 1 : 0;
        script->mask = EditScriptMask->text();
        script->idBytes = EditScriptIDBytes->text();
        script->idBytesRequired = CheckScriptIDBytesRequire->isChecked() ? 1 : 0;
        script->category = ComboScriptCategory->currentText();
        script->runOnStartup = CheckScriptRunOnStartup->isChecked() ? 1 : 0;
        script->runOnShutdown = CheckScriptRunOnShutdown->isChecked() ? 1 : 0;
    }
    if (RTemplate* record = fSelectedTemplate) {
        record->fName = EditTemplateName->text();
        record->fShowInMenu = CheckTemplateVisible->isChecked() ? 1 : 0;
        record->fFilename = EditTemplateFilename->text();
        record->fFileMask = EditTemplateMask->text();
        record->fIDBytes = EditTemplateIDBytes->text();
        record->fCheckIDBytes = CheckTemplateIDBytesRequire->isChecked() ? 1 : 0;
        record->fCategory = ComboTemplateCategory->currentText();
        record->fRunOnLoad = CheckTemplateRunOnLoad->isChecked() ? 1 : 0;
        record->fShowEditorOnLoad = CheckTemplateShowEditorOnLoad->isChecked() ? 1 : 0;
    }
}

void TFormOptions::UpdateRepositoryStatus(int kind)
{
    const bool scripts = kind == kListScript;
    const REntryWidgets w = WidgetsOf(*this, kind);
    w.status->clear();
    w.show->hide();
    const void* entry = GetSelectedEntry(kind);
    if (!entry)
        return;
    const int id = scripts ? static_cast<const RScript*>(entry)->repositoryId
                           : static_cast<const RTemplate*>(entry)->fRepositoryID;
    const RChangeRecord* record = id > 0 && gRepository ? gRepository->FindChangeRecord(id, 1) : nullptr;
    if (record && int(record->type) == (scripts ? 1 : 0)) {
        w.status->setText(QStringLiteral("Installed from repository (v") + record->version + QStringLiteral(")"));
        w.show->show();
    } else {
        w.status->setText(QStringLiteral("Local file"));
    }
}

QStringList TFormOptions::ExtractHeaderStringsFromFile(const QString& fileName, int allowSemicolon)
{
    QStringList values;
    // An open document is read as the user sees it, unsaved edits included.
    for (TFormEdit* document : std::as_const(gEditList)) {
        if (document && document->GetFilename() == fileName) {
            TFormRepositorySubmit::ExtractDocumentHeader(values, document, allowSemicolon);
            return values;
        }
    }
    std::unique_ptr<RFile> file(RRepository::OpenTempFile(fileName));
    if (!file)
        return values;
    RLinefeeds linefeeds(file.get(), kUtf8, 0, 0);
    linefeeds.ScanForLinefeeds(0, file->GetSize(), -1);
    TFormRepositorySubmit::ExtractHeaderStrings(values, file.get(), &linefeeds, allowSemicolon);
    return values;
}

void TFormOptions::AddEntriesFromFiles(int kind)
{
    const bool scripts = kind == kListScript;
    const QStringList names = RFileDialog::getOpenFileNames(
        this, scripts ? QStringLiteral("Select Script") : QStringLiteral("Select Template"), LastDirOf(kind),
        FilterOf(kind));
    if (names.isEmpty())
        return;
    RetrieveSelectedItems();
    int index = -1;
    for (const QString& name : names) {
        const QStringList header = ExtractHeaderStringsFromFile(name, 0);
        const bool fromHeader = header.size() > kSlotIDBytes;
        if (scripts) {
            auto* script = new RScript;
            script->fileName = name;
            if (fromHeader) {
                script->category = header[kSlotCategory];
                script->mask = header[kSlotFileMask];
                script->idBytes = header[kSlotIDBytes];
            }
            script->name = R_GetFileNameNoExt(R_GetBaseName(name));
            index = RConfig::AddScriptInOrder(fScripts, script);
        } else {
            auto* record = new RTemplate;
            record->fFilename = name;
            if (fromHeader) {
                record->fCategory = header[kSlotCategory];
                record->fFileMask = header[kSlotFileMask];
                record->fIDBytes = header[kSlotIDBytes];
            }
            QString mask;
            record->fName = NameFromTemplateFile(name, &mask);
            if (record->fFileMask.isEmpty())
                record->fFileMask = mask;
            index = RConfig::AddTemplateInOrder(fTemplates, record);
        }
    }
    const QString folder = R_GetPathName(names.first(), true);
    if (R_DirectoryExists(folder))
        SetLastDir(kind, folder);
    FillList(kind);
    SetSelectedItem(kind, index);
    RefreshActionTrees();
}

void TFormOptions::BrowseEntryFile(int kind)
{
    const bool scripts = kind == kListScript;
    if (!GetSelectedEntry(kind))
        return;
    const REntryWidgets w = WidgetsOf(*this, kind);
    QString folder = LastDirOf(kind);
    if (!w.file->text().isEmpty()) {
        QString expanded;
        R_ExpandEnv(w.file->text(), &expanded);
        folder = R_GetPathName(expanded, true);
    }
    if (!SelectFile(w.file, scripts ? QStringLiteral("Select Script") : QStringLiteral("Select Template"),
                    FilterOf(kind), folder))
        return;
    SetLastDir(kind, folder);
    const QString file = w.file->text();
    const QString prefix = scripts ? QString() : TemplatePrefix(file);
    if (IsMadeName(w.name->text(), scripts ? QStringLiteral("Script") : QStringLiteral("Template"))) {
        const QString name = !prefix.isEmpty() ? prefix : R_GetBaseNameNoExt(file);
        w.name->setText(name);
        DoListNameChanged(w.name, name);
    }
    if (!scripts && w.mask->text().isEmpty() && !prefix.isEmpty())
        w.mask->setText(QStringLiteral("*.") + prefix);
    const QStringList header = ExtractHeaderStringsFromFile(file, 0);
    if (header.size() > kSlotIDBytes) {
        if (!header[kSlotCategory].isEmpty())
            w.category->setEditText(header[kSlotCategory]);
        if (!header[kSlotFileMask].isEmpty())
            w.mask->setText(header[kSlotFileMask]);
        if (!header[kSlotIDBytes].isEmpty())
            w.idBytes->setText(header[kSlotIDBytes]);
    }
}

bool TFormOptions::AskToLeave(int& askFlag)
{
    if (!askFlag)
        return true;
    int check = 0;
    const int role = GetHost()
                         ? GetHost()->AskWithCheckBox(
                               QMessageBox::Question,
                               QStringLiteral("This operation will close the Options dialog and save any "
                                              "changes.\nAre you sure you want to continue?"),
                               QStringLiteral("Do not show this message again"), &check, QStringLiteral("C&ontinue"),
                               QMessageBox::AcceptRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole)
                         : int(QMessageBox::AcceptRole);
    if (role != QMessageBox::AcceptRole)
        return false;
    askFlag = check ? 0 : 1;
    return true;
}

void TFormOptions::ShowRepositoryRecord(int id)
{
    if (!AskToLeave(gConfig->fAskRepositoryRecord))
        return;
    fRepositoryRequest = 1;
    fRepositoryRecord = id;
    ApplyOptions(1);
}

void TFormOptions::EditDataFile(const QString& fileName)
{
    if (!AskToLeave(gConfig->fAskEditDataFile))
        return;
    fFileToOpen.clear();
    QString expanded;
    if (R_ExpandEnv(fileName, &expanded) != 0) {
        fFileToOpen.clear();
        return;
    }
    fFileToOpen = expanded;
    if (R_FileExists(expanded)) {
        ApplyOptions(1);
        return;
    }
    R_ShowError(QStringLiteral("The file '") + expanded + QStringLiteral("' could not be found."));
    fFileToOpen.clear();
}

void TFormOptions::on_ListScripts_currentRowChanged(int row)
{
    DoListSelectItem(row);
}

void TFormOptions::on_ListTemplates_currentRowChanged(int row)
{
    DoListSelectItem(row);
}

void TFormOptions::on_ButtonScriptNew_clicked()
{
    AddEntriesFromFiles(kListScript);
}

void TFormOptions::on_ButtonTemplateNew_clicked()
{
    AddEntriesFromFiles(kListTemplate);
}

void TFormOptions::on_ButtonScriptDelete_clicked()
{
    DoListDeleteItem();
}

void TFormOptions::on_ButtonTemplateDelete_clicked()
{
    DoListDeleteItem();
}

void TFormOptions::on_ButtonScriptMoveUp_clicked()
{
    DoListMoveItemUp();
}

void TFormOptions::on_ButtonTemplateMoveUp_clicked()
{
    DoListMoveItemUp();
}

void TFormOptions::on_ButtonScriptMoveDown_clicked()
{
    DoListMoveItemDown();
}

void TFormOptions::on_ButtonTemplateMoveDown_clicked()
{
    DoListMoveItemDown();
}

void TFormOptions::on_EditScriptName_textEdited(const QString& text)
{
    DoListNameChanged(EditScriptName, text);
}

void TFormOptions::on_EditTemplateName_textEdited(const QString& text)
{
    DoListNameChanged(EditTemplateName, text);
}

void TFormOptions::on_ButtonBrowseScriptFilename_clicked()
{
    BrowseEntryFile(kListScript);
}

void TFormOptions::on_ButtonBrowseTemplateFilename_clicked()
{
    BrowseEntryFile(kListTemplate);
}

void TFormOptions::on_ComboScriptCategory_editTextChanged(const QString& text)
{
    if (gCategoryUpdating || !fSelectedScript)
        return;
    fSelectedScript->category = text;
    DoListNameChanged(EditScriptName, EditScriptName->text());
}

void TFormOptions::on_ComboTemplateCategory_editTextChanged(const QString& text)
{
    if (gCategoryUpdating || !fSelectedTemplate)
        return;
    fSelectedTemplate->fCategory = text;
    DoListNameChanged(EditTemplateName, EditTemplateName->text());
}

void TFormOptions::on_ButtonScriptEdit_clicked()
{
    EditDataFile(EditScriptFilename->text());
}

void TFormOptions::on_ButtonTemplateEdit_clicked()
{
    EditDataFile(EditTemplateFilename->text());
}

void TFormOptions::on_ButtonScriptStatusInfo_clicked()
{
    if (fSelectedScript)
        ShowRepositoryRecord(fSelectedScript->repositoryId);
}

void TFormOptions::on_ButtonTemplateStatusInfo_clicked()
{
    if (fSelectedTemplate)
        ShowRepositoryRecord(fSelectedTemplate->fRepositoryID);
}
