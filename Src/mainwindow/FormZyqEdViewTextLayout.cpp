// View menu: the text layout of the active document's profile (tabs, indent, wrapping, whitespace, braces,
// section lines), the editor and results fonts, and the file bars of documents.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFontDialog.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RTemplateView.h"
#include "RUtilPath.h"

#include <QApplication>
#include <QDockWidget>

namespace {

// The new font of a size step: 1 enlarge, -1 shrink (never below 2 points), 0 the base font's size, 2 the base font.
// A font sized in pixels keeps its size on Enlarge.
QFont StepFont(QFont font, int mode, const QFont& base)
{
    const int size = font.pointSize();
    if (mode == -1) {
        if (size > 2)
            font.setPointSize(size - 1);
    } else if (mode == 1) {
        if (size > 0)
            font.setPointSize(size + 1);
    } else if (mode == 0) {
        font.setPointSize(base.pointSize());
    } else if (mode == 2) {
        font = base;
    }
    return font;
}

QString FontText(const QFont& font)
{
    return font.family() + QLatin1Char(' ') + QString::number(font.pointSize());
}

} // namespace

void TFormZyqEd::on_ActionViewWordWrap_triggered()
{
    EnsureFormFileBarHidden();
    if (gEdit && gEdit->HasTextInterface()) {
        gEdit->SetWordWrap(gEdit->GetWordWrap() ? 0 : 1);
        // The editors lay their rows out again only when the profile is applied.
        gEdit->ApplyInterface(0);
    }
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewFileBarOld_triggered()
{
    if (!gEdit || !gConfig)
        return;
    int& shown = gEdit->IsScript() || gEdit->IsTemplate() ? gConfig->fOldFileBarScripts : gConfig->fOldFileBar;
    shown = shown ? 0 : 1;
    ApplyInterface(nullptr, 0);
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetTabSize(int size)
{
    if (!SetProfileValue(&RInterface::fTabSize, size, 1))
        return;
    UpdateStatusBarPosition();
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetIndentSize(int size)
{
    if (!SetProfileValue(&RInterface::fIndentSize, size, 1))
        return;
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetWrapWidth(int column)
{
    SetProfileValue(&RInterface::fWrapWidth, column, 0);
}

void TFormZyqEd::on_ActionViewTabsCustom_triggered()
{
    if (!gEdit || !gEdit->GetInterface())
        return;
    // Tab stops are taken modulo the size: a size below 1 has none.
    int value = 0;
    if (AskViewValue(QStringLiteral("Custom Tab Size"), QStringLiteral("Enter the number of characters per tab:"),
                     gEdit->GetInterface()->fTabSize, 1, 65535, &value))
        ViewSetTabSize(value);
}

void TFormZyqEd::on_ActionViewTabsIndentCustom_triggered()
{
    if (!gEdit || !gEdit->GetInterface())
        return;
    int value = 0;
    if (AskViewValue(QStringLiteral("Custom Indent Size"),
                     QStringLiteral("Enter the number of characters to indent when the Tab key is pressed:"),
                     gEdit->GetInterface()->fIndentSize, 0, 65535, &value))
        ViewSetIndentSize(value);
}

void TFormZyqEd::on_ActionViewWordWrapCustomCol_triggered()
{
    if (!gEdit || !gEdit->GetInterface())
        return;
    const int column = gEdit->GetInterface()->fWrapWidth;
    int value = 0;
    if (AskViewValue(QStringLiteral("Custom Wrap Width"),
                     QStringLiteral("Enter the number of the column where wrapping will occur:"),
                     column < 0 ? 80 : column, 1, 65535, &value))
        ViewSetWrapWidth(value);
}

void TFormZyqEd::on_ActionViewTabsInsertTabs_triggered(bool checked)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fInsertSpaces = checked ? 0 : 1;
    UpdateMenuView(0);
    UpdateStatusBarTabs();
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewTabsInsertSpaces_triggered(bool checked)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fInsertSpaces = checked ? 1 : 0;
    UpdateMenuView(0);
    UpdateStatusBarTabs();
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewAutoIndent_triggered(bool checked)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    // Read when a line break is typed: nothing to re-apply.
    profile->fAutoIndent = checked ? 1 : 0;
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewWhitespace_triggered(bool checked)
{
    if (SetProfileValue(&RInterface::fShowWhitespace, checked ? 1 : 0, 1))
        RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewWordWrapAuto_triggered()
{
    // The state new documents start with: open documents keep theirs.
    if (gEdit && gEdit->GetInterface()) {
        gEdit->GetInterface()->fWordWrap = 0;
        UpdateMenuView(0);
    }
}

void TFormZyqEd::on_ActionViewWordWrapOn_triggered()
{
    if (gEdit && gEdit->GetInterface()) {
        gEdit->GetInterface()->fWordWrap = 1;
        UpdateMenuView(0);
    }
}

void TFormZyqEd::on_ActionViewWordWrapOff_triggered()
{
    if (gEdit && gEdit->GetInterface()) {
        gEdit->GetInterface()->fWordWrap = 2;
        UpdateMenuView(0);
    }
}

void TFormZyqEd::on_ActionViewWordWrapWords_triggered()
{
    SetProfileValue(&RInterface::fWrapOnLetters, 0, 0);
}

void TFormZyqEd::on_ActionViewWordWrapLetters_triggered()
{
    SetProfileValue(&RInterface::fWrapOnLetters, 1, 0);
}

void TFormZyqEd::on_ActionViewShowWrapLine_triggered(bool checked)
{
    SetProfileValue(&RInterface::fShowWrapLine, checked ? 1 : 0, 0);
}

void TFormZyqEd::on_ActionViewMatchBraces_triggered(bool checked)
{
    if (!SetProfileValue(&RInterface::fMatchBraces, checked ? 1 : 0, 0))
        return;
    UpdateMenuViewSyntax(0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewSyntaxLines_triggered(bool checked)
{
    if (!SetProfileValue(&RInterface::fSyntaxLines, checked ? 1 : 0, 0))
        return;
    UpdateMenuViewHighlights(0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewFontDefault_triggered(bool checked)
{
    SetProfileValue(&RInterface::fUseDefaultFont, checked ? 1 : 0, 0);
}

void TFormZyqEd::on_ActionViewFileBarRun_triggered(bool checked)
{
    if (!gConfig)
        return;
    gConfig->fFileBarRun = checked ? 1 : 0;
    ApplyInterface(nullptr, 0);
}

void TFormZyqEd::on_ActionViewFileBarRepository_triggered(bool checked)
{
    if (!gConfig)
        return;
    gConfig->fFileBarRepository = checked ? 1 : 0;
    ApplyInterface(nullptr, 0);
}

void TFormZyqEd::on_ActionViewFileBarDebug_triggered(bool checked)
{
    if (!gConfig)
        return;
    gConfig->fFileBarDebug = checked ? 1 : 0;
    ApplyInterface(nullptr, 0);
}

void TFormZyqEd::on_ActionViewFont_triggered()
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile || !gConfig)
        return;
    SaveFocus();
    const bool own = profile->fUseDefaultFont == 0;
    const bool hex = gEdit->HasHexInterface() != 0;
    QString title;
    QFont initial;
    if (own) {
        title = QStringLiteral("Change Font for Interface '%1'").arg(R_RemoveAmpersand(profile->fName));
        initial = profile->fFont;
    } else if (hex) {
        title = QStringLiteral("Change Default Hex Editor Font");
        initial = gConfig->fHexFont;
    } else {
        title = QStringLiteral("Change Default Text Editor Font");
        initial = gConfig->fTextFont;
    }
    bool ok = false;
    const QFont chosen = RFontDialog::getFont(&ok, initial, this, title);
    if (ok) {
        // The profile may have gone while the dialog was open.
        if (own && gEdit && gEdit->GetInterface() == profile) {
            profile->SetFont(chosen);
            ApplyInterface(profile, 1);
        } else if (!own) {
            (hex ? gConfig->fHexFont : gConfig->fTextFont) = chosen;
            ApplyInterface(nullptr, 1);
        }
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewFontLineSpacing_triggered()
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile || !gConfig)
        return;
    const bool own = profile->fUseDefaultFont == 0;
    const bool hex = gEdit->HasHexInterface() != 0;
    int* spacing = own ? &profile->fLineSpacing : hex ? &gConfig->fLineSpacingHex : &gConfig->fLineSpacingText;
    const QString title = own   ? QStringLiteral("Line Spacing")
                          : hex ? QStringLiteral("Default Hex Line Spacing")
                                : QStringLiteral("Default Text Line Spacing");
    int value = 0;
    if (!AskViewValue(title, QStringLiteral("Enter the extra spacing between each row of the editor in pixels:"),
                      *spacing, 0, 100, &value))
        return;
    if (own && (!gEdit || gEdit->GetInterface() != profile))
        return;
    *spacing = value;
    ApplyInterface(own ? profile : nullptr, 1);
}

void TFormZyqEd::ChangeFontSize(int mode)
{
    if (!gConfig)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<RTemplateView*>(focus) &&
        (focus->objectName() == QLatin1String("GridAuto") || focus->objectName() == QLatin1String("GridVariables"))) {
        gConfig->fTemplateResultsFont = StepFont(gConfig->fTemplateResultsFont, mode, gConfig->GetBaseInterfaceFont(0));
        R_ShowStatusMessage(
            QStringLiteral("Changed Template Results font to '%1'.").arg(FontText(gConfig->fTemplateResultsFont)));
        ApplyTemplateResultsFonts();
        return;
    }
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    const bool hex = gEdit->HasHexInterface() != 0;
    const QFont base = hex ? gConfig->GetBaseHexFont(0) : gConfig->GetBaseTextFont(0);
    QString word;
    QFont font;
    if (profile->fUseDefaultFont) {
        QFont& stored = hex ? gConfig->fHexFont : gConfig->fTextFont;
        stored = StepFont(stored, mode, base);
        font = stored;
        word = hex ? QStringLiteral("default hex editor font") : QStringLiteral("default text editor font");
        ApplyInterface(nullptr, 0);
    } else {
        font = StepFont(profile->fFont, mode, base);
        profile->SetFont(font);
        word = QStringLiteral("font");
        ApplyInterface(profile, 0);
    }
    R_ShowStatusMessage(QStringLiteral("Changed %1 to '%2'.").arg(word, FontText(font)));
}

void TFormZyqEd::ApplyTemplateResultsFonts()
{
    if (!gConfig)
        return;
    const QFont font = gConfig->fTemplateResultsFont;
    // The Variables panel's grid first, then each document's.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (RTemplateView* grid : top->findChildren<RTemplateView*>(QStringLiteral("GridVariables")))
            grid->setFont(font);
    for (TFormEdit* document : std::as_const(gEditList))
        for (RTemplateView* grid : document->findChildren<RTemplateView*>(QStringLiteral("GridAuto")))
            grid->setFont(font);
}

void TFormZyqEd::On_DockPanelHidden(bool)
{
    if (gStartup)
        return;
    if (auto* dock = qobject_cast<QDockWidget*>(sender()))
        UpdateDockingPanelTabs(dock);
    UpdateMenuView(0);
}

void TFormZyqEd::UpdateAllFloatingFileBars()
{
    for (TFormEdit* document : std::as_const(gEditList))
        document->ApplyFloatingButtons();
    UpdateMenuView(0);
}
