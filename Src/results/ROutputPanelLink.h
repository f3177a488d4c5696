#pragma once

#include <QString>

// What the bridge asks of the output panel. The panel registers itself with the bridge's receiver; without one,
// the panel's requests answer their failure values. Main thread only.
class ROutputPanelLink
{
public:
    virtual ~ROutputPanelLink() = default;

    // Shows the error's line; result (may be null) receives 1 when the run is to break there.
    virtual void On_ShowErrorLine(int fileIndex, int scriptMode, const QString& fileName, int cancelled,
                                  int finalRequest, int line, int column, int reserved, int* result,
                                  int outputStart) = 0;
    virtual void ClearOutput() = 0;
    // Shows the output still pending in the panel's buffer.
    virtual void On_FlushOutput() = 0;
    // The panel's whole text as shown.
    virtual QString GetOutput() = 0;
    virtual void On_LogOutput(const QString& text, int show, int html, int scriptMode, int runStart) = 0;

    // What a run's start asks of the panel: StartOutput marks where the run's output begins (what a run wrote is
    // what follows the mark and its start line); LogOutput appends plain text without bringing the panel forward;
    // SetLastOutputFilename names the source whose output follows.
    virtual void StartOutput() = 0;
    virtual void LogOutput(const QString& text) = 0;
    virtual void SetLastOutputFilename(const QString& fileName, int isScript) = 0;
    // Set while a workspace loads: runs then reuse cached highlighting templates.
    virtual int GetQuiet() const = 0;
    virtual void SetQuiet(int quiet) = 0;
    // Since the run's start mark: whether the run wrote any output, and whether the panel moved to an error line.
    virtual int IsOutputWritten() const = 0;
    virtual int GetErrorLineShown() const = 0;
    // Writes the whole text into fileName as UTF-8, replacing it only once it is complete: 0, or -1.
    virtual int SaveOutput(const QString& fileName) = 0;
};
