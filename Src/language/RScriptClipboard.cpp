#include "RScriptClipboard.h"

#include <atomic>

namespace {

std::atomic<RClipboard*> gScriptClipboard{nullptr};

} // namespace

void R_SetScriptClipboard(RClipboard* clipboard)
{
    gScriptClipboard.store(clipboard);
}

RClipboard* R_GetScriptClipboard()
{
    return gScriptClipboard.load();
}
