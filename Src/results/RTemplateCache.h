#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class RCompile;
class TFormEdit;

// Template runs that colour text in real time and let several documents share one instance. The cache owns the
// runs; documents showing one only borrow it. Main thread only.
class RTemplateCache
{
public:
    RTemplateCache() = default;
    ~RTemplateCache();
    RTemplateCache(const RTemplateCache&) = delete;
    RTemplateCache& operator=(const RTemplateCache&) = delete;

    int GetNumTemplates() const { return int(fTemplates.size()); }
    RCompile* GetTemplate(int index) const;
    // The run of that source file (names compared case-sensitively), or null.
    RCompile* FindTemplate(const QString& fileName) const;
    int FindTemplateIndex(const QString& fileName) const;
    // Takes ownership; the new entry's index.
    int AddTemplate(RCompile* compile);
    // Deletes the run; 0, or -1 for an index out of range.
    int RemoveTemplate(int index);
    // Keeps a finished run that has a real-time function and allows sharing: a newer run of a cached file takes the
    // old one's place, and the documents listed that show the old run switch to it first. Other runs are left to
    // their caller. 1 when the cache took compile.
    int UpdateCache(RCompile* compile, const QList<TFormEdit*>& documents);

private:
    std::vector<RCompile*> fTemplates;
};
