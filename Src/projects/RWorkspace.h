#pragma once

#include "RTypes.h"
#include "RWorkspaceRecord.h"

#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

class QRect;

// A file entry and a tab stack of a workspace are the look's records: the tab stacks fill and read them as they
// are.
using RWorkspaceFile = RWorkspaceFileEntry;
using RWorkspaceStack = RWorkspaceStackEntry;

// A saved window layout: the open documents by tab stack and tab group with each view's state, and every stack's
// arrangement, group sizes and floating window. Stored in two forms: a binary record inside the configuration
// file and an XML workspace file (".zwk"). Files are listed by stack, then group, then tab position; stack 0 is
// the main window's. Main thread only.
class RWorkspace : public RWorkspaceRecord
{
public:
    // The configuration version the binary record is written for.
    static constexpr int kVersion = 17013;

    RWorkspace();
    ~RWorkspace() override;
    RWorkspace(const RWorkspace&) = delete;
    RWorkspace& operator=(const RWorkspace&) = delete;

    // Every file entry and stack goes; nothing is selected.
    void Clear();

    RWorkspaceFile* AddFile(int active, const QString& name, int tabStack, int tabGroup, int readOnly, Rint64 scrollX,
                            Rint64 scrollY, Rint64 cursorPos, Rint64 selStart, Rint64 selSize, double columnStart,
                            double columnSize, Rint64 startAddress, const QString& script, const QString& templateName,
                            const QString& target, const QString& syntax, const QString& highlights);

    // RWorkspaceRecord.
    int GetNumStacks() const override { return int(fStacks.size()); }
    int GetNumFiles() const override { return int(fFiles.size()); }
    RWorkspaceStackEntry GetStack(int index) const override { return *fStacks.at(size_t(index)); }
    // x and y are the rectangle's left and top; width and height come from its inclusive corners.
    void AddTabStack(bool horizontal, const QRect& rect, bool visible) override;
    void AddTabGroup(int stack, int size) override;
    void AddFile(const RWorkspaceFileEntry& entry) override;
    void SetSelectedFile(int index) override { fSelected = index; }

    int GetSelectedFile() const { return fSelected; }
    // Indexes must be in range.
    RWorkspaceFile* GetFile(int index) const { return fFiles.at(size_t(index)).get(); }
    RWorkspaceStack* GetStackRecord(int index) const { return fStacks.at(size_t(index)).get(); }
    QString GetFileName(int index) const { return GetFile(index)->fileName; }
    int GetFileTabStack(int index) const { return GetFile(index)->stack; }
    int GetFileTabGroup(int index) const { return GetFile(index)->group; }
    int GetFileReadOnly(int index) const { return GetFile(index)->readOnly; }
    Rint64 GetFileScrollX(int index) const { return GetFile(index)->scrollX; }
    Rint64 GetFileScrollY(int index) const { return GetFile(index)->scrollY; }
    Rint64 GetFileCursorPos(int index) const { return GetFile(index)->cursor; }
    int GetNumTabGroups(int stack) const { return int(GetStackRecord(stack)->groupSizes.size()); }
    int GetTabGroupSize(int stack, int group) const { return GetStackRecord(stack)->groupSizes.at(group); }

    // The workspace file that WriteXML and ReadXML use.
    void SetWorkspaceFilename(const QString& name) { fFilename = name; }
    QString GetWorkspaceFilename() const { return fFilename; }

    // The binary record at the stream's position: 0, or -1 when the stream could not take it.
    int Write(FILE* file) const;
    // Clears the record and reads one written by the configuration version given. 0, or -1 when the stream ended
    // inside the record (what was read stays). Counts are never trusted beyond the bytes that follow them.
    int Read(FILE* file, int version);

    // Writes the workspace file beside itself and moves it into place, so a failed write leaves the old file. 0,
    // or -1 when writing failed.
    int WriteXML() const;
    // Clears the record and reads the workspace file: 0; 203 when the root's end tag was missing (what was read
    // stays); -1, after a warning box (showDialogs) or a status-bar warning, when the file could not be opened or
    // holds no workspace.
    int ReadXML(int showDialogs);

private:
    void AddStack(bool horizontal, int x, int y, int width, int height, bool visible);

    int fSelected = -1;
    std::vector<std::unique_ptr<RWorkspaceFile>> fFiles;
    std::vector<std::unique_ptr<RWorkspaceStack>> fStacks;
    QString fFilename;
};
