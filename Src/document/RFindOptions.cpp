#include "RFindOptions.h"

#include "RSettingsStream.h"

namespace {

// A positive decimal integer, as the options pop-up accepts for the wildcard length.
bool IsPositiveNumber(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value >= 1;
}

} // namespace

RFindOptions::RFindOptions(int limitOn) : fLimitOccurrences(limitOn) {}

int RFindOptions::WriteOptions(FILE* file, int) const
{
    int ok = 1;
    auto put = [&](int value) { ok &= R_WriteInt(value, file); };
    put(fPadWithZeros);
    put(fMatchCase);
    put(fWholeWord);
    put(fFindAllOccurrences);
    put(fShowAllReplacements);
    put(fReserved);
    put(fDirection);
    ok &= R_WriteString(fTolerance, file);
    put(fMethod);
    ok &= R_WriteString(fMaxWildcardLength, file);
    put(fMultipleRanges);
    put(fCustomColor);
    put(fColor.fore);
    put(fColor.back);
    put(fAllOpenFiles);
    put(fCurrentProject);
    put(fSubdirectories);
    put(fSymbolicLinks);
    put(fTypeSpecifiers);
    put(fListAllFiles);
    put(fWrap);
    put(fHideAfterSearch);
    put(fLimitOccurrences);
    ok &= R_WriteInt64(fMaxOccurrences, file);
    put(fIncremental);
    put(fQuickFindNext);
    return ok ? 0 : -1;
}

int RFindOptions::ReadOptions(FILE* file, int version)
{
    const int oldMethod = fMethod;
    const QString oldWildcardLength = fMaxWildcardLength;
    const Rint64 oldMaxOccurrences = fMaxOccurrences;

    // Each item is read only while every one before it was complete.
    int ok = 1;
    auto get = [&](int* value) { ok = ok && R_ReadInt(value, file); };
    auto text = [&](QString* value) {
        QString read;
        ok = ok && R_ReadString(&read, file);
        if (ok)
            *value = read;
    };

    get(&fPadWithZeros);
    get(&fMatchCase);
    get(&fWholeWord);
    get(&fFindAllOccurrences);
    get(&fShowAllReplacements);
    get(&fReserved);
    get(&fDirection);
    text(&fTolerance);
    get(&fMethod);
    text(&fMaxWildcardLength);
    get(&fMultipleRanges);
    get(&fCustomColor);
    get(&fColor.fore);
    get(&fColor.back);
    get(&fAllOpenFiles);
    bool more = true;
    if (version > 13013) {
        get(&fCurrentProject);
        get(&fSubdirectories);
        get(&fSymbolicLinks);
    } else {
        get(&fSubdirectories);
        if (version > 10999)
            get(&fSymbolicLinks);
        else if (version <= 24)
            more = false;
    }
    if (more) {
        get(&fTypeSpecifiers);
        get(&fListAllFiles);
        if (version >= 37) {
            get(&fWrap);
            if (version >= 56) {
                get(&fHideAfterSearch);
                get(&fLimitOccurrences);
                ok = ok && R_ReadInt64(&fMaxOccurrences, file);
                if (version > 16016) {
                    get(&fIncremental);
                    get(&fQuickFindNext);
                }
            }
        }
    }

    if (fMethod < kMethodNormal || fMethod > kMethodRegex)
        fMethod = oldMethod;
    if (!IsPositiveNumber(fMaxWildcardLength))
        fMaxWildcardLength = oldWildcardLength;
    if (fMaxOccurrences < 1)
        fMaxOccurrences = oldMaxOccurrences;
    return ok ? 0 : -1;
}

int RFindOptions::Compare(const RFindOptions& o) const
{
    return fPadWithZeros == o.fPadWithZeros && fShowAllReplacements == o.fShowAllReplacements &&
                   fMatchCase == o.fMatchCase && fWholeWord == o.fWholeWord &&
                   fFindAllOccurrences == o.fFindAllOccurrences && fReserved == o.fReserved &&
                   fDirection == o.fDirection && fTolerance == o.fTolerance && fMethod == o.fMethod &&
                   fMaxWildcardLength == o.fMaxWildcardLength && fMultipleRanges == o.fMultipleRanges &&
                   fCustomColor == o.fCustomColor && fColor.fore == o.fColor.fore && fColor.back == o.fColor.back &&
                   fAllOpenFiles == o.fAllOpenFiles && fCurrentProject == o.fCurrentProject &&
                   fSubdirectories == o.fSubdirectories && fSymbolicLinks == o.fSymbolicLinks && fWrap == o.fWrap &&
                   fTypeSpecifiers == o.fTypeSpecifiers && fListAllFiles == o.fListAllFiles &&
                   fHideAfterSearch == o.fHideAfterSearch && fLimitOccurrences == o.fLimitOccurrences &&
                   fMaxOccurrences == o.fMaxOccurrences && fIncremental == o.fIncremental &&
                   fQuickFindNext == o.fQuickFindNext
               ? 1
               : 0;
}
