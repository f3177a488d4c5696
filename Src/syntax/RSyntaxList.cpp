#include "RSyntaxList.h"

#include "RConfig.h"
#include "RInterface.h"
#include "RList.h"
#include "RUtilMask.h"
#include "RUtilPath.h"

#include <algorithm>

namespace {

// A record holds at least its name's length, the visible flag and the id.
constexpr int kMinSyntaxRecordBytes = 12;

} // namespace

RSyntax* RSyntaxList::Get(int index) const
{
    return index >= 0 && index < GetCount() ? fSyntaxes[size_t(index)].get() : nullptr;
}

int RSyntaxList::IndexOf(const RSyntax* syntax) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (fSyntaxes[size_t(i)].get() == syntax)
            return i;
    return -1;
}

void RSyntaxList::Insert(int index, RSyntax* syntax)
{
    if (index < 0 || index > GetCount())
        index = GetCount();
    fSyntaxes.insert(fSyntaxes.begin() + index, std::unique_ptr<RSyntax>(syntax));
}

void RSyntaxList::Delete(int index)
{
    if (index >= 0 && index < GetCount())
        fSyntaxes.erase(fSyntaxes.begin() + index);
}

void RSyntaxList::Clear()
{
    fSyntaxes.clear();
}

RSyntax* RSyntaxList::FindSyntax(int id) const
{
    for (const auto& syntax : fSyntaxes)
        if (syntax->fID == id)
            return syntax.get();
    return nullptr;
}

RSyntax* RSyntaxList::FindSyntax(const QString& name) const
{
    for (const auto& syntax : fSyntaxes)
        if (syntax->fName == name)
            return syntax.get();
    for (const auto& syntax : fSyntaxes)
        if (R_RemoveAmpersand(syntax->fName) == name)
            return syntax.get();
    return nullptr;
}

RSyntax* RSyntaxList::FindSyntaxForEntry(const QString& text) const
{
    if (text.isEmpty())
        return nullptr;
    for (const auto& syntax : fSyntaxes)
        if (syntax->fName == text)
            return syntax.get();
    const QString plain = R_RemoveAmpersand(text);
    for (const auto& syntax : fSyntaxes)
        if (R_RemoveAmpersand(syntax->fName) == plain)
            return syntax.get();
    return nullptr;
}

int RSyntaxList::FindSyntaxIndex(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (fSyntaxes[size_t(i)]->fID == id)
            return i;
    return -1;
}

void RSyntaxList::ClearSyntaxes(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        delete static_cast<RSyntax*>(list.Get(i));
    list.Clear();
}

void RSyntaxList::CopySyntaxes(RList& target, const RSyntaxList& source)
{
    ClearSyntaxes(target);
    for (const auto& syntax : source.fSyntaxes)
        target.Add(syntax->Copy());
}

void RSyntaxList::CopySyntaxes(RSyntaxList& target, const RList& source)
{
    target.Clear();
    for (int i = 0; i < source.GetCount(); ++i)
        target.Insert(-1, static_cast<const RSyntax*>(source.Get(i))->Copy());
}

int RSyntaxList::FindSyntaxInjectionID(const QString& name) const
{
    if (name.isEmpty())
        return 0;
    for (const auto& syntax : fSyntaxes)
        if (syntax->fInjectionName == name)
            return syntax->fID;
    return 0;
}

int RSyntaxList::FindSyntaxNamedInText(const QString& word) const
{
    const QString name = word.trimmed().toLower();
    if (name.isEmpty())
        return 0;
    if (const int id = FindSyntaxInjectionID(name))
        return id;
    const QString file = QStringLiteral("a.") + name;
    for (const auto& syntax : fSyntaxes)
        if (!syntax->fInjectionName.isEmpty() && R_MatchMaskMultiple(syntax->fFileMask, file, true, 0))
            return syntax->fID;
    return 0;
}

RSyntax* RSyntaxList::AddSyntax(const QString& name, int id, const QString& masks, int recentRank,
                                const QString& language, const char* injectionName, const char* editAs,
                                int beautifyMode)
{
    auto* syntax = new RSyntax;
    syntax->fName = name;
    syntax->SetID(id);
    syntax->fFileMask = masks;
    syntax->fDLLFile = QStringLiteral("($SYNTAX_DLL_DIR)/libtree-sitter-") + language + QStringLiteral(".so");
    syntax->fSyntaxFile = QStringLiteral("($SYNTAX_DIR)/") + language + QStringLiteral(".syntaxzyq");
    syntax->fRecentRank = recentRank;
    if (injectionName)
        syntax->fInjectionName = QString::fromUtf8(injectionName);
    if (editAs)
        syntax->fEditAs = QString::fromUtf8(editAs);
    syntax->fBeautifyMode = beautifyMode;
    Insert(-1, syntax);
    return syntax;
}

void RSyntaxList::CreateDefaultSyntaxes()
{
    Clear();
    for (const BuiltIn& row : BuiltIns()) {
        const QString language = QString::fromUtf8(row.language);
        const char* injection = row.injectionName == kNoInjection ? nullptr
                                : row.injectionName               ? row.injectionName
                                                                  : row.language;
        AddSyntax(QString::fromUtf8(row.name), row.id, QString::fromUtf8(row.masks), row.recentRank, language,
                  injection, row.editAs, row.beautifyMode);
    }
}

void RSyntaxList::AddBeautifyModes(RConfig& config)
{
    static constexpr struct
    {
        int id;
        int mode;
    } kModes[] = {{2, 0}, {1, 0}, {11, 1}, {3, 2}, {20, 3}, {21, 4}, {22, 5}, {23, 5}, {32, 6}, {46, 4}, {5, 7}};
    for (const auto& entry : kModes)
        if (RSyntax* syntax = FindSyntax(entry.id))
            syntax->fBeautifyMode = entry.mode;
    if (RInterface* tagged = config.FindInterface(QStringLiteral("Ta&gged")))
        tagged->fBeautifyMode = 7;
}

namespace {

// Where a definition of that name goes: after every name that compares equal or lower without "&" and case.
template <class NameAt> int OrderedIndex(const RSyntax* syntax, int count, NameAt nameAt)
{
    const QString name = R_RemoveAmpersand(syntax->fName);
    int index = 0;
    while (index < count && QString::compare(name, R_RemoveAmpersand(nameAt(index)), Qt::CaseInsensitive) >= 0)
        ++index;
    return index;
}

} // namespace

int RSyntaxList::AddSyntaxInOrder(RSyntax* syntax)
{
    const int index =
        OrderedIndex(syntax, GetCount(), [this](int i) -> const QString& { return fSyntaxes[size_t(i)]->fName; });
    Insert(index, syntax);
    return index;
}

int RSyntaxList::AddSyntaxInOrder(RList& list, RSyntax* syntax)
{
    const int index = OrderedIndex(syntax, list.GetCount(), [&list](int i) -> const QString& {
        return static_cast<const RSyntax*>(list.Get(i))->fName;
    });
    list.Insert(index, syntax);
    return index;
}

int RSyntaxList::CountNumSyntaxes(int keepOnTop, int rank) const
{
    int count = 0;
    for (const auto& syntax : fSyntaxes) {
        if (!syntax->fVisible)
            continue;
        if (keepOnTop ? syntax->fKeepOnTop != 0 : syntax->fRecentRank == rank)
            ++count;
    }
    return count;
}

void RSyntaxList::MoveSyntaxToRecentTop(RSyntax* syntax)
{
    if (!syntax)
        return;
    const int rank = syntax->fRecentRank;
    for (const auto& other : fSyntaxes) {
        if (other.get() == syntax || other->fRecentRank <= 0)
            continue;
        if (other->fRecentRank < rank || rank == 0)
            ++other->fRecentRank;
    }
    syntax->fRecentRank = 1;
}

QStringList RSyntaxList::GetRecentSyntaxList(int removeAmpersands, int count) const
{
    int found = CountNumSyntaxes(1, 0);
    int limit = count;
    int bound = 1;
    if (found >= count) {
        limit = found;
    } else {
        // Ranks one after another until a rank no visible definition holds or the count is reached.
        for (int rank = 1; found < count; ++rank) {
            const int atRank = CountNumSyntaxes(0, rank);
            found += atRank;
            bound = rank + 1;
            if (atRank == 0)
                break;
        }
    }
    QStringList names;
    for (const auto& syntax : fSyntaxes) {
        if (names.size() >= limit)
            break;
        if (!syntax->fVisible)
            continue;
        if (syntax->fKeepOnTop || (syntax->fRecentRank > 0 && syntax->fRecentRank < bound))
            names << (removeAmpersands ? R_RemoveAmpersand(syntax->fName) : syntax->fName);
    }
    return names;
}

void RSyntaxList::Register(RConfig& config)
{
    RConfigListHandler handler;
    handler.clear = [this] { Clear(); };
    handler.count = [this] { return GetCount(); };
    handler.read = [this](FILE* file, int version) {
        auto syntax = std::make_unique<RSyntax>();
        if (syntax->Read(file, version) < 0)
            return -1;
        Insert(-1, syntax.release());
        return 0;
    };
    handler.write = [this](FILE* file, int index, int version) { return Get(index)->WriteVersion(file, version); };
    handler.minRecordBytes = kMinSyntaxRecordBytes;
    config.RegisterList(RConfigList::Syntaxes, handler);
    config.RegisterHook(RConfigHook::CreateDefaultSyntaxes, [this](int) { CreateDefaultSyntaxes(); });
    config.RegisterHook(RConfigHook::AddBeautifyModes, [this, &config](int) { AddBeautifyModes(config); });
}

RSyntaxList& R_SyntaxList()
{
    static RSyntaxList list;
    return list;
}

void R_InstallSyntaxes()
{
    if (gConfig)
        R_SyntaxList().Register(*gConfig);
}
