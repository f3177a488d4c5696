#pragma once

#include <QString>
#include <cstdio>
#include <vector>

// Per file name (kept only as the MD5 digest of its UTF-8 bytes), the display profile and view choices last used,
// newest first, so that reopening a file restores them. Main thread only.
class RInterfaceHistory
{
public:
    explicit RInterfaceHistory(int maxSize) : fMaxSize(maxSize) {}

    void Clear() { fEntries.clear(); }
    // -1 does nothing.
    void Delete(int index);
    // Drops entries from the end until the list fits.
    void SetMaxSize(int maxSize);
    int GetMaxSize() const { return fMaxSize; }
    int GetCount() const { return int(fEntries.size()); }

    static void GenerateHash(const QString& fileName, unsigned char* hash);
    // The index of the file's entry or -1; each output given receives the entry's value.
    int Find(const QString& fileName, int* profileID = nullptr, int* bigEndian = nullptr, int* wordWrap = nullptr,
             int* columnMode = nullptr, int* otherProfileID = nullptr, int* charSet = nullptr,
             int* bytesPerLine = nullptr, int* syntax = nullptr) const;
    // Puts the file's entry at the front, replacing an older one, and drops the oldest beyond the limit.
    void Add(const QString& fileName, int profileID, int endian, int wordWrap, int columnMode, int otherProfileID,
             int charSet, int bytesPerLine, int syntax);

    // The block of the configuration file as the version has it (Write: older layouts only for test fixtures).
    // Read gives -1 when the stream ends early or claims more entries than bytes are left (the history is then
    // empty), Write -1 when the stream failed; else 0.
    int Read(FILE* file, int version);
    int Write(FILE* file, int version) const;

private:
    struct Entry
    {
        unsigned char hash[16] = {};
        int profileID = -1;
        int otherProfileID = -1;
        int charSet = -1;
        int bytesPerLine = -1;
        int syntax = -1;
        unsigned char flags = 0; // bit 0 big-endian, bit 1 word wrap, bit 2 column mode
    };

    std::vector<Entry> fEntries;
    int fMaxSize;
};
