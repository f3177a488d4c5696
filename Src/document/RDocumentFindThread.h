#pragma once

class RProgress;
class TFormEdit;

// A document's find thread as the document sees it; the find engine implements it and installs its maker at
// start-up. Main thread.
class RDocumentFindThread
{
public:
    virtual ~RDocumentFindThread() = default;
    // Marks the running request cancelled; showCancelled 1 lets "Cancelled." show when it ends, notify 0 suppresses
    // its end signal. With wait it returns only once the request has ended. 0.
    virtual int CancelFind(int wait, int showCancelled, int notify) = 0;
    // The thread's progress, read for the status bar and its Cancel button.
    virtual RProgress* GetProgress() const = 0;
    // The document is about to close: a search of it stops reading it.
    virtual int AboutToDelete(TFormEdit* document) = 0;
};

// Makes a document's find thread; the caller owns it. Without a maker a document has no find thread.
using RDocumentFindThreadMaker = RDocumentFindThread* (*)(TFormEdit* document);
void R_SetDocumentFindThreadMaker(RDocumentFindThreadMaker maker);
RDocumentFindThreadMaker R_GetDocumentFindThreadMaker();
