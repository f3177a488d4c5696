#pragma once

#include "RFind.h"
#include "RFindPass.h"

// The find built-ins' pass over the engine: one RFind per run, its options built fresh by each search with the
// result limit off. Runs on the thread of the run.
class RFindBuiltinPass : public RFindPass
{
public:
    void StartFind(RFile* file, const Options& options, const Data& find, int byteOrder, int charSet, Rint64 start,
                   Rint64 size) override;
    void StartReplace(RFile* file, const Options& options, const Data& find, const Data& replace, int byteOrder,
                      int charSet, Rint64 start, Rint64 size) override;
    int FindAll(std::vector<Hit>* hits) override;
    int FindNext(int down, Rint64& position, Rint64& size) override;
    void EnsureSearchRangeValid() override;
    Rint64 ReplaceAll(Rint64 start) override;
    int FindInFiles(const QString& directory, const QString& masks, std::vector<FileHits>* files) override;
    int FindStrings(RFile* file, Rint64 start, Rint64 size, int type, int flags, const QString& custom, int minLength,
                    int requireZero, int byteOrder, int charSet, std::vector<std::vector<Hit>>* records) override;

private:
    static RFindOptions MakeOptions(const Options& options);

    RFind fFind;
};
