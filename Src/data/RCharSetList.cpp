#include "RCharSetList.h"

#include "RCharCodec.h"
#include "RCharSet.h"
#include "RCharSetDefaults.h"
#include "RSettings.h"
#include "RUtilPath.h"

namespace {

RCharSetList gCharSetListObject;

RCharCodec* LocateCodec(int id)
{
    return RCharSet::LocateCharSet(id, 0);
}

} // namespace

RCharSetList* gCharSetList = &gCharSetListObject;

RCharSetList::~RCharSetList()
{
    FreeSets();
}

void RCharSetList::FreeSets()
{
    for (int i = 0; i < fSets.GetCount(); ++i)
        delete static_cast<RCharSet*>(fSets.Get(i));
    fSets.Clear();
}

RCharSet* RCharSetList::Get(int index) const
{
    return static_cast<RCharSet*>(fSets.Get(index));
}

void RCharSetList::Replace(RList& sets)
{
    FreeSets();
    for (int i = 0; i < sets.GetCount(); ++i)
        fSets.Add(sets.Get(i));
    sets.Clear();
    RCharSet::RefreshList();
}

void RCharSetList::SetDefaults()
{
    RList sets;
    R_CreateDefaultCharSets(&sets);
    Replace(sets);
}

RCharSet* RCharSetList::FindCharSetByID(int id) const
{
    for (int i = 0; i < fSets.GetCount(); ++i) {
        RCharSet* set = Get(i);
        if (set->fID == id)
            return set;
    }
    return nullptr;
}

RCharSet* RCharSetList::FindCharSetFromText(const QString& text, int* byteOrder) const
{
    QString name = text;
    int order = -1;
    for (int bigEndian = 0; bigEndian <= 1; ++bigEndian) {
        const QString suffix = RCharSet::GetEndianText(bigEndian);
        if (name.endsWith(suffix)) {
            name.chop(suffix.size());
            order = bigEndian;
            break;
        }
    }
    if (byteOrder)
        *byteOrder = order;
    for (int i = 0; i < fSets.GetCount(); ++i) {
        RCharSet* set = Get(i);
        if (R_RemoveAmpersand(set->fName) == name)
            return set;
    }
    return nullptr;
}

void RCharSetList::MoveCharSetToRecentTop(RCharSet* set)
{
    const int old = set->fRecent;
    for (int i = 0; i < fSets.GetCount(); ++i) {
        RCharSet* other = Get(i);
        if (other != set && other->fRecent > 0 && (old == 0 || other->fRecent < old))
            ++other->fRecent;
    }
    set->fRecent = 1;
}

int RCharSetList::TakeNextCustomID()
{
    return gSettings->nextCustomCharSetID++;
}

void R_InitializeCharSets()
{
    if (gCharSetList->GetCount() == 0)
        gCharSetList->SetDefaults();
    R_SetCharCodecLocator(LocateCodec);
}
