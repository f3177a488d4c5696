#include "RBuiltinText.h"
#include "RClipboard.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"
#include "RMainThreadCall.h"
#include "RScriptClipboard.h"
#include "RVariable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace rbuiltin;

namespace {

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

void AddDefault(RList* args, int position, int type, long long value)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(type, value));
}

constexpr int kAnsiCharSet = 1;

} // namespace

// The clipboard manager belongs to the main thread, as do the platform's requests for the data it offers: every
// use below runs there, so a script never races the editor's Copy and Paste over a slot.

int RCompile::DoWriteToClipboard(const unsigned char* data, Rint64 size, int charSet, int byteOrder)
{
    int result = -1;
    RMainThreadCall::Run(nullptr, [&] {
        RClipboard* clipboard = R_GetScriptClipboard();
        if (!clipboard)
            return;
        RFile* file = clipboard->GetCurrentClipboardFile();
        if (!file)
            return;
        file->ClearFile();
        if (size > 0 && file->InsertBytes(0, size, data, 0, 0) != size)
            return;
        // Slots 0 and 10 offer the bytes to other programs, rendered when one asks.
        clipboard->PromiseClipboardData(-1, nullptr, charSet, byteOrder, 0, 0.0, -1);
        result = 0;
    });
    return result;
}

Rint64 RCompile::DoReadFromClipboard(unsigned char* destination, Rint64 capacity, Rint64 maximum)
{
    Rint64 copied = -1;
    RMainThreadCall::Run(nullptr, [&] {
        RClipboard* clipboard = R_GetScriptClipboard();
        if (!clipboard)
            return;
        unsigned char* data = nullptr;
        RFile* file = nullptr;
        Rint64 size = 0;
        int charSet = 0;
        int byteOrder = 0;
        double column = 0;
        QString format;
        clipboard->ReadClipboardData(&data, &file, &size, &charSet, &byteOrder, &column, format);
        Rint64 count = maximum > 0 && maximum < size ? maximum : size;
        // Never past the destination, whatever the maximum said.
        count = std::max<Rint64>(std::min(count, capacity), 0);
        if (data) {
            std::memcpy(destination, data, size_t(count));
            std::free(data);
        } else if (file && count > 0) {
            count = std::max<Rint64>(file->ReadBytes(0, count, destination, 1), 0);
        } else {
            count = 0;
        }
        copied = count;
    });
    return copied;
}

RVariant RCompile::CopyToClipboard(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    if (connect && targetDocument) {
        emit connect->onEditorCopy(targetDocument, -1);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::CutToClipboard(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    if (connect && targetDocument) {
        emit connect->onEditorCut(targetDocument, 0);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}

RVariant RCompile::PasteFromClipboard(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    if (connect && targetDocument) {
        emit connect->onEditorPaste(targetDocument, -1, 0);
        connect->WaitForSlot();
    }
    CheckProgress();
    return RVariant(kInt, 0);
}

RVariant RCompile::CopyBytesToClipboard(_node* node, RList* args)
{
    AddDefault(args, 2, kInt, kAnsiCharSet);
    AddDefault(args, 3, kInt, 0);
    CheckArguments(node, args, nullptr, 4, RVariant::kString, kInt, kInt, kInt, -1, 0);
    const RVariant* buffer = Arg(args, 0);
    // A size past the buffer takes the buffer.
    const int size = std::clamp(Arg(args, 1)->data.i, 0, std::max(buffer->length, 0));
    DoWriteToClipboard(static_cast<const unsigned char*>(buffer->data.p), size, Arg(args, 2)->data.i,
                       Arg(args, 3)->data.i);
    return RVariant(kInt, 0);
}

RVariant RCompile::CopyStringToClipboard(_node* node, RList* args)
{
    AddDefault(args, 1, kInt, kAnsiCharSet);
    CheckArguments(node, args, nullptr, 2, RVariant::kString, kInt, -1, -1, -1, 0);
    const RVariant* text = Arg(args, 0);
    DoWriteToClipboard(reinterpret_cast<const unsigned char*>(TextData(*text)), TextLength(*text), Arg(args, 1)->data.i,
                       0);
    return RVariant(kInt, 0);
}

RVariant RCompile::ClearClipboard(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    DoWriteToClipboard(nullptr, 0, kAnsiCharSet, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::GetClipboardBytes(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, kArgVariable | RVariant::kUString, kInt, -1, -1, -1, 0);
    RVariable* variable = Arg(args, 0)->data.var;
    RVariant* array = variable->value;
    const int maximum = Arg(args, 1)->data.i;
    if (array->length < maximum)
        RuntimeError(node, "Error on read clipboard.");
    const Rint64 count =
        DoReadFromClipboard(static_cast<unsigned char*>(array->data.p), std::max(array->length, 0), maximum);
    array->ForgetTextEnd();
    UpdateVariable(node, variable, 0);
    return RVariant(kInt, int(std::max<Rint64>(count, 0)));
}

RVariant RCompile::GetClipboardString(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    std::vector<unsigned char> text;
    RMainThreadCall::Run(nullptr, [&] {
        RClipboard* clipboard = R_GetScriptClipboard();
        if (!clipboard)
            return;
        unsigned char* data = nullptr;
        RFile* file = nullptr;
        Rint64 size = 0;
        int charSet = 0;
        int byteOrder = 0;
        double column = 0;
        QString format;
        clipboard->ReadClipboardData(&data, &file, &size, &charSet, &byteOrder, &column, format);
        // A script string holds at most 2 GiB.
        size = std::clamp<Rint64>(size, 0, 0x7FFFFFFE);
        text.resize(size_t(size));
        if (data) {
            std::memcpy(text.data(), data, size_t(size));
            std::free(data);
        } else if (file && size > 0) {
            text.resize(size_t(std::max<Rint64>(file->ReadBytes(0, size, text.data(), 1), 0)));
        } else {
            text.clear();
        }
    });
    return MakeString(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()));
}

RVariant RCompile::GetClipboardIndex(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    int index = 0;
    RMainThreadCall::Run(nullptr, [&] {
        if (RClipboard* clipboard = R_GetScriptClipboard())
            index = clipboard->GetCurrentSlot();
    });
    return RVariant(kInt, index);
}

RVariant RCompile::SetClipboardIndex(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int index = Arg(args, 0)->data.i;
    // The selection (10) is the platform's; a script chooses among the system clipboard and the nine of its own.
    if (index < 0 || index > 9)
        return RVariant(kInt, -1);
    if (connect) {
        emit connect->onSetClipboardIndex(index);
        connect->WaitForSlot();
    }
    return RVariant(kInt, 0);
}
