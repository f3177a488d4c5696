#pragma once

class RFindRanges;
class TFormOutputFindInFiles;

// The Find in Files panel, null until its dock is built.
extern TFormOutputFindInFiles* FormOutputFindInFiles;

// The Find in Files panel as the main window's commands reach it. Main thread only.
class TFormOutputFindInFiles
{
public:
    virtual ~TFormOutputFindInFiles();
    virtual void RefreshIfVisible() = 0;
    // 0 the panel's results list, 1 its second list, made on first use.
    virtual RFindRanges* GetFindInFilesRanges(int index) = 0;
};
