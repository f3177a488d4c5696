// View menu: how the hex view lays out its rows (addresses, bytes per row, areas, grouping, division and sector
// lines, byte order, starting address, ruler), and the one-integer dialog the View commands share.

#include "FormBookmarks.h"
#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormInput.h"
#include "FormOutputCompare.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormSelect.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RFile.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RMessages.h"

namespace {

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

bool TFormZyqEd::SetProfileValue(int RInterface::*field, int value, int invalidate)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return false;
    profile->*field = value;
    ApplyInterface(profile, invalidate);
    return true;
}

bool TFormZyqEd::AskViewValue(const QString& title, const QString& prompt, Rint64 initial, Rint64 lowest,
                              Rint64 highest, int* value)
{
    if (!FormInput)
        FormInput = new TFormInput(FormZyqEdWindow, kDialogFlags);
    FormInput->Setup(title, prompt, QString::number(initial), lowest, highest);
    SaveFocus();
    bool accepted = false;
    if (FormInput->exec() == QDialog::Accepted) {
        int error = 0;
        const Rint64 read = FormInput->GetIntValue(&error, 1);
        accepted = error == 0 && read >= lowest && read <= highest;
        if (accepted)
            *value = int(read);
    }
    RestoreFocus(1);
    UpdateMenuView(0);
    return accepted;
}

void TFormZyqEd::ViewSetAddresses(int format)
{
    SetProfileValue(&RInterface::fAddressType, format, 0);
}

void TFormZyqEd::on_ActionViewAddressesShow_triggered(bool checked)
{
    SetProfileValue(&RInterface::fAddressAutoHide, checked ? 0 : 1, 0);
}

void TFormZyqEd::ViewSetWidth(int bytes)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    if (profile->fName == QLatin1String("&Text")) {
        R_ShowError(QStringLiteral("Linefeeds for the 'Text' Edit As must have a non-fixed width. Choose another Edit "
                                   "As using 'View > Edit As'."));
        UpdateMenuView(0);
        return;
    }
    if (!profile->IsHexInterface())
        return;
    if (gEdit->GetBytesPerLine() >= 0)
        gEdit->SetBytesPerLine(bytes);
    else
        profile->fBytesPerLine = bytes;
    ApplyInterface(profile, 0);
}

void TFormZyqEd::on_ActionViewWidthDefault_triggered(bool checked)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    gEdit->SetBytesPerLine(checked ? -1 : profile->fBytesPerLine);
    gEdit->ApplyInterface(0);
    UpdateMenuView(0);
}

void TFormZyqEd::on_ActionViewWidthCustom_triggered()
{
    if (!gEdit)
        return;
    int value = 0;
    if (AskViewValue(QStringLiteral("Custom Width"), QStringLiteral("Enter the number of bytes per row:"),
                     gEdit->GetDataWidth(), 0, 16384, &value))
        ViewSetWidth(value);
}

void TFormZyqEd::ViewSetLeftArea(int type)
{
    if (!gEdit || !gEdit->GetInterface())
        return;
    if (gEdit->HasTextInterface() && type != 1) {
        R_ShowWarning(QStringLiteral("Currently, text editing is only supported using the char data type."));
        UpdateMenuView(0);
        return;
    }
    SetProfileValue(&RInterface::fTypeLeft, type, 0);
}

void TFormZyqEd::ViewSetRightArea(int type)
{
    if (!gEdit || !gEdit->GetInterface())
        return;
    if (gEdit->HasTextInterface() && type != -1) {
        R_ShowWarning(
            QStringLiteral("The right area must be hidden while in text editing mode. Choose another Edit As."));
        UpdateMenuView(0);
        return;
    }
    SetProfileValue(&RInterface::fTypeRight, type, 0);
}

void TFormZyqEd::ViewSetGroupBy(int bytes)
{
    if (SetProfileValue(&RInterface::fGroupBy, bytes, 0))
        UpdateStatusBar();
}

void TFormZyqEd::on_ActionViewGroupByCustom_triggered()
{
    if (!gEdit)
        return;
    // A group of no bytes would leave the row layout nothing to divide by.
    int value = 0;
    if (AskViewValue(QStringLiteral("Custom Group By"), QStringLiteral("Enter the number of bytes to group by:"),
                     gEdit->GetGroupBy(), 1, 16384, &value))
        ViewSetGroupBy(value);
}

void TFormZyqEd::ViewSetDivisionLines(int bytes)
{
    SetProfileValue(&RInterface::fDivisionLines, bytes, 0);
}

void TFormZyqEd::on_ActionViewDivisionCustom_triggered()
{
    if (!gEdit)
        return;
    int value = 0;
    if (AskViewValue(QStringLiteral("Custom Division Lines"),
                     QStringLiteral("Enter the number of bytes between division lines:"), gEdit->GetDivisionLines(), 0,
                     2147483647, &value))
        ViewSetDivisionLines(value);
}

void TFormZyqEd::on_ActionViewDivisionSetOffset_triggered()
{
    if (!gEdit || !gEdit->GetInterface())
        return;
    int value = 0;
    if (AskViewValue(QStringLiteral("Custom Division Starting Offset"),
                     QStringLiteral("Enter the starting address of the division lines:"),
                     gEdit->GetInterface()->fDivisionLinesOffset, 0, 2147483647, &value))
        SetProfileValue(&RInterface::fDivisionLinesOffset, value, 0);
}

void TFormZyqEd::on_ActionViewSectorLinesShow_triggered()
{
    if (gEdit && gEdit->GetInterface())
        SetProfileValue(&RInterface::fSectorLines, gEdit->GetInterface()->fSectorLines ? 0 : 1, 0);
}

void TFormZyqEd::on_ActionViewSectorLinesSetSize_triggered()
{
    if (!gEdit || !gEdit->GetInterface())
        return;
    if (gFile && gFile->GetSectorSize() > 0) {
        R_ShowWarning(QStringLiteral("Sector size for this drive is fixed at %1 and cannot be changed.")
                          .arg(gFile->GetSectorSize()));
        return;
    }
    int value = 0;
    if (AskViewValue(QStringLiteral("Custom Sector Size"), QStringLiteral("Enter the number of bytes per sector:"),
                     gEdit->GetInterface()->fSectorSize, 1, 2147483647, &value))
        SetProfileValue(&RInterface::fSectorSize, value, 0);
}

void TFormZyqEd::on_ActionViewSectorLinesSetOffset_triggered()
{
    if (!gEdit || !gEdit->GetInterface())
        return;
    if (gFile && gFile->GetSectorSize() > 0) {
        R_ShowWarning(QStringLiteral("Sector offset for this drive is fixed at 0 and cannot be changed."));
        return;
    }
    int value = 0;
    if (AskViewValue(QStringLiteral("Sector Starting Offset Size"),
                     QStringLiteral("Enter the starting address of the sector lines:"),
                     gEdit->GetInterface()->fSectorLinesOffset, 0, 2147483647, &value))
        SetProfileValue(&RInterface::fSectorLinesOffset, value, 0);
}

void TFormZyqEd::ViewSetEndian(int bigEndian)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fEndian = bigEndian;
    gEdit->SetEndian(bigEndian);
    ApplyInterface(profile, 0);
    UpdateStatusBarEndian();
    UpdateInspector(gEdit, gEdit->GetEndian());
    if (FormFindBar && FormFindBar->isVisible())
        FormFindBar->RefreshHexBytes();
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewEndianToggle_triggered()
{
    EnsureFormFileBarHidden();
    if (gEdit)
        ViewSetEndian(gEdit->GetEndian() ? 0 : 1);
}

void TFormZyqEd::on_ActionViewRulerShow_triggered()
{
    if (gEdit && gEdit->GetInterface())
        SetProfileValue(&RInterface::fRulerShow, gEdit->GetInterface()->fRulerShow ? 0 : 1, 0);
}

void TFormZyqEd::on_ActionViewRulerShowLabels_triggered(bool checked)
{
    SetProfileValue(&RInterface::fRulerShowLabels, checked ? 1 : 0, 0);
}

void TFormZyqEd::on_ActionViewRulerShowArrows_triggered(bool checked)
{
    SetProfileValue(&RInterface::fRulerShowArrows, checked ? 1 : 0, 0);
}

void TFormZyqEd::on_ActionViewRulerHex_triggered()
{
    SetProfileValue(&RInterface::fRulerUnits, 0, 0);
}

void TFormZyqEd::on_ActionViewRulerDecimal_triggered()
{
    SetProfileValue(&RInterface::fRulerUnits, 1, 0);
}

void TFormZyqEd::on_ActionViewStartingAddress_triggered()
{
    if (!gEdit || !gEdit->GetFile())
        return;
    RFile* file = gEdit->GetFile();
    if (file->GetSourceKind() == RFile::kProcess) {
        R_ShowError(QStringLiteral("Cannot currently set the starting address for processes."));
        return;
    }
    if (!FormStartingAddress)
        FormStartingAddress = new TFormSelect(TFormSelect::kStartingAddress, FormZyqEdWindow, kDialogFlags);
    FormStartingAddress->Setup(TFormSelect::kStartingAddress, gEdit->GetStartingAddress(), -1, file->GetSize());
    SaveFocus();
    if (FormStartingAddress->exec() == QDialog::Accepted && gEdit) {
        const Rint64 start = FormStartingAddress->GetStart();
        if (start >= 0) {
            gEdit->SetStartingAddress(start, 0);
            ApplyStartingAddress();
        }
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewClearStartingAddress_triggered()
{
    if (!gEdit)
        return;
    gEdit->SetStartingAddress(0, 0);
    ApplyStartingAddress();
}

void TFormZyqEd::ApplyStartingAddress()
{
    UpdateStatusBarPosition();
    UpdateStatusBarOffset();
    UpdateStatusBarToolTips();
    if (FormOutputFindInFiles)
        FormOutputFindInFiles->RefreshIfVisible();
    if (FormOutputFind)
        FormOutputFind->RefreshIfVisible();
    if (FormOutputCompare)
        FormOutputCompare->RefreshIfVisible();
    if (FormBookmarks)
        FormBookmarks->RefreshIfVisible();
    RefreshVariables();
}
