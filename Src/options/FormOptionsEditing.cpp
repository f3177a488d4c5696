// The actions of the Text Editor, Backups, Directories, Compiling and Cache pages: the whitespace symbols and
// compile warnings sub-dialogs, the folder browse buttons, the include list, the recovery managers and the enabled
// states that follow check boxes.

#include "FormOptions.h"
#include "FormOptionsWarnings.h"
#include "FormOptionsWhitespace.h"
#include "RFileDialog.h"
#include "ROptionsBackupsPage.h"
#include "ROptionsHost.h"
#include "RStandardPaths.h"
#include "RUtilPath.h"

#include <QToolButton>

namespace {

constexpr Qt::WindowFlags kSubDialogFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The main window's manager of recovery files, by what it shows.
enum RecoveryManagerMode : int
{
    kManageAutoRecovery = 102,
    kManageKeptChanges = 103,
};

struct RBrowseRow
{
    QLineEdit* Ui_FormOptions::*edit;
    QToolButton* Ui_FormOptions::*button;
};

const RBrowseRow kBrowseRows[] = {
    {&Ui_FormOptions::EditBackupDirectory, &Ui_FormOptions::ButtonDirectoryBrowse},
    {&Ui_FormOptions::EditSwapDirectory, &Ui_FormOptions::ButtonBrowseSwapDirectory},
    {&Ui_FormOptions::EditTempDirectory, &Ui_FormOptions::ButtonBrowseTempDirectory},
    {&Ui_FormOptions::EditScriptDir, &Ui_FormOptions::ButtonBrowseScriptDir},
    {&Ui_FormOptions::EditTemplateDir, &Ui_FormOptions::ButtonBrowseTemplateDir},
    {&Ui_FormOptions::EditScriptReposDir, &Ui_FormOptions::ButtonBrowseScriptReposDir},
    {&Ui_FormOptions::EditTemplateReposDir, &Ui_FormOptions::ButtonBrowseTemplateReposDir},
    {&Ui_FormOptions::EditSyntaxDir, &Ui_FormOptions::ButtonBrowseSyntaxDir},
    {&Ui_FormOptions::EditSyntaxDLLDir, &Ui_FormOptions::ButtonBrowseSyntaxDLLDir},
    {&Ui_FormOptions::EditRecoveryDir, &Ui_FormOptions::ButtonBrowseRecoveryDir},
};

constexpr int kMinIncludeLength = 2;

// The last entry of an include list: a quoted folder without its quotes, else what follows the last blank;
// empty when the text or the entry is shorter than two characters.
QString GetLastInclude(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < kMinIncludeLength)
        return QString();
    QString entry;
    if (trimmed.endsWith(QLatin1Char('"'))) {
        const qsizetype open = trimmed.lastIndexOf(QLatin1Char('"'), trimmed.size() - 2);
        const qsizetype start = open < 0 ? 0 : open + 1;
        entry = trimmed.mid(start, trimmed.size() - 1 - start);
    } else {
        entry = trimmed.mid(trimmed.lastIndexOf(QLatin1Char(' ')) + 1);
    }
    return entry.size() < kMinIncludeLength ? QString() : entry;
}

// The include list with the folder appended, after a blank where needed, in quotes when it holds a blank.
QString AppendInclude(const QString& text, const QString& folder)
{
    QString result = text;
    if (!result.isEmpty() && !result.endsWith(QLatin1Char(' ')))
        result += QLatin1Char(' ');
    if (folder.contains(QLatin1Char(' ')))
        result += QLatin1Char('"') + folder + QLatin1Char('"');
    else
        result += folder;
    return result;
}

} // namespace

void TFormOptions::SetupEditingPages()
{
    for (const RBrowseRow& row : kBrowseRows) {
        QLineEdit* edit = this->*row.edit;
        QToolButton* button = this->*row.button;
        connect(button, &QToolButton::clicked, this, [this, edit, button] { SelectDirectory(edit, button); });
    }
    connect(ButtonWhitespaceChange, &QPushButton::clicked, this, &TFormOptions::on_ButtonWhitespaceChange_clicked);
    connect(CheckRecovery, &QCheckBox::clicked, this, &TFormOptions::on_CheckRecovery_clicked);
    connect(CheckShowWarnings, &QCheckBox::clicked, this, &TFormOptions::on_CheckShowWarnings_clicked);
    connect(ButtonShowWarnings, &QPushButton::clicked, this, &TFormOptions::on_ButtonShowWarnings_clicked);
    connect(ButtonAddInclude, &QToolButton::clicked, this, &TFormOptions::on_ButtonAddInclude_clicked);
    connect(ButtonCacheManageKeep, &QPushButton::clicked, this, &TFormOptions::on_ButtonCacheManageKeep_clicked);
    connect(ButtonCacheManageAuto, &QPushButton::clicked, this, &TFormOptions::on_ButtonCacheManageAuto_clicked);
}

void TFormOptions::on_ButtonWhitespaceChange_clicked()
{
    if (!FormOptionsWhitespace)
        FormOptionsWhitespace = new TFormOptionsWhitespace(parentWidget() ? parentWidget() : this, kSubDialogFlags);
    FormOptionsWhitespace->Setup(fWhitespaceChars, fFonts[kFontDefaultHex], &fCharSets);
    if (FormOptionsWhitespace->exec() == 1)
        FormOptionsWhitespace->GetCharacters(fWhitespaceChars);
}

void TFormOptions::on_CheckRecovery_clicked()
{
    ROptionsBackupsPage::UpdateRecoveryEnabled(*this);
}

void TFormOptions::on_CheckShowWarnings_clicked()
{
    ButtonShowWarnings->setEnabled(CheckShowWarnings->isChecked());
}

void TFormOptions::on_ButtonShowWarnings_clicked()
{
    if (!FormOptionsWarnings)
        FormOptionsWarnings = new TFormOptionsWarnings(parentWidget() ? parentWidget() : this, kSubDialogFlags);
    FormOptionsWarnings->Setup(fWarningMask);
    if (FormOptionsWarnings->exec() == QDialog::Accepted)
        FormOptionsWarnings->GetWarnings(&fWarningMask);
}

void TFormOptions::on_ButtonAddInclude_clicked()
{
    QString start;
    const QString entry = GetLastInclude(EditIncludes->text());
    if (!entry.isEmpty())
        R_ExpandEnv(entry, &start);
    QString folder = RFileDialog::getExistingDirectory(this, QStringLiteral("Select Include Directory"), start);
    if (folder.isEmpty())
        return;
    R_EnsureSlash(folder, true);
    EditIncludes->setText(AppendInclude(EditIncludes->text(), folder));
}

void TFormOptions::on_ButtonCacheManageKeep_clicked()
{
    if (GetHost())
        GetHost()->ShowManageRecoveryDialog(kManageKeptChanges);
}

void TFormOptions::on_ButtonCacheManageAuto_clicked()
{
    if (GetHost())
        GetHost()->ShowManageRecoveryDialog(kManageAutoRecovery);
}
