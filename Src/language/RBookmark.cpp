#include "RBookmark.h"

#include "RCompile.h"
#include "RQuickList.h"
#include "RSettingsStream.h"
#include "RVariable.h"

namespace {

// Colour of bookmarks in files from before the record carried one.
const RTextColor kOldDefaultColor{-1, 0xFFFFC4};

void Recolor(RQuickList* list, const RTextColor& from, const RTextColor& to)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); i++) {
        auto* variable = static_cast<RVariable*>(list->Get(i));
        if (variable->color == from)
            variable->color = to;
        Recolor(variable->children, from, to);
    }
}

} // namespace

RBookmark::RBookmark() = default;

RBookmark::~RBookmark() = default;

int RBookmark::Read(FILE* f, int version)
{
    if (!R_ReadString(&name, f) || !R_ReadInt64(&dataPosition, f))
        return -1;
    if (version < 5) {
        color = kOldDefaultColor;
        return 0;
    }
    return R_ReadInt(&color.fore, f) && R_ReadInt(&color.back, f) ? 0 : -1;
}

int RBookmark::Write(FILE* f, int version) const
{
    (void)version;
    R_WriteString(name, f);
    R_WriteInt64(dataPosition, f);
    R_WriteInt(color.fore, f);
    R_WriteInt(color.back, f);
    return 0;
}

void RBookmark::SetCompile(std::unique_ptr<RCompile> state)
{
    compile = std::move(state);
}

int RBookmark::LoadCompile(FILE* f, int version)
{
    if (dataPosition < 0 || std::fseek(f, long(dataPosition), SEEK_SET) != 0)
        return -1;
    auto state = std::make_unique<RCompile>();
    const int result = state->Read(f, version);
    if (result < 0)
        return result;
    // Bookmarks are found by position, never by name: the list keeps no name index, whose adds would walk every
    // alike name of a bucket.
    if (RQuickList* named = state->variables.get()) {
        auto plain = std::make_unique<RQuickList>();
        for (int i = 0; i < named->GetCount(); ++i)
            plain->Add(named->Get(i));
        state->variables = std::move(plain);
    }
    compile = std::move(state);
    dataPosition = -1;
    return 0;
}

int RBookmark::SetDefaultColor(const RTextColor& pair)
{
    if (pair == color)
        return 0;
    if (compile)
        Recolor(compile->variables.get(), color, pair);
    color = pair;
    return 1;
}
