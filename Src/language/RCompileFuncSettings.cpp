#include "RBuiltinText.h"
#include "RCharSetList.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"

using namespace rbuiltin;

namespace {

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

constexpr int kMaxBytesPerLine = 1024;

} // namespace

// Readers: the target's state as it stands, read on the interpreter's thread.

RVariant RCompile::GetCursorPos(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt64, targetDocument ? targetDocument->GetCursorPos() : 0);
}

RVariant RCompile::GetSelStart(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt64, targetDocument ? targetDocument->GetSelStart() : 0);
}

RVariant RCompile::GetSelSize(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt64, targetDocument ? targetDocument->GetSelSize() : 0);
}

RVariant RCompile::GetBytesPerLine(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetDocument ? targetDocument->GetShownBytesPerLine() : 0);
}

RVariant RCompile::GetReadOnly(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetFile->IsReadOnly() ? 1 : 0);
}

RVariant RCompile::IsModified(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetFile->IsModified() ? 1 : 0);
}

RVariant RCompile::GetKeepFileTime(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetFile->GetKeepTime() ? 1 : 0);
}

RVariant RCompile::GetStartingAddress(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt64, targetDocument ? targetDocument->GetStartingAddress() : 0);
}

RVariant RCompile::AddressFileToLocal(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    return RVariant(kInt64, VirtualToLocalAddress(Arg(args, 0)->data.q));
}

RVariant RCompile::AddressLocalToFile(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    return RVariant(kInt64, LocalToVirtualAddress(Arg(args, 0)->data.q));
}

RVariant RCompile::GetFileCharSet(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetDocument ? targetDocument->GetCharSetID() : 0);
}

RVariant RCompile::GetFileInterface(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    QString name = targetDocument ? targetDocument->GetInterfaceName() : QString();
    name.remove(QLatin1Char('&'));
    return MakeString(name.toUtf8());
}

RVariant RCompile::IsEditorFocused(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetDocument && targetDocument->IsEditorFocused() ? 1 : 0);
}

// Changes: window requests, waited for.

RVariant RCompile::SetCursorPos(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    // Queued without waiting: a following GetCursorPos may still see the old place.
    if (connect && targetDocument)
        emit connect->onSetCursor(targetDocument, Arg(args, 0)->data.q, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::SetSelection(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 2, kInt64, kInt64, -1, -1, -1, 0);
    if (connect && targetDocument) {
        emit connect->onSetSelection(targetDocument, Arg(args, 0)->data.q, Arg(args, 1)->data.q);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::SetBytesPerLine(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int bytes = Arg(args, 0)->data.i;
    if (connect && targetDocument && bytes >= 0 && bytes <= kMaxBytesPerLine &&
        bytes != targetDocument->GetBytesPerLineSetting()) {
        emit connect->onSetBytesPerLine(targetDocument, bytes);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::SetReadOnly(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int on = Arg(args, 0)->data.i;
    // Clearing it would only make the file show why it cannot be written.
    if (!on && targetFile->IsReadOnly() && !targetFile->IsWritable())
        return RVariant(kInt, -1);
    if (connect) {
        emit connect->onSetReadOnly(targetFile, on ? 1 : 0);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::SetKeepFileTime(_node* node, RList* args)
{
    CheckScript(node);
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    if (connect) {
        emit connect->onSetKeepTime(targetFile, Arg(args, 0)->data.i > 0 ? 1 : 0);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::SetStartingAddress(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    if (connect && targetDocument) {
        emit connect->onSetStartingAddress(targetDocument, Arg(args, 0)->data.q);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::SetFileCharSet(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int id = Arg(args, 0)->data.i;
    // An id no set has would leave the document showing nothing it can decode.
    if (!gCharSetList->FindCharSetByID(id))
        return RVariant(kInt, 0);
    if (connect && targetDocument) {
        int result = 0;
        emit connect->onChangeCharSet(targetDocument, id, &result);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::SetFileInterface(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    int result = -1;
    if (connect && targetDocument) {
        emit connect->onChangeFileInterface(targetDocument, Arg(args, 0)->ToQStringFromUTF8(), 1, 0, &result);
        connect->WaitForSlot();
    }
    return RVariant(kInt, result < 0 ? -1 : 0);
}

RVariant RCompile::ExpandAll(_node* node, RList* args)
{
    CheckScript(node);
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    if (connect && targetDocument) {
        emit connect->onExpandAll(targetDocument);
        connect->WaitForSlot();
    }
    CheckProgress();
    return RVariant(kInt, 0);
}
