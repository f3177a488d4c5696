#pragma once

#include "RTypes.h"

#include <QString>

class TFormEdit;

// The window list dialog as the run commands use it, filled by the dialog itself. Modes: 1 choose a script to run,
// 2 choose a template to run (with an optional start offset and size limit; restore shows the document's stored
// ones), 3 choose the file a script source runs on, 4 choose the file a template source runs on. Main thread only.
class RWindowList
{
public:
    virtual ~RWindowList() = default;

    virtual void Setup(int mode, int useOffset, int restore) = 0;
    // Runs modally: 1 when the user accepted a choice.
    virtual int Exec() = 0;
    // The chosen open document (null when the choice is not open) and the chosen file name.
    virtual TFormEdit* GetSelectedEdit() const = 0;
    virtual QString GetSelectedFilename() const = 0;
    // Mode 2: the typed start offset and size limit with their texts; 0 and a null text when not used.
    virtual Rint64 GetOffset() const = 0;
    virtual QString GetOffsetStr() const = 0;
    virtual Rint64 GetLimitSize() const = 0;
    virtual QString GetLimitSizeStr() const = 0;
};
