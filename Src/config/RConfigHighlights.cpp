#include "RConfig.h"
#include "RHighlight.h"
#include "RUtilPath.h"

namespace {

RHighlight* HighlightAt(const RList& list, int i)
{
    return static_cast<RHighlight*>(list.Get(i));
}

// The built-in rules take the theme's hex highlight pair.
RTextColor ThemeHighlightPair()
{
    return RTextColor(R_LookupThemeSlotColor(27), R_LookupThemeSlotColor(28));
}

void AddDefault(RList& list, const char* name, int id, const char* ranges)
{
    auto* rule = new RHighlight;
    rule->fName = QLatin1String(name);
    rule->fID = id;
    rule->AddRecord(QLatin1String(ranges), ThemeHighlightPair());
    list.Add(rule);
}

} // namespace

void RConfig::RegisterHighlightHandlers()
{
    RConfigListHandler rules;
    rules.clear = [this] { ClearHighlights(fHighlights); };
    rules.count = [this] { return fHighlights.GetCount(); };
    rules.read = [this](FILE* f, int version) {
        auto* rule = new RHighlight;
        fHighlights.Add(rule);
        return rule->Read(f, version);
    };
    rules.write = [this](FILE* f, int index, int version) {
        return HighlightAt(fHighlights, index)->Write(f, version);
    };
    // A name, the visible flag, the id and the record count.
    rules.minRecordBytes = 16;
    fLists[size_t(RConfigList::Highlights)] = rules;

    fHooks[size_t(RConfigHook::CreateDefaultHighlights)] = [this](int) { CreateDefaultHighlights(fHighlights); };
    fHooks[size_t(RConfigHook::CreateNew160DefaultHighlights)] = [this](int) {
        CreateNew160DefaultHighlights(fHighlights);
    };
}

RHighlight* RConfig::FindHighlight(const QString& name) const
{
    for (int i = 0; i < fHighlights.GetCount(); ++i) {
        if (HighlightAt(fHighlights, i)->fName == name)
            return HighlightAt(fHighlights, i);
    }
    return nullptr;
}

RHighlight* RConfig::FindHighlight(int id) const
{
    const int index = FindHighlightIndex(id);
    return index < 0 ? nullptr : HighlightAt(fHighlights, index);
}

int RConfig::FindHighlightIndex(int id) const
{
    for (int i = 0; i < fHighlights.GetCount(); ++i) {
        if (HighlightAt(fHighlights, i)->fID == id)
            return i;
    }
    return -1;
}

void RConfig::CopyHighlights(RList& target, const RList& source)
{
    if (&target == &source)
        return;
    ClearHighlights(target);
    target.SetCount(source.GetCount());
    for (int i = 0; i < source.GetCount(); ++i)
        target.Set(i, HighlightAt(source, i)->Copy());
}

void RConfig::ClearHighlights(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        delete HighlightAt(list, i);
    list.Clear();
}

void RConfig::CreateDefaultHighlights(RList& list)
{
    ClearHighlights(list);
    AddDefault(list, "&Linefeed Characters", 1, "'\\r', '\\n'");
    AddDefault(list, "&Alphanumeric Characters", 2, "'a'..'z', 'A'..'Z', '0'..'9'");
    AddDefault(list, "&Control Characters", 3, "0..31,127");
    AddDefault(list, "N&on-ASCII Characters", 4, "128..255");
    CreateNew160DefaultHighlights(list);
}

void RConfig::CreateNew160DefaultHighlights(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        const QString name = R_RemoveAmpersand(HighlightAt(list, i)->fName);
        if (name == QLatin1String("Zeros") || name == QLatin1String("Zero"))
            return;
    }
    AddDefault(list, "&Zeros", 5, "0");
}
