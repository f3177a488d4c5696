#include "RBuiltinIO.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"
#include "RUtilCharBuffer.h"
#include "RVariable.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kUChar = 1;
constexpr int kInt = 4;
constexpr int kInt64 = 6;
constexpr int kUInt64 = 7;
constexpr int kHFloat = 15;
// Every change of a built-in is one part of the run's operation; the run's end closes it.
constexpr int kUndoPart = 0;

using rbuiltinio::Argument;
using rbuiltinio::TypeSize;

// Writes size bytes at at of the run's target file, growing the file first when the write reaches past its end.
void WriteTargetBytes(RCompile& compile, _node* node, Rint64 at, Rint64 size, const unsigned char* bytes,
                      const char* message)
{
    compile.CheckExpandFile(node, at, size, nullptr);
    if (compile.targetFile->ChangeBytes(at, size, bytes, -1, kUndoPart) < size)
        compile.RuntimeError(node, "%s", message);
}

} // namespace

int RCompile::CheckExpandFile(const _node* node, Rint64 position, Rint64 size, RFile* file, int fill)
{
    if (!file)
        file = targetFile;
    const Rint64 fileSize = file->GetSize();
    // Callers have checked that position + size fits in 64 bits.
    const Rint64 missing = position + size - fileSize;
    if (missing <= 0)
        return 0;
    if (file->InsertBytes(fileSize, missing, nullptr, fill, kUndoPart) <= 0)
        RuntimeError(node, "Error on write to file.");
    return 0;
}

void RCompile::SaveUndoStatus()
{
    for (RDocumentLink* document : R_GetOpenDocuments())
        if (document)
            document->SaveUndoStatus();
}

void RCompile::CheckUndoStatus()
{
    // The open documents, not the run's file list: a document closed by other means during the run is gone.
    std::vector<RFile*> settled;
    for (RDocumentLink* document : R_GetOpenDocuments()) {
        RFile* file = document ? document->GetFile() : nullptr;
        // Several views of one file share its undo stack: one step, one message.
        if (!file || std::find(settled.begin(), settled.end(), file) != settled.end())
            continue;
        settled.push_back(file);
        if (file->GetUndoStack()) {
            document->CheckUndoStatus(-1);
        } else {
            // Undo was switched off for the run: what changed cannot be undone, but the file is not as saved.
            file->EnableUndo();
            if (file->GetSize() > 0)
                file->SetModified(1);
            file->JournalNewContent();
        }
    }
}

void RCompile::CheckWriteTarget(_node* node)
{
    CheckFile(node);
    CheckWrite(node, nullptr, 0, 0, 0);
}

RVariant RCompile::DoWrite(_node* node, RList* args, int type)
{
    CheckWriteTarget(node);
    CheckArguments(node, args, nullptr, 2, kUInt64, type, -1, -1, -1, 0);
    const int size = TypeSize(type);
    const Rint64 at = AbsolutePosition(node, Argument(args, 0)->data.q, size, "Error on write to file.");
    unsigned char bytes[8] = {};
    Argument(args, 1)->WriteToBytes(bytes, bigEndian);
    WriteTargetBytes(*this, node, at, size, bytes, "Error on write to file.");
    return RVariant(kInt, 0);
}

// clang-format off
RVariant RCompile::WriteByte(_node* node, RList* args) { return DoWrite(node, args, 0); }
RVariant RCompile::WriteUByte(_node* node, RList* args) { return DoWrite(node, args, 1); }
RVariant RCompile::WriteShort(_node* node, RList* args) { return DoWrite(node, args, 2); }
RVariant RCompile::WriteUShort(_node* node, RList* args) { return DoWrite(node, args, 3); }
RVariant RCompile::WriteInt(_node* node, RList* args) { return DoWrite(node, args, 4); }
RVariant RCompile::WriteUInt(_node* node, RList* args) { return DoWrite(node, args, 5); }
RVariant RCompile::WriteInt64(_node* node, RList* args) { return DoWrite(node, args, 6); }
RVariant RCompile::WriteUInt64(_node* node, RList* args) { return DoWrite(node, args, 7); }
RVariant RCompile::WriteFloat(_node* node, RList* args) { return DoWrite(node, args, 8); }
RVariant RCompile::WriteDouble(_node* node, RList* args) { return DoWrite(node, args, 9); }
RVariant RCompile::WriteHFloat(_node* node, RList* args) { return DoWrite(node, args, kHFloat); }
// clang-format on

RVariant RCompile::WriteBytes(_node* node, RList* args)
{
    CheckWriteTarget(node);
    CheckArguments(node, args, nullptr, 3, RVariant::kUString, kUInt64, kInt, -1, -1, 0);
    const RVariant* buffer = Argument(args, 0);
    const int count = Argument(args, 2)->data.i;
    const Rint64 at = AbsolutePosition(node, Argument(args, 1)->data.q, std::max(count, 0), "Error on write file.");
    // The buffer is checked before the file grows, so a refused call leaves the file as it was.
    if (count < 0 || buffer->length < count)
        RuntimeError(node, "Error on write file.");
    if (count == 0)
        return RVariant(kInt, 0);
    WriteTargetBytes(*this, node, at, count, static_cast<const unsigned char*>(buffer->data.p), "Error on write file.");
    return RVariant(kInt, 0);
}

RVariant RCompile::WriteString(_node* node, RList* args)
{
    CheckWriteTarget(node);
    CheckArguments(node, args, nullptr, 2, kUInt64, RVariant::kString, -1, -1, -1, 0);
    const RVariant* text = Argument(args, 1);
    const Rint64 length = text->Strlen();
    const Rint64 at = AbsolutePosition(node, Argument(args, 0)->data.q, length, "Error on write string.");
    if (length == 0)
        return RVariant(kInt, 0);
    WriteTargetBytes(*this, node, at, length, static_cast<const unsigned char*>(text->data.p),
                     "Error on write string.");
    return RVariant(kInt, 0);
}

RVariant RCompile::WriteWString(_node* node, RList* args)
{
    CheckWriteTarget(node);
    CheckArguments(node, args, nullptr, 2, kUInt64, RVariant::kWString, -1, -1, -1, 0);
    const RVariant* text = Argument(args, 1);
    const int units = text->WStrlen();
    const Rint64 size = Rint64(units) * 2;
    const Rint64 at = AbsolutePosition(node, Argument(args, 0)->data.q, size, "Error on write string.");
    if (units == 0)
        return RVariant(kInt, 0);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    R_WStringToBytes(static_cast<const char16_t*>(text->data.p), bytes.data(), units, bigEndian);
    WriteTargetBytes(*this, node, at, size, bytes.data(), "Error on write string.");
    return RVariant(kInt, 0);
}

RVariant RCompile::InsertBytes(_node* node, RList* args)
{
    CheckWriteTarget(node);
    if (args->GetCount() == 2)
        args->Add(new RVariant(kUChar, 0));
    CheckArguments(node, args, nullptr, 3, kInt64, kInt64, kUChar, -1, -1, 0);
    const Rint64 count = Argument(args, 1)->data.q;
    const Rint64 at = AbsolutePosition(node, Argument(args, 0)->data.q, std::max<Rint64>(count, 0), "Error on insert.");
    if (targetFile->InsertBytes(at, count, nullptr, Argument(args, 2)->data.uc, kUndoPart) <= 0)
        RuntimeError(node, "Error on insert.");
    return RVariant(kInt, 0);
}

RVariant RCompile::DeleteBytes(_node* node, RList* args)
{
    CheckWriteTarget(node);
    CheckArguments(node, args, nullptr, 2, kInt64, kInt64, -1, -1, -1, 0);
    const Rint64 count = Argument(args, 1)->data.q;
    const Rint64 at = AbsolutePosition(node, Argument(args, 0)->data.q, std::max<Rint64>(count, 0), "Error on delete.");
    if (targetFile->DeleteBytes(at, count, kUndoPart) <= 0)
        RuntimeError(node, "Error on delete.");
    return RVariant(kInt, 0);
}

RVariant RCompile::OverwriteBytes(_node* node, RList* args)
{
    CheckWriteTarget(node);
    if (args->GetCount() == 2)
        args->Add(new RVariant(kUChar, 0));
    CheckArguments(node, args, nullptr, 3, kInt64, kInt64, kUChar, -1, -1, 0);
    const Rint64 count = Argument(args, 1)->data.q;
    const int fill = Argument(args, 2)->data.uc;
    const Rint64 at =
        AbsolutePosition(node, Argument(args, 0)->data.q, std::max<Rint64>(count, 0), "Error on overwrite.");
    if (count <= 0)
        RuntimeError(node, "Error on overwrite.");
    // Bytes past the end are appended with the fill value itself; only the bytes that existed are changed.
    const Rint64 oldSize = targetFile->GetSize();
    if (at + count > oldSize && targetFile->InsertBytes(oldSize, at + count - oldSize, nullptr, fill, kUndoPart) <= 0)
        RuntimeError(node, "Error on overwrite.");
    if (at < oldSize) {
        const Rint64 existing = std::min(count, oldSize - at);
        if (targetFile->ChangeBytes(at, existing, nullptr, fill, kUndoPart) < existing)
            RuntimeError(node, "Error on overwrite.");
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::InsertFile(_node* node, RList* args)
{
    CheckWriteTarget(node);
    CheckArguments(node, args, nullptr, 2, RVariant::kString, kInt64, -1, -1, -1, 0);
    // The named file is another file the template reads, whatever it was allowed to write.
    CheckRead(node, 1);
    const QString name = Argument(args, 0)->ToQStringFromUTF8();
    Rint64 at = 0;
    if (__builtin_add_overflow(offsetStart, Argument(args, 1)->data.q, &at) || at < 0)
        return RVariant(kInt, -1);
    int status = -1;
    if (connect) {
        emit connect->onInsertFile(targetDocument, name, at, 0, &status);
        connect->WaitForSlot();
    }
    return RVariant(kInt, status);
}

RVariant RCompile::DisableUndo(_node* node, RList* args)
{
    CheckScript(node);
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    targetFile->DisableUndo();
    return RVariant(kInt, 0);
}

RVariant RCompile::EnableUndo(_node* node, RList* args)
{
    CheckScript(node);
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    targetFile->EnableUndo();
    return RVariant(kInt, 0);
}

RVariant RCompile::IsUndoEnabled(_node* node, RList* args)
{
    CheckScript(node);
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, targetFile->GetUndoStack() ? 1 : 0);
}
