#pragma once

#include "RList.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

// Script and template list files (".zsl", ".ztl"): the tag, the version, the records as the configuration writes
// them, a table of the embedded source files (offset and length of each, 0 and 0 for none), the sources each
// followed by one 0x0A byte, and the end tag. Offsets and lengths are 32-bit, so a list file stays below 2^31
// bytes.
//
// The reader trusts nothing in the file: a count, a record or a table that the bytes left cannot hold makes the
// file not valid, and a table entry outside the file's data counts as no embedded file; nothing is read outside
// the file and nothing is allocated beyond what the file holds. Main thread only.
class RListFile
{
public:
    enum Kind : int
    {
        kScriptList = 17,
        kTemplateList = 18,
    };
    static constexpr int kVersion = 17013;
    static constexpr qint64 kMaxFileSize = qint64(1) << 31;

    RListFile() = default;
    ~RListFile();
    RListFile(const RListFile&) = delete;
    RListFile& operator=(const RListFile&) = delete;

    // "%ZSL" or "%ZTL"; null for another kind.
    static const char* TagOf(int kind);

    // Writes the list (RScript* for kind 17, RTemplate* for 18) to name through a temporary file in the same
    // folder that replaces name only once complete. 0 when written (failures then names the sources that could
    // not be read, one per line), else -1 with error set. limit is the size the file must stay below.
    static int Write(int kind, const RList& list, const QString& name, QString* failures, QString* error,
                     qint64 limit = kMaxFileSize);
    // Appends the source at the list file's position and fills table entry index; dataOffset moves behind the
    // 0x0A byte. -1 when the source cannot be read (nothing written), -2 when the list file would reach 2^31
    // bytes (limit) or a write failed.
    static int CopyListFile(FILE* file, int index, qint64 tableOffset, qint64& dataOffset, const QString& source,
                            qint64 limit = kMaxFileSize);

    // Reads name as a list of the kind; 0, else -1 with GetError the message to show.
    int Read(int kind, const QString& name);
    void Clear();
    const QString& GetError() const { return fError; }
    int GetKind() const { return fKind; }
    const QString& GetFilename() const { return fFilename; }
    // RScript* or RTemplate*, owned.
    const RList& GetRecords() const { return fRecords; }
    int GetCount() const { return fRecords.GetCount(); }
    // The record's display name and source file name as stored ("&" kept).
    QString GetRecordName(int index) const;
    QString GetRecordFilename(int index) const;
    // The record's file name with its path variables expanded here; empty when they cannot be.
    QString GetRecordFullFilename(int index) const;
    // Whether entry index names bytes inside the file.
    bool IncludesFile(int index) const;
    qint64 GetTableOffset() const { return fTableOffset; }
    // The folders an import may write a record's own target into: the template, script, template repository
    // and script repository folders, expanded.
    static QStringList GetImportFolders();
    // The target with symbolic links resolved when it lies inside one of the folders (also resolved), else empty.
    // The target's folder must exist; the target itself need not.
    static QString ConfineTarget(const QString& target, const QStringList& folders);
    // Whether a base name may be joined to a chosen folder: not empty, no "/", not "." or "..".
    static bool IsPlainFileName(const QString& name);
    // Copies embedded file index from the list file (opened again by name) into target; 0, else -1 with error.
    int ExtractFile(int index, FILE* target, QString* error) const;

private:
    struct Entry
    {
        qint64 offset = 0;
        qint64 length = 0;
    };
    int Fail(FILE* file, const QString& message);

    RList fRecords;
    std::vector<Entry> fEntries;
    QString fError;
    QString fFilename;
    qint64 fTableOffset = 0;
    qint64 fFileSize = 0;
    int fKind = 0;
};
