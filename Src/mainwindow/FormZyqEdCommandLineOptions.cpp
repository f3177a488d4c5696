// Command-line options that act on the active document without a dialog: "-select:", "-startaddress", "-goto:" and
// "-line:".

#include "FormEdit.h"
#include "FormGotoBar.h"
#include "FormZyqEd.h"
#include "RFile.h"
#include "RMessages.h"
#include "RUtilNumber.h"

int TFormZyqEd::ProcessSelectFromCommandLine(const QString& value)
{
    if (!gEdit) {
        R_ShowError(QStringLiteral("Could not make selection since no file is currently open."));
        return -1;
    }
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        R_ShowError(QStringLiteral("Error in making selection. No colon was found in the selection string."));
        return -1;
    }
    // Nothing before the colon selects from the cursor.
    int status = 0;
    Rint64 start = gEdit->GetCursorPos();
    if (colon > 0) {
        start = R_StringToInt(value.left(colon), 1, &status);
        if (status != 0) {
            R_ShowError(QStringLiteral("Could not parse selection start value."));
            return -1;
        }
    }
    const Rint64 size = R_StringToInt(value.mid(colon + 1), 1, &status);
    if (status != 0) {
        R_ShowError(QStringLiteral("Could not parse selection size value."));
        return -1;
    }
    ApplyCommandLinePosition(start, size);
    return 0;
}

int TFormZyqEd::ProcessStartAddressFromCommandLine(const QString& value)
{
    if (!gEdit || !gEdit->GetFile()) {
        R_ShowError(QStringLiteral("Could not set starting address since no file is currently open."));
        return -1;
    }
    if (!value.startsWith(QLatin1Char(':'))) {
        R_ShowError(QStringLiteral("Could not set starting address since no colon was found in the input."));
        return -1;
    }
    int status = 0;
    const Rint64 address = R_StringToInt(value.mid(1), 1, &status);
    if (status != 0) {
        R_ShowError(QStringLiteral("Invalid start address value."));
        return -1;
    }
    // A process's addresses are its own.
    if (gEdit->GetFile()->GetSourceKind() == RFile::kProcess) {
        R_ShowError(QStringLiteral("Cannot currently set the starting address for processes."));
        return -1;
    }
    gEdit->SetStartingAddress(address, 0);
    ApplyStartingAddress();
    return 0;
}

int TFormZyqEd::ProcessGotoFromCommandLine(const QString& value, bool isLine)
{
    if (!gEdit) {
        R_ShowError(QStringLiteral("Could not goto ") + (isLine ? QStringLiteral("line") : QStringLiteral("address")) +
                    QStringLiteral(" since no file is currently open."));
        return -1;
    }
    TFormGotoBar* bar = AllocateGotoBar();
    if (!bar)
        return -1;
    return bar->GotoAddress(value, isLine ? TFormGotoBar::kLine : TFormGotoBar::kByte, true);
}
