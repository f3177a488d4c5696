#pragma once

class TFormBookmarks;

// The Bookmarks panel, null until its dock is built.
extern TFormBookmarks* FormBookmarks;

// The Bookmarks panel as the main window reaches it. Main thread only.
class TFormBookmarks
{
public:
    virtual ~TFormBookmarks();
    virtual void Refresh() = 0;
    virtual void RefreshIfVisible() = 0;
};
