#pragma once

#include "RColor.h"
#include "REditDocument.h"
#include "RTypes.h"

#include <Qt>

class QChar;
class QPoint;
class QString;
class RListUInt64;

// What the document does for each signal of its editor widgets (REditZyq). The editor frame joins every signal
// to one of these with a typed connection, so a document that lacks one, or names it differently, does not
// compile. All are called on the main thread, directly from the widget's emit.
//
// To add one: declare the signal in REditZyq, add its handler here, join the two in RScrollAreaZyq::Initialize,
// answer it in TFormEdit and in the test document, and add a row to the frame's wiring table test.
class REditDocumentSlots : public REditDocument
{
public:
    // Width bytes from pos into data; with colour arrays, one foreground and background per byte (-1 none).
    virtual void EditorGetHexData(Ruint64 pos, int width, uchar* data, RColor* foreColors, RColor* backColors) = 0;
    virtual void EditorCursorMove() = 0;
    virtual void EditorSelect(int showStatus) = 0;
    // A typed key changes the byte at pos; type is the cursor's area type (REditZyq::kAreaHex and so on), count
    // and cancel are the answer.
    virtual void EditorEdit(Ruint64 pos, int subPos, QChar c, int type, int& count, bool& cancel) = 0;
    virtual void EditorDelete(int undo, int autoIndentActive) = 0;
    virtual void EditorFocus(Qt::FocusReason reason) = 0;
    virtual void EditorSynchronize(Rint64 deltaX, Rint64 deltaY, int isText) = 0;
    // The variable's and its structure's ranges at pos (-1 each when none) and the structure's member bounds.
    virtual void EditorGetHighlightVariable(Rint64 pos, int highlightVar, Rint64& start, Rint64& end,
                                            int highlightStruct, Rint64& startStruct, Rint64& endStruct,
                                            RListUInt64* ranges) = 0;
    virtual void EditorMiddleClick(const QPoint& globalPoint) = 0;
    virtual void EditorProcessTab(int backwards) = 0;
    // Tool-tip texts; left empty when there is nothing to show.
    virtual void EditorTemplateHint(Rint64 pos, int subPos, QString& hint) = 0;
    virtual void EditorDebugHint(Rint64 pos, int subPos, Rint64 selStart, Rint64 selSize, QString& hint) = 0;
    virtual void EditorInputMethodEditRemove(Rint64 pos, Rint64 size, int undo, bool& cancel) = 0;
    virtual void EditorInputMethodEditInsert(Rint64 pos, uchar* data, int size, int undo, bool& cancel) = 0;
    virtual void On_InvalidateRange(qint64 start, qint64 end, int refreshGrid) = 0;
    virtual void On_InvalidateByte(qint64 pos, int refreshGrid) = 0;
    virtual void On_HighlightStructChanged(qint64 start, qint64 end) = 0;
    virtual void On_CalculateMatchingBraces(qint64 pos, qint64* start1, qint64* size1, qint64* start2,
                                            qint64* size2) = 0;
    virtual void On_PushNavigationHistory(int reason) = 0;

    // Context menus of the frame's other parts; the point is in the sending widget's coordinates.
    virtual void On_FileBar_customContextMenuRequested(const QPoint& pt) = 0;
    virtual void On_MiniMap_customContextMenuRequested(const QPoint& pt) = 0;
    virtual void On_Ruler_customContextMenuRequested(const QPoint& pt) = 0;
};
