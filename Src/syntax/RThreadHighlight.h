#pragma once

#include "RHighlightWorker.h"
#include "RTypes.h"
#include "RWorkQueue.h"

#include <atomic>
#include <functional>
#include <memory>

class RFile;
class RFind;
class REditZyq;

// The one background thread that marks, within what an editor shows, the other occurrences of its selection and
// the matches of its regular-expression highlight rules, newest editor first. Only the visible window is searched,
// so a pass costs the same in any size of file.
//
// Threads: StartHighlighting and StopHighlighting on the main thread; everything else on this thread. It reads of an
// editor only what the editor publishes (RHighlightView) and its rules under the editor's rule lock; it writes the
// editor's automatic-highlight list under that list's own lock and the rules' match lists under the rule lock, and
// tells the editor what to repaint through its queued OnInvalidateRangeLocal.
class RThreadHighlight : public RWorkQueueThread<REditZyq>, public RHighlightWorker
{
public:
    RThreadHighlight();
    // A pass in progress uses the members.
    ~RThreadHighlight() override;

    // Selections longer than this are not looked for.
    static constexpr Rint64 kMaxSelection = 0x20000;
    // A rule without colours of its own.
    static constexpr RColor kDefaultFore = 0x00FF00;
    static constexpr RColor kDefaultBack = 0xFF0000;

    void StartHighlighting(REditZyq* editor) override { Queue(editor); }
    void StopHighlighting(REditZyq* editor) override { Unqueue(editor); }

    // 1 highlighted, 0 nothing to highlight.
    int AutoHighlightEditor(REditZyq* editor, const RHighlightView& view);
    // 1 done, 0 nothing visible.
    int RegExHighlightEditor(REditZyq* editor, const RHighlightView& view);
    void ClearAutoHighlightRanges(REditZyq* editor);
    void ClearRegExHighlightRanges(REditZyq* editor);
    int CheckWholeWord(REditZyq* editor, RFile* file, Rint64 start, Rint64 length);
    int CheckOnlyWhitespace(REditZyq* editor, RFile* file, Rint64 start, Rint64 length);
    // Called after a rule's search, before its result is stored (a test's seam to change the rules meanwhile).
    void SetAfterSearchHook(std::function<void(REditZyq*, int)> hook) { fAfterSearch = std::move(hook); }
    // Searches run since construction.
    int GetSearchCount() const { return fSearches.load(); }

protected:
    void Process(REditZyq* editor) override;

private:
    std::unique_ptr<RFind> fFinder;
    std::function<void(REditZyq*, int)> fAfterSearch;
    std::atomic<int> fSearches{0};
};

// The thread, kept in the foundation's gThreadHighlight (which picks its progress object); null until installed.
RThreadHighlight* R_ThreadHighlight();
// Creates the thread and installs it as the editors' highlight worker (start-up).
void R_InstallHighlightThread();
