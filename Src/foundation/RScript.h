#pragma once

#include <QString>
#include <cstdio>
#include <memory>

// One entry of the Scripts menu and the options that decide when its script runs. The configuration store keeps
// the entries; the options dialog edits copies.
class RScript
{
public:
    RScript() = default;
    RScript(const RScript&) = delete;
    RScript& operator=(const RScript&) = delete;

    // The record as the version has it: up to version 4 it ends after showEditorOnLoad, up to 63 after
    // runOnShutdown, up to 71 after idBytes. Fields the version lacks keep their values. Write writes exactly what
    // Read reads at that version. Read gives -1 when the stream ends inside the record (what was read is kept),
    // else 0; Write gives 0.
    int Read(FILE* f, int version);
    int Write(FILE* f, int version) const;
    // A new entry with every field copied.
    std::unique_ptr<RScript> Copy() const;
    // The file name with its path variables expanded; empty when one cannot be expanded.
    QString GetFullFilename() const;

    QString name;
    int visible = 1;
    QString fileName; // may begin with a path variable
    int runOnLoad = 1;
    int showEditorOnLoad = 0;
    QString mask; // the file mask of the documents the script applies to
    int runOnStartup = 0;
    int runOnShutdown = 0;
    int repositoryId = 0; // 0 when not installed from the online repository
    QString category;     // the Scripts menu group
    QString idBytes;      // identifying-bytes pattern of the documents the script applies to
    int idBytesRequired = 1;
};
