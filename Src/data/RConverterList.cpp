#include "RConverterList.h"

#include "RConverter.h"
#include "RSettingsStream.h"

namespace {

RConverterList gConverterListObject;

} // namespace

RConverterList* gConverterList = &gConverterListObject;

RConverterList::~RConverterList()
{
    ClearConverters(fConverters);
}

RConverter* RConverterList::Get(int index) const
{
    return static_cast<RConverter*>(fConverters.Get(index));
}

void RConverterList::CreateDefaultConverters(RList& list)
{
    static const struct
    {
        const char* name;
        int kind;
    } defaults[] = {
        {"&ASCII to EBCDIC", 0},
        {"&EBCDIC to ASCII", 0},
        {"A&SCII to UNICODE", 1},
        {"&UNICODE to ASCII", 2},
    };
    ClearConverters(list);
    for (const auto& d : defaults) {
        auto* converter = new RConverter;
        converter->fName = QString::fromLatin1(d.name);
        converter->fKind = d.kind;
        list.Add(converter);
    }
}

void RConverterList::CopyConverters(RList& target, const RList& source)
{
    if (&target == &source)
        return;
    ClearConverters(target);
    for (int i = 0; i < source.GetCount(); ++i)
        target.Add(static_cast<const RConverter*>(source.Get(i))->Copy());
}

void RConverterList::ClearConverters(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        delete static_cast<RConverter*>(list.Get(i));
    list.Clear();
}

int RConverterList::ReadConverters(RList& list, FILE* file, int version)
{
    ClearConverters(list);
    int count = 0;
    R_ReadInt(&count, file);
    for (int i = 0; i < count && !std::feof(file) && !std::ferror(file); ++i) {
        auto* converter = new RConverter;
        converter->Read(file, version);
        list.Add(converter);
    }
    return 0;
}

int RConverterList::WriteConverters(const RList& list, FILE* file)
{
    R_WriteInt(list.GetCount(), file);
    for (int i = 0; i < list.GetCount(); ++i)
        static_cast<const RConverter*>(list.Get(i))->Write(file);
    return 0;
}

void R_InitializeConverters()
{
    if (gConverterList->GetCount() == 0)
        gConverterList->SetDefaults();
}
