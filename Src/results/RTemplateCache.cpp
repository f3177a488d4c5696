#include "RTemplateCache.h"

#include "FormEdit.h"
#include "RCompile.h"

RTemplateCache::~RTemplateCache()
{
    for (RCompile* compile : fTemplates)
        delete compile;
}

RCompile* RTemplateCache::GetTemplate(int index) const
{
    return index >= 0 && index < GetNumTemplates() ? fTemplates[size_t(index)] : nullptr;
}

RCompile* RTemplateCache::FindTemplate(const QString& fileName) const
{
    return GetTemplate(FindTemplateIndex(fileName));
}

int RTemplateCache::FindTemplateIndex(const QString& fileName) const
{
    for (size_t i = 0; i < fTemplates.size(); ++i) {
        if (fTemplates[i]->fileName.compare(fileName, Qt::CaseSensitive) == 0)
            return int(i);
    }
    return -1;
}

int RTemplateCache::AddTemplate(RCompile* compile)
{
    fTemplates.push_back(compile);
    return GetNumTemplates() - 1;
}

int RTemplateCache::RemoveTemplate(int index)
{
    if (index < 0 || index >= GetNumTemplates())
        return -1;
    delete fTemplates[size_t(index)];
    fTemplates.erase(fTemplates.begin() + index);
    return 0;
}

int RTemplateCache::UpdateCache(RCompile* compile, const QList<TFormEdit*>& documents)
{
    if (!compile || !compile->instanceSharing)
        return 0;
    if (compile->highlightLineFunction < 0 && compile->highlightBytesFunction < 0)
        return 0;
    const int index = FindTemplateIndex(compile->fileName);
    if (index < 0) {
        AddTemplate(compile);
    } else {
        RCompile* old = fTemplates[size_t(index)];
        if (old != compile) {
            for (TFormEdit* document : documents) {
                if (document && document->GetTemplate() == old)
                    document->SwitchTemplate(compile);
            }
            delete old;
            fTemplates[size_t(index)] = compile;
        }
    }
    compile->cached = 1;
    return 1;
}
