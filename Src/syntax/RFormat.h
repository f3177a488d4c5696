#pragma once

#include "RTypes.h"

#include <QString>

class RFormatLink;
class TFormEdit;

// The Format menu's text commands on one document. Each edits through the document's file as one undo group,
// sets the current editor's cursor and selection itself and reports in the status bar. Main thread only.
class RFormat
{
public:
    RFormat() = delete;

    // What the Tab keys call (R_SetFormatLink), and the syntax names the comment strings are looked up by
    // (TFormEdit::SetSyntaxNameSource); both installed at start-up.
    static RFormatLink* Link();
    static QString SyntaxName(int syntaxID);
    // Where a syntax keeps its beautify mode (TFormEdit::SetSyntaxBeautifyModeSource).
    static int* SyntaxBeautifyMode(int syntaxID);

    // 1 done, -1 refused. unindent 1 removes one indent step; tabKey 1 indents at the cursor inside one line.
    static int Indent(TFormEdit* document, int unindent, int tabKey);
    // Mode 0 at the cursor (column -1: computed), mode 1 at a line's first non-whitespace character. The caller
    // frees the buffer; null when the cursor's column cannot be found.
    static unsigned char* GetTabsToInsert(TFormEdit* document, int mode, Rint64 position, Rint64 line, int subline,
                                          int column, int count, int* length);
    // 0, or -1 refused.
    static int Tabify(TFormEdit* document, int tabify);
    // 0, -1 refused, -90 cancelled before anything changed.
    static int Comment(TFormEdit* document, int comment);
    static void FinishFormat(TFormEdit* document, int undoType, Rint64 sizeChange, Rint64 lines, Rint64 selSize);

    // Mode 0 upper, 1 lower, 2 capitalise. 0, -1 no selection or refused, -90 cancelled.
    static int AdjustCase(TFormEdit* document, int mode);
    static int Trim(TFormEdit* document);
    static int DeleteBlankLines(TFormEdit* document);
    static int DeleteLines(TFormEdit* document);
    static int DeleteToEndOfLine(TFormEdit* document);
    static int Duplicate(TFormEdit* document);
    static int MoveLines(TFormEdit* document, int up);

    // Blocks of more than this many bytes are copied through a temporary file.
    static constexpr Rint64 kMemoryBlockLimit = 4095;
    static constexpr int kCaseChunk = 8192;
};
