// The window's debugger calls go to RDebugCommands; RMainToolPanels makes the Call Stack and Breakpoints panels.

#include "FormZyqEd.h"
#include "RDebugCommands.h"

int TFormZyqEd::IsCompileStopped() const
{
    return DebugCommands()->IsCompileStopped();
}

void TFormZyqEd::On_EditorAddressClicked(Rint64 line)
{
    DebugCommands()->On_EditorAddressClicked(line);
}

QString TFormZyqEd::GetDebugHint(TFormEdit* document, Rint64 position, Rint64 selStart, Rint64 selSize)
{
    return DebugCommands()->GetDebugHint(document, position, selStart, selSize);
}
