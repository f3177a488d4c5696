#include "FormRepositoryOptions.h"

#include "FormRepository.h"
#include "RSettingsStream.h"

namespace {

constexpr int kNoBlockUpTo = 61;
constexpr int kAllValuesFrom = 74;
constexpr int kShortBlock = 16;

} // namespace

TFormRepositoryOptions::TFormRepositoryOptions() = default;

int* TFormRepositoryOptions::Values(int index)
{
    int* const values[kCount] = {&fWidth,
                                 &fHeight,
                                 &fTemplateShow,
                                 &fTemplateSort,
                                 &fScriptShow,
                                 &fScriptSort,
                                 &fTemplateSplitter[0],
                                 &fTemplateSplitter[1],
                                 &fTemplateVersionsSplitter[0],
                                 &fTemplateVersionsSplitter[1],
                                 &fReserved1,
                                 &fScriptSplitter[0],
                                 &fScriptSplitter[1],
                                 &fScriptVersionsSplitter[0],
                                 &fScriptVersionsSplitter[1],
                                 &fReserved2,
                                 &fHistoryWidths[0],
                                 &fHistoryWidths[1],
                                 &fHistoryWidths[2],
                                 &fHistoryWidths[3],
                                 &fHistoryWidths[4],
                                 &fHistoryWidths[5],
                                 &fHistoryWidths[6],
                                 &fHistoryWidths[7],
                                 &fTemplateVersionWidths[0],
                                 &fTemplateVersionWidths[1],
                                 &fTemplateVersionWidths[2],
                                 &fTemplateVersionWidths[3],
                                 &fTemplateVersionWidths[4],
                                 &fTemplateVersionWidths[5],
                                 &fTemplateVersionWidths[6],
                                 &fTemplateVersionWidths[7],
                                 &fScriptVersionWidths[0],
                                 &fScriptVersionWidths[1],
                                 &fScriptVersionWidths[2],
                                 &fScriptVersionWidths[3],
                                 &fScriptVersionWidths[4],
                                 &fScriptVersionWidths[5],
                                 &fScriptVersionWidths[6],
                                 &fScriptVersionWidths[7]};
    return values[index];
}

int TFormRepositoryOptions::ReadOptions(FILE* file, int version)
{
    if (version <= kNoBlockUpTo)
        return 0;
    const int count = version >= kAllValuesFrom ? kCount : kShortBlock;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!R_ReadInt(&value, file))
            return -1;
        *Values(i) = value;
    }
    return 0;
}

int TFormRepositoryOptions::WriteOptions(FILE* file, int)
{
    if (FormRepository)
        FormRepository->StoreOptions();
    for (int i = 0; i < kCount; ++i)
        if (!R_WriteInt(*Values(i), file))
            return -1;
    return 0;
}
