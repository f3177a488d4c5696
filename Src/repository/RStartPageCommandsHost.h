#pragma once

class QRect;
class QString;
class QWidget;
class REditPage;

// What the start page's, the welcome wizard's and the tutorials' commands need of the window that runs them, which
// lives in a higher layer and hands itself over when it makes the commands. Main thread only.
class RStartPageCommandsHost
{
public:
    virtual ~RStartPageCommandsHost() = default;
    // The parent of the wizard and of the tutorial windows.
    virtual QWidget* DialogParent() = 0;
    // The window's place on the screen: the tutorials sit on its right edge.
    virtual QRect FrameGeometry() = 0;
    // Runs the tutorial's Help menu entry (0 the introduction, 1 writing templates, 2 using the repository), so that
    // one chosen in the wizard starts exactly as from the menu.
    virtual void TriggerTutorial(int which) = 0;
    // After the wizard: the focus back in the document and the title as the choices left it.
    virtual void ReturnFocus() = 0;
    virtual void ShowTitle() = 0;

    // The start page's places: a tab among the documents, or the whole main area over them.
    virtual QWidget* PageParent() = 0;
    virtual bool TabsInTitleBar() = 0;
    // The tab of that caption in any stack, else null.
    virtual REditPage* FindTab(const QString& caption) = 0;
    virtual bool IsCurrentTab(REditPage* tab) = 0;
    virtual void CloseTab(REditPage* tab) = 0;
    // Makes the tab current; null leaves no document current.
    virtual void SelectTab(REditPage* tab) = 0;
    // stackIndex 0 the main stack, n the (n - 1)-th floating one; groupIndex the group that gets the tab first.
    virtual void InsertTab(REditPage* page, bool select, int stackIndex, int groupIndex) = 0;
    // The page over the main area; null shows the documents again.
    virtual void CoverDocuments(QWidget* page) = 0;
    virtual bool AreDocumentsCovered() = 0;
};
