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

// What the built-ins here check first: a target file, and one argument of type (none when type is -1).
void CheckFileCall(RCompile& self, _node* node, RList* args, int type)
{
    self.CheckFile(node);
    self.CheckArguments(node, args, nullptr, type < 0 ? 0 : 1, type, -1, -1, -1, -1, 0);
}

// A reader of the target document: 0 while no document shows the file.
template <typename Value>
Value ReadDocument(RCompile& self, _node* node, RList* args, Value (RDocumentLink::*read)() const)
{
    CheckFileCall(self, node, args, -1);
    return self.targetDocument ? (self.targetDocument->*read)() : Value(0);
}

// A window request about the target document, waited for; none without a window or a document.
template <typename Send> void AskWindow(RCompile& self, Send send)
{
    if (self.connect && self.targetDocument) {
        send(*self.connect, self.targetDocument);
        self.connect->WaitForSlot();
    }
}

} // namespace

// Readers: the target's state as it stands, read on the interpreter's thread.

RVariant RCompile::GetCursorPos(_node* node, RList* args)
{
    return RVariant(kInt64, ReadDocument(*this, node, args, &RDocumentLink::GetCursorPos));
}

RVariant RCompile::GetSelStart(_node* node, RList* args)
{
    return RVariant(kInt64, ReadDocument(*this, node, args, &RDocumentLink::GetSelStart));
}

RVariant RCompile::GetSelSize(_node* node, RList* args)
{
    return RVariant(kInt64, ReadDocument(*this, node, args, &RDocumentLink::GetSelSize));
}

RVariant RCompile::GetBytesPerLine(_node* node, RList* args)
{
    return RVariant(kInt, ReadDocument(*this, node, args, &RDocumentLink::GetShownBytesPerLine));
}

RVariant RCompile::GetReadOnly(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, -1);
    return RVariant(kInt, targetFile->IsReadOnly() ? 1 : 0);
}

RVariant RCompile::IsModified(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, -1);
    return RVariant(kInt, targetFile->IsModified() ? 1 : 0);
}

RVariant RCompile::GetKeepFileTime(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, -1);
    return RVariant(kInt, targetFile->GetKeepTime() ? 1 : 0);
}

RVariant RCompile::GetStartingAddress(_node* node, RList* args)
{
    return RVariant(kInt64, ReadDocument(*this, node, args, &RDocumentLink::GetStartingAddress));
}

RVariant RCompile::AddressFileToLocal(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, kInt64);
    return RVariant(kInt64, VirtualToLocalAddress(Arg(args, 0)->data.q));
}

RVariant RCompile::AddressLocalToFile(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, kInt64);
    return RVariant(kInt64, LocalToVirtualAddress(Arg(args, 0)->data.q));
}

RVariant RCompile::GetFileCharSet(_node* node, RList* args)
{
    return RVariant(kInt, ReadDocument(*this, node, args, &RDocumentLink::GetCharSetID));
}

RVariant RCompile::GetFileInterface(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, -1);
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
    CheckFileCall(*this, node, args, kInt64);
    // Queued without waiting: a following GetCursorPos may still see the old place.
    if (connect && targetDocument)
        emit connect->onSetCursor(targetDocument, Arg(args, 0)->data.q, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::SetSelection(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 2, kInt64, kInt64, -1, -1, -1, 0);
    AskWindow(*this, [args](RCompileConnect& window, RDocumentLink* document) {
        emit window.onSetSelection(document, Arg(args, 0)->data.q, Arg(args, 1)->data.q);
    });
    return RVariant(kInt, 0);
}

RVariant RCompile::SetBytesPerLine(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, kInt);
    const int bytes = Arg(args, 0)->data.i;
    if (bytes >= 0 && bytes <= kMaxBytesPerLine && targetDocument && bytes != targetDocument->GetBytesPerLineSetting())
        AskWindow(*this, [bytes](RCompileConnect& window, RDocumentLink* document) {
            emit window.onSetBytesPerLine(document, bytes);
        });
    return RVariant(kInt, 0);
}

RVariant RCompile::SetReadOnly(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, kInt);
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
    CheckFileCall(*this, node, args, kInt);
    if (connect) {
        emit connect->onSetKeepTime(targetFile, Arg(args, 0)->data.i > 0 ? 1 : 0);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::SetStartingAddress(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, kInt64);
    AskWindow(*this, [args](RCompileConnect& window, RDocumentLink* document) {
        emit window.onSetStartingAddress(document, Arg(args, 0)->data.q);
    });
    return RVariant(kInt, 0);
}

RVariant RCompile::SetFileCharSet(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, kInt);
    const int id = Arg(args, 0)->data.i;
    // An id no set has would leave the document showing nothing it can decode.
    if (!gCharSetList->FindCharSetByID(id))
        return RVariant(kInt, 0);
    int result = 0; // the window's answer, written before the wait ends
    AskWindow(*this, [id, &result](RCompileConnect& window, RDocumentLink* document) {
        emit window.onChangeCharSet(document, id, &result);
    });
    return RVariant(kInt, 0);
}

RVariant RCompile::SetFileInterface(_node* node, RList* args)
{
    CheckFileCall(*this, node, args, RVariant::kString);
    int result = -1;
    AskWindow(*this, [args, &result](RCompileConnect& window, RDocumentLink* document) {
        emit window.onChangeFileInterface(document, Arg(args, 0)->ToQStringFromUTF8(), 1, 0, &result);
    });
    return RVariant(kInt, result < 0 ? -1 : 0);
}

RVariant RCompile::ExpandAll(_node* node, RList* args)
{
    CheckScript(node);
    CheckFileCall(*this, node, args, -1);
    AskWindow(*this, [](RCompileConnect& window, RDocumentLink* document) { emit window.onExpandAll(document); });
    CheckProgress();
    return RVariant(kInt, 0);
}
