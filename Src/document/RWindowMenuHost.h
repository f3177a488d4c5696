#pragma once

class TFormEdit;

// What the Window menu's list of documents needs of the window that keeps the documents, which lives in a higher
// layer and hands itself over when it makes the list. Main thread only.
class RWindowMenuHost
{
public:
    virtual ~RWindowMenuHost() = default;
    // The documents in order of last activation, most recent first, chained by TFormEdit::GetNextEdit.
    virtual TFormEdit* FirstInOrder() = 0;
    virtual void SelectDocument(TFormEdit* document) = 0;
};
