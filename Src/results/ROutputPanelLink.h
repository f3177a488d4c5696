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
};
