#pragma once

#include "RColor.h"
#include "RTypes.h"

class REditZyq;

// What the worker may know of one editor, published by the main thread with the visible range.
struct RHighlightView
{
    Rint64 fVisibleStart = 0;
    Rint64 fVisibleSize = 0;
    Rint64 fSelStart = 0;
    Rint64 fSelSize = 0;
    int fTextMode = 0;
    int fAutoHighlight = 0;
    int fMatchCase = 1;
    int fWholeWord = 1;
    RColor fBackColor = gColorNone;
};

// The syntax layer's highlight worker thread as the editor sees it. Start queues an editor (moving it to the
// newest end when already queued) and starts the thread; Stop drops any queued or running work for it. After
// recomputing an editor's automatic or regular-expression highlight ranges the worker emits that editor's
// OnInvalidateRangeLocal(b1, b2) from its own thread; the editor receives it queued on the main thread. The
// worker reads the line index under the file lock, then the index lock, as every other reader does. It reads no
// field of the editor: the screen's byte range comes from REditZyq::GetPublishedVisibleRange, which the main
// thread keeps current whenever the view moves or the document changes size.
class RHighlightWorker
{
public:
    virtual ~RHighlightWorker() = default;
    virtual void StartHighlighting(REditZyq* editor) = 0;
    virtual void StopHighlighting(REditZyq* editor) = 0;
};

// The registered worker, or null while no syntax layer is present. Main thread.
RHighlightWorker* R_GetHighlightWorker();
void R_SetHighlightWorker(RHighlightWorker* worker);
