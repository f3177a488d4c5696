#include "FormBeautify.h"

#include "FormEdit.h"
#include "RBeautify.h"
#include "RDialogButtons.h"
#include "REditZyq.h"
#include "RFileDialog.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RWindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

TFormBeautify* FormBeautify = nullptr;
TFormBeautifyOptions TFormBeautify::fOptions;
TFormBeautify::AskFunction TFormBeautify::fAsk;

namespace {

struct ModeRow
{
    const char* keyword; // the mode line's value; null for none
    int html;            // the indent kinds of Tidy
    int indentKinds;
};

const ModeRow kModes[TFormBeautifyOptions::kModeCount] = {
    {"c", 0, 3},  {"cs", 0, 3},   {nullptr, 1, 3}, {"java", 0, 3},
    {"js", 0, 3}, {"json", 0, 2}, {"objc", 0, 3},  {"xml", 0, 2},
};

const char* const kIndentNames[] = {"Spaces", "Tabs", "Force-Tabs"};
const char* const kHTMLIndentNames[] = {"Spaces", "Auto", "None"};
const char* const kIndentValues[] = {"spaces", "tab", "force-tab"};
const char* const kHTMLIndentValues[] = {"yes", "auto", "no"};

const std::pair<const char*, const char*> kBraceStyles[] = {
    {"Allman", "allman|bsd|break"},
    {"Java", "java|attach"},
    {"Kernighan & Ritchie", "kr|k&r|k/r"},
    {"Stroustrup", "stroustrup"},
    {"Whitesmith", "whitesmith"},
    {"VTK ", "vtk"},
    {"Ratliff", "ratliff|banner"},
    {"GNU", "gnu"},
    {"Linux", "linux|knf"},
    {"Horstmann", "horstmann|run-in"},
    {"One True Brace Style", "1tbs|otbs"},
    {"Google", "google"},
    {"Mozilla", "mozilla"},
    {"WebKit", "webkit"},
    {"Pico", "pico"},
    {"Lisp", "lisp|python"},
    {"No Change", ""},
};

bool ValidMode(int mode)
{
    return mode >= 0 && mode < TFormBeautifyOptions::kModeCount;
}

bool IsWholeNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    return digits.match(text).hasMatch();
}

bool gAdjustingColumns = false;

} // namespace

TFormBeautify::TFormBeautify(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    RBeautify::CreateOptions();
    GroupOptions->SetExpandable(1);

    // Only the Beautify button's handler decides about accepting, after its checks.
    fButtonBeautify = R_ReplaceDialogButtons(this, ButtonBox, tr("&Beautify"), &fButtonCancel, &fButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormBeautify::on_ButtonBox_clicked);
    connect(this, &QDialog::rejected, this, &TFormBeautify::On_Form_rejected);

    for (const auto& [text, values] : kBraceStyles) {
        ComboBrace->addItem(QString::fromUtf8(text));
        fStyleValues << QString::fromUtf8(values);
    }
    connect(ComboBrace, &QComboBox::activated, this, &TFormBeautify::On_Combo_activated);
    connect(ComboIndent, &QComboBox::activated, this, &TFormBeautify::On_Combo_activated);
    connect(EditIndent, &QLineEdit::textEdited, this, &TFormBeautify::On_Edit_textEdited);
    connect(ListMode, &QListWidget::currentRowChanged, this, &TFormBeautify::on_ListMode_currentRowChanged);
    connect(CheckPreview, &QCheckBox::clicked, this, &TFormBeautify::on_CheckPreview_clicked);
    connect(ButtonImport, &QPushButton::clicked, this, &TFormBeautify::on_ButtonImport_clicked);
    connect(ButtonExport, &QPushButton::clicked, this, &TFormBeautify::on_ButtonExport_clicked);
    connect(ButtonReset, &QPushButton::clicked, this, &TFormBeautify::on_ButtonReset_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormBeautify::on_ActionHelp_triggered);

    FillOptionTrees();
    for (QTreeWidget* tree : {TreeAStyleOptions, TreeXMLOptions, TreeJSONOptions, TreeHTMLOptions})
        InitTree(tree);

    if (fOptions.fWidth > 0 && fOptions.fHeight > 0)
        resize(fOptions.fWidth, fOptions.fHeight);
    R_SetDialogDisplayPosition(this);
    fButtonBeautify->setDefault(true);
}

TFormBeautify::~TFormBeautify()
{
    // The option table outlives the dialog: forget the controls it is about to delete.
    for (TBeautifyAdvancedOption* option : RBeautify::CreateOptions()) {
        option->fItem = nullptr;
        option->fCombo = nullptr;
        option->fEdit = nullptr;
    }
    if (FormBeautify == this)
        FormBeautify = nullptr;
}

QString TFormBeautify::GetBeautifyOptions(int mode)
{
    return ValidMode(mode) ? fOptions.fModeOptions[mode] : QString();
}

int TFormBeautify::GetLibForMode(int mode)
{
    return RBeautify::GetLibraryForMode(mode);
}

QString TFormBeautify::GetLibName(int library)
{
    switch (library) {
    case RBeautify::kLibXML:
        return QStringLiteral("XML");
    case RBeautify::kLibJSON:
        return QStringLiteral("JSON");
    case RBeautify::kLibHTML:
        return QStringLiteral("Tidy HTML");
    default:
        return QStringLiteral("Artistic Style");
    }
}

QTreeWidget* TFormBeautify::GetTreeWidgetForLib(int library) const
{
    switch (library) {
    case RBeautify::kLibXML:
        return TreeXMLOptions;
    case RBeautify::kLibJSON:
        return TreeJSONOptions;
    case RBeautify::kLibHTML:
        return TreeHTMLOptions;
    default:
        return TreeAStyleOptions;
    }
}

void TFormBeautify::FillOptionTrees()
{
    fLoading = 1;
    const std::vector<TBeautifyAdvancedOption*>& options = RBeautify::CreateOptions();
    for (int library = 0; library < 4; ++library) {
        QTreeWidget* tree = GetTreeWidgetForLib(library);
        QTreeWidgetItem* categoryItem = nullptr;
        QString categoryName;
        for (TBeautifyAdvancedOption* option : options) {
            if (option->fLibrary != library)
                continue;
            if (option->fCategory && option->fCategory->fName != categoryName) {
                categoryItem = new QTreeWidgetItem(tree, QStringList{option->fCategory->fName});
                QFont font = categoryItem->font(0);
                font.setWeight(QFont::Bold);
                categoryItem->setFont(0, font);
                categoryName = option->fCategory->fName;
            }
            auto* item =
                option->fCategory && categoryItem ? new QTreeWidgetItem(categoryItem) : new QTreeWidgetItem(tree);
            item->setText(0, option->fName);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            option->fItem = item;
            option->fCombo = nullptr;
            option->fEdit = nullptr;
            if (!option->fChoices.isEmpty()) {
                auto* combo = new QComboBox(this);
                combo->addItems(option->fChoices);
                tree->setItemWidget(item, 1, combo);
                option->fCombo = combo;
                connect(combo, &QComboBox::activated, this, &TFormBeautify::On_Combo_activated);
            } else if (!option->fValue.isEmpty()) {
                auto* edit = new QLineEdit(option->fValue, this);
                tree->setItemWidget(item, 1, edit);
                option->fEdit = edit;
                connect(edit, &QLineEdit::textEdited, this, &TFormBeautify::On_Edit_textEdited);
            }
        }
    }
    fLoading = 0;
}

void TFormBeautify::InitTree(QTreeWidget* tree)
{
    tree->setRootIsDecorated(false);
    tree->expandAll();
    tree->header()->hide();
    connect(tree, &QTreeWidget::itemChanged, this, &TFormBeautify::On_TreeOptions_itemChanged);
    if (tree->columnCount() > 1)
        connect(tree->header(), &QHeaderView::sectionResized, this, &TFormBeautify::On_TreeOptions_sectionResized);
}

void TFormBeautify::AdjustTreeColumns(QTreeWidget* tree)
{
    // Setting a width makes the header signal again.
    if (gAdjustingColumns || !tree || tree->columnCount() < 2)
        return;
    gAdjustingColumns = true;
    const int width = tree->viewport()->width();
    tree->setColumnWidth(0, width * 3 / 4);
    tree->setColumnWidth(1, width / 4);
    gAdjustingColumns = false;
}

void TFormBeautify::SetMode(int mode)
{
    if (!ValidMode(mode))
        return;
    fMode = mode;
    if (ListMode->currentRow() != mode)
        ListMode->setCurrentRow(mode);
    const ModeRow& row = kModes[mode];
    ComboIndent->clear();
    for (int i = 0; i < row.indentKinds; ++i)
        ComboIndent->addItem(QString::fromUtf8(row.html ? kHTMLIndentNames[i] : kIndentNames[i]));
    ComboIndent->setCurrentIndex(0);
    LoadOptions(fWorkingOptions[mode]);
}

int TFormBeautify::LoadOptions(const QString& text)
{
    const int library = GetLibForMode(fMode);
    StackOptions->setCurrentIndex(library);
    LabelBrace->setVisible(library == RBeautify::kLibAStyle);
    ComboBrace->setVisible(library == RBeautify::kLibAStyle);
    GroupOptions->setTitle(tr("Advanced &Options (%1)").arg(GetLibName(library)));
    AdjustTreeColumns(GetTreeWidgetForLib(library));

    fLoading = 1;
    for (TBeautifyAdvancedOption* option : RBeautify::CreateOptions()) {
        if (option->fItem)
            option->fItem->setCheckState(0, Qt::Unchecked);
        if (option->fCombo)
            option->fCombo->setCurrentIndex(std::max(0, option->fCombo->findText(option->fValue)));
        if (option->fEdit)
            option->fEdit->setText(option->fValue);
    }
    QString name, value, value2;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!RBeautify::ParseLine(line, &name, &value, &value2))
            continue;
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 2);
        if (TBeautifyAdvancedOption* option = RBeautify::FindAdvancedOption(library, name)) {
            if (option->fItem)
                option->fItem->setCheckState(0, Qt::Checked);
            if (option->fCombo) {
                const int index = value.isEmpty() ? -1 : option->fCombo->findText(value);
                if (index >= 0)
                    option->fCombo->setCurrentIndex(index);
            } else if (option->fEdit && !value.isEmpty()) {
                option->fEdit->setText(value);
            }
        } else if (name == QLatin1String("style")) {
            int found = -1;
            for (int i = 0; i < fStyleValues.size() && found < 0; ++i) {
                if (fStyleValues[i] == value || fStyleValues[i].split(QLatin1Char('|')).contains(value))
                    found = i;
            }
            ComboBrace->setCurrentIndex(std::max(0, found));
            if (found < 0)
                R_ShowStatusWarning(tr("Unsupported brace style '%1' found.").arg(value));
        } else if (name == QLatin1String("indent")) {
            int index = 0;
            if (value == QLatin1String("tab") || value == QLatin1String("auto"))
                index = 1;
            else if (value == QLatin1String("force-tab") || value == QLatin1String("no"))
                index = 2;
            else if (value != QLatin1String("spaces") && value != QLatin1String("yes"))
                R_ShowStatusWarning(tr("Unsupported indent '%1' found.").arg(value));
            ComboIndent->setCurrentIndex(std::min(index, ComboIndent->count() - 1));
            EditIndent->setText(value2);
        } else if (name == QLatin1String("indent-spaces") && fMode == RBeautify::kModeHTML) {
            EditIndent->setText(value);
        } else if (name != QLatin1String("mode")) {
            R_ShowStatusWarning(tr("Unsupported beautify option '%1' found.").arg(name));
        }
    }
    fLoading = 0;
    if (ValidMode(fMode))
        fWorkingOptions[fMode] = text;
    return 0;
}

QString TFormBeautify::GetCurrentOptions() const
{
    QString text;
    const int library = GetLibForMode(fMode);
    const bool html = fMode == RBeautify::kModeHTML;
    if (ValidMode(fMode) && kModes[fMode].keyword)
        text += QStringLiteral("mode=") + QString::fromUtf8(kModes[fMode].keyword) + QLatin1Char('\n');
    if (library == RBeautify::kLibAStyle) {
        const int index = ComboBrace->currentIndex();
        const QString style =
            index >= 0 && index < fStyleValues.size() ? fStyleValues[index].section('|', 0, 0) : QString();
        if (!style.isEmpty())
            text += QStringLiteral("style=") + style + QLatin1Char('\n');
    }
    const int indent = ComboIndent->currentIndex();
    if (indent >= 0 && indent < 3) {
        text += QStringLiteral("indent=") + QString::fromUtf8(html ? kHTMLIndentValues[indent] : kIndentValues[indent]);
        if (!EditIndent->text().isEmpty())
            text += (html ? QStringLiteral("\nindent-spaces=") : QStringLiteral("=")) + EditIndent->text();
        text += QLatin1Char('\n');
    }
    for (const TBeautifyAdvancedOption* option : RBeautify::CreateOptions()) {
        if (!option->fItem || option->fItem->checkState(0) != Qt::Checked)
            continue;
        text += option->fName;
        if (option->fCombo && !option->fCombo->currentText().isEmpty())
            text += QLatin1Char('=') + option->fCombo->currentText();
        if (option->fEdit && !option->fEdit->text().isEmpty())
            text += QLatin1Char('=') + option->fEdit->text();
        text += QLatin1Char('\n');
    }
    return text;
}

int TFormBeautify::ApplyOptions()
{
    const int row = ListMode->currentRow();
    if (!ValidMode(row))
        return -1;
    fWorkingOptions[row] = GetCurrentOptions();
    return 0;
}

int TFormBeautify::Validate(int showMessages)
{
    const QString indent = EditIndent->text();
    if (!indent.isEmpty()) {
        bool ok = false;
        const int count = indent.toInt(&ok);
        if (!IsWholeNumber(indent) || !ok || count < 1) {
            if (showMessages) {
                R_ShowError(tr("Enter a valid number of characters per indent."));
                EditIndent->setFocus();
            }
            return 0;
        }
    }
    for (const TBeautifyAdvancedOption* option : RBeautify::CreateOptions()) {
        if (!option->fItem || !option->fEdit || option->fItem->checkState(0) != Qt::Checked)
            continue;
        const QString value = option->fEdit->text();
        const bool ranged = option->fMinimum != -1 || option->fMaximum != -1;
        bool ok = !value.isEmpty();
        if (ok && ranged) {
            const int number = value.toInt(&ok);
            ok = ok && IsWholeNumber(value) && number >= option->fMinimum && number <= option->fMaximum;
        }
        if (!ok) {
            if (showMessages) {
                R_ShowError(ranged ? tr("Enter a valid number for '%1' between %2 and %3.")
                                         .arg(option->fName)
                                         .arg(option->fMinimum)
                                         .arg(option->fMaximum)
                                   : tr("Enter a valid string for '%1'.").arg(option->fName));
                option->fEdit->setFocus();
            }
            return 0;
        }
    }
    return 1;
}

QString TFormBeautify::GetDefaultExportFilename()
{
    return RStandardPaths::GetDocumentsDir(true, true) + QStringLiteral("options.astylerc");
}

void TFormBeautify::Setup(int mode, TFormEdit* document)
{
    for (int i = 0; i < TFormBeautifyOptions::kModeCount; ++i)
        fWorkingOptions[i] = fOptions.fModeOptions[i];
    fPreviewActive = 0;
    fPreviewReplaced = 0;
    fDocument = document;
    fSavedSelStart = document->GetSelStart();
    fSavedSelSize = document->GetSelSize();
    const Rint64 size = fSavedSelSize > 0 ? fSavedSelSize : document->GetDataSize();
    fPreviewAvailable = size < kLargeRange ? 1 : 0;
    fHadSelection = fSavedSelSize > 0 ? 1 : 0;
    fSavedScrollX = document->GetScrollX();
    fSavedScrollY = document->GetScrollY();
    fSavedCursor = document->GetCursorPos();
    CheckPreview->setChecked(fOptions.fShowPreview != 0);
    CheckPreview->setEnabled(fPreviewAvailable != 0);
    CheckPreview->setText(fPreviewAvailable ? tr("Show Preview") : tr("Show Preview (not available)"));
    fInSetup = 1;
    SetMode(ValidMode(mode) ? mode : 0);
    fInSetup = 0;
    UpdatePreview();
}

void TFormBeautify::UpdatePreview()
{
    DeactivatePreview();
    if (!fDocument || !Validate(0))
        return;
    const int applied = ApplyOptions();
    if (!fPreviewAvailable || applied != 0 || !CheckPreview->isChecked())
        return;
    const Rint64 selSize = fDocument->GetSelSize();
    const Rint64 size = selSize > 0 ? selSize : fDocument->GetDataSize();
    fPreviewResult = PerformBeautify(fDocument, 1);
    fPreviewActive = 1;
    // Only a replaced range leaves an undo step to take back: an empty one answers 0 without an edit.
    fPreviewReplaced = fPreviewResult == 0 && size > 0 ? 1 : 0;
}

void TFormBeautify::DeactivatePreview()
{
    if (fPreviewActive && fPreviewReplaced && fDocument) {
        QWidget* focus = QApplication::focusWidget();
        fDocument->EditorUndo();
        RestoreDocument();
        activateWindow();
        if (focus)
            focus->setFocus();
    }
    fPreviewActive = 0;
    fPreviewReplaced = 0;
}

void TFormBeautify::RestoreDocument()
{
    // The selection as it was at setup, or none.
    fDocument->SetCursor(fSavedCursor, 0, -1, 4, -1);
    fDocument->SetSelection(fHadSelection ? fSavedSelStart : fDocument->GetSelStart(),
                            fHadSelection ? fSavedSelSize : 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    fDocument->SetScrollX(fSavedScrollX);
    fDocument->SetScrollY(fSavedScrollY);
}

int TFormBeautify::PerformBeautify(TFormEdit* document, int preview)
{
    const Rint64 selSize = document->GetSelSize();
    const Rint64 start = selSize > 0 ? document->GetSelStart() : 0;
    const Rint64 size = selSize > 0 ? selSize : document->GetDataSize();
    const Rint64 scrollY = document->GetScrollY();
    const Rint64 scrollX = document->GetScrollX();
    // The target's own cursor: the dialog may last have been set up for another document.
    const Rint64 cursor = document->GetCursorPos();
    const int mode = preview ? fMode : document->GetBeautifyMode();
    RBeautify beautify;
    beautify.SetOptions(preview ? GetCurrentOptions() : GetBeautifyOptions(mode));
    Rint64 newSize = 0;
    const int result = beautify.Beautify(mode, document, start, size, &newSize, 0);
    if (result >= 0 && result != RBeautify::kUnchanged) {
        document->SetScrollY(scrollY);
        document->SetScrollX(scrollX);
        if (selSize > 0) {
            const Rint64 end = document->GetCursorPos() == start ? start : start + newSize;
            document->SetCursor(end, 0, -1, 2, -1);
            document->SetSelection(start, newSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        } else {
            document->SetCursor(cursor, 0, -1, 2, -1);
        }
    }
    if (!preview)
        ShowResultMessage(result);
    return result;
}

int TFormBeautify::CheckCancelLargeFiles(TFormEdit* document)
{
    const Rint64 selSize = document->GetSelSize();
    const Rint64 size = selSize > 0 ? selSize : document->GetDataSize();
    if (!fOptions.fAskLargeFiles || size < kLargeRange)
        return 0;
    int check = 0;
    const QString text = tr("Beautifying this %1 may be slow and use a large amount of memory. Are you sure you want "
                            "to continue?")
                             .arg(selSize > 0 ? tr("selection") : tr("file"));
    const int role = fAsk ? fAsk(QMessageBox::Question, text, tr("Always beautify"), &check, tr("&Beautify"),
                                 QMessageBox::AcceptRole, tr("&Cancel"), QMessageBox::RejectRole)
                          : R_MessageBox(QMessageBox::Question, text, tr("&Beautify"), QMessageBox::AcceptRole,
                                         tr("&Cancel"), QMessageBox::RejectRole);
    if (role != QMessageBox::AcceptRole)
        return 1;
    if (check)
        fOptions.fAskLargeFiles = 0;
    return 0;
}

void TFormBeautify::ShowResultMessage(int result)
{
    // -1 has its message already: the file's, or the engine's.
    if (result == RBeautify::kUnchanged)
        R_ShowStatusMessage(tr("No changes were made. Code already beautified."));
    else if (result == RBeautify::kNoLibrary)
        R_ShowError(tr("Could not beautify code. A required DLL was missing."));
    else if (result >= 0)
        R_ShowStatusMessage(tr("Beautified code."));
}

void TFormBeautify::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.fWidth = width();
    fOptions.fHeight = height();
    R_SaveSplitterWidths(Splitter, fOptions.fSplitterWidths, 2);
    fOptions.fAdvancedExpanded = GroupOptions->expanded;
    fOptions.fShowPreview = CheckPreview->isChecked() ? 1 : 0;
}

void TFormBeautify::on_ListMode_currentRowChanged(int row)
{
    SetMode(row);
    if (!fInSetup)
        UpdatePreview();
}

void TFormBeautify::On_TreeOptions_itemChanged(QTreeWidgetItem*, int)
{
    if (!fLoading)
        UpdatePreview();
}

void TFormBeautify::On_Edit_textEdited(const QString&)
{
    UpdatePreview();
}

void TFormBeautify::On_Combo_activated(int)
{
    UpdatePreview();
}

void TFormBeautify::On_TreeOptions_sectionResized(int, int, int)
{
    auto* header = qobject_cast<QHeaderView*>(sender());
    for (QTreeWidget* tree : {TreeAStyleOptions, TreeXMLOptions, TreeJSONOptions, TreeHTMLOptions}) {
        if (tree->header() == header)
            AdjustTreeColumns(tree);
    }
}

void TFormBeautify::on_ButtonImport_clicked()
{
    const QString start = fOptions.fLastOptionsFile.isEmpty() ? GetDefaultExportFilename() : fOptions.fLastOptionsFile;
    const QString name =
        RFileDialog::getOpenFileName(this, tr("Import Beautify Options"), start,
                                     tr("Beautify Configuration File (*.astylerc *.ini);;All Files (*)"));
    if (name.isEmpty())
        return;
    fOptions.fLastOptionsFile = name;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        R_ShowError(tr("Could not read from file '%1'.").arg(name));
        return;
    }
    LoadOptions(QString::fromUtf8(file.readAll()));
    UpdatePreview();
}

void TFormBeautify::on_ButtonExport_clicked()
{
    const QString start = fOptions.fLastOptionsFile.isEmpty() ? GetDefaultExportFilename() : fOptions.fLastOptionsFile;
    const QString name =
        RFileDialog::getSaveFileName(this, tr("Export Beautify Options"), start,
                                     tr("Beautify Configuration File (*.astylerc *.ini);;All Files (*)"));
    if (name.isEmpty())
        return;
    fOptions.fLastOptionsFile = name;
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        R_ShowError(tr("Could not write to file '%1'.").arg(name));
        return;
    }
    file.write(GetCurrentOptions().toUtf8());
}

void TFormBeautify::on_ButtonReset_clicked()
{
    QListWidgetItem* row = ValidMode(fMode) ? ListMode->item(fMode) : nullptr;
    if (!row)
        return;
    const int role = R_MessageBox(QMessageBox::Warning, tr("Reset options for mode %1?").arg(row->text()), tr("&Reset"),
                                  QMessageBox::AcceptRole, tr("&Cancel"), QMessageBox::RejectRole);
    if (role != QMessageBox::AcceptRole)
        return;
    LoadOptions(fOptions.fDefaultOptions[fMode]);
    UpdatePreview();
}

void TFormBeautify::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonBeautify) {
        fOptions.fShowPreview = CheckPreview->isChecked() ? 1 : 0;
        if (!Validate(1) || ApplyOptions() != 0 || !fDocument || CheckCancelLargeFiles(fDocument))
            return;
        fOptions.fModeOptions[fMode] = fWorkingOptions[fMode];
        accept();
    } else if (button == fButtonCancel) {
        DeactivatePreview();
        reject();
    } else if (button == fButtonHelp) {
        RHelp::ShowTopic("Beautify", nullptr);
    }
}

void TFormBeautify::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("Beautify", nullptr);
}

void TFormBeautify::on_CheckPreview_clicked(bool)
{
    UpdatePreview();
}

void TFormBeautify::On_Form_rejected()
{
    DeactivatePreview();
}

void TFormBeautify::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fFirstShow) {
        GroupOptions->SetExpanded(fOptions.fAdvancedExpanded, 1);
        R_ApplySplitterWidths(Splitter, fOptions.fSplitterWidths, Splitter->sizeHint().width(), 2);
        fFirstShow = 0;
        AdjustTreeColumns(GetTreeWidgetForLib(GetLibForMode(fMode)));
    }
    fButtonBeautify->setFocus();
}

void TFormBeautify::closeEvent(QCloseEvent* event)
{
    DeactivatePreview();
    QDialog::closeEvent(event);
}

void TFormBeautify::resizeEvent(QResizeEvent*) {}
