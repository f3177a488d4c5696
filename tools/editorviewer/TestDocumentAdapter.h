#pragma once

#include "REditDocumentSlots.h"
#include "RTypes.h"

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QString>

class REditZyq;
class RFile;
class RListUInt64;

// A stand-in for the document window: answers an editor widget's requests from one RFile and carries out its
// edits there with undo. Test support only; the document window takes this role in the program.
class TestDocumentAdapter : public QObject, public REditDocumentSlots
{
    Q_OBJECT

public:
    // Connects to the editor's signals and gives it the file's size; neither is owned.
    TestDocumentAdapter(REditZyq* editor, RFile* file, QObject* parent = nullptr);
    // For an editor inside a frame, whose Initialize joins the editor's signals to this document.
    enum FrameConnects
    {
        kFrameConnects
    };
    TestDocumentAdapter(REditZyq* editor, RFile* file, FrameConnects, QObject* parent = nullptr);

    int GetSynchronizing() override { return 0; }
    int GetBytesPerChar() override;

    // What the navigation history and the frame read.
    QObject* GetObject() override { return this; }
    QString GetFilename() override;
    Rint64 PosToLine(Rint64 pos) override;
    Rint64 GetDataSize() override;
    int ReadLine(Rint64 line, QString* text, Rint64 byteLimit) override;
    RFile* GetFile() override { return fFile; }
    RLinefeeds* GetLinefeeds() override;

    // Undo and redo of the file, with the editor told the new size. 1 when something was undone or redone.
    int Undo();
    int Redo();

    int dataRequests = 0; // OnGetHexData calls answered
    int resizes = 0;      // OnResize signals seen
    // Input-method inserts and removals carried out.
    int inputMethodEdits = 0;

    // The frame's slots: how often each was called, by slot name.
    QMap<QString, int> frameCalls;
    QPoint lastMenuPoint;
    int lastNavigationReason = -1;

public slots:
    void EditorCursorMove() override;
    void EditorSelect(int showStatusMessage) override;
    void EditorFocus(Qt::FocusReason reason) override;
    void EditorSynchronize(Rint64 deltaX, Rint64 deltaY, int isText) override;
    void EditorGetHighlightVariable(Rint64 pos, int highlightVar, Rint64& start, Rint64& end, int highlightStruct,
                                    Rint64& startStruct, Rint64& endStruct, RListUInt64* ranges) override;
    void EditorMiddleClick(const QPoint& pt) override;
    void EditorProcessTab(int backwards) override;
    void EditorTemplateHint(Rint64 pos, int subpos, QString& hint) override;
    void EditorDebugHint(Rint64 pos, int subpos, Rint64 selstart, Rint64 selsize, QString& hint) override;
    // Input-method edits: the bytes inserted or removed with the undo choice given, the widget's cursor and
    // selection shifted as the document shifts them; refused on a read-only file or outside the data.
    void EditorInputMethodEditInsert(Rint64 pos, uchar* data, int count, int undo, bool& cancel) override;
    void EditorInputMethodEditRemove(Rint64 pos, Rint64 count, int undo, bool& cancel) override;
    void On_FileBar_customContextMenuRequested(const QPoint& pt) override;
    void On_InvalidateRange(qlonglong b1, qlonglong b2, int dataChanged) override;
    void On_InvalidateByte(qlonglong b, int dataChanged) override;
    void On_HighlightStructChanged(qlonglong b1, qlonglong b2) override;
    void On_MiniMap_customContextMenuRequested(const QPoint& pt) override;
    void On_Ruler_customContextMenuRequested(const QPoint& pt) override;
    void On_CalculateMatchingBraces(qlonglong pos, qint64* start1, qint64* size1, qint64* start2,
                                    qint64* size2) override;
    void On_PushNavigationHistory(int reason) override;

    void EditorGetHexData(Ruint64 pos, int width, uchar* data, RColor* foreColors, RColor* backColors) override;
    void EditorEdit(Ruint64 pos, int subPos, QChar c, int type, int& count, bool& cancel) override;
    void EditorDelete(int undo, int autoIndentActive) override;

private:
    void SizeChanged();

    REditZyq* fEditor;
    RFile* fFile;
};
