#pragma once

#include "REditDocument.h"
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
class TestDocumentAdapter : public QObject, public REditDocument
{
    Q_OBJECT

public:
    // Connects to the editor's signals and gives it the file's size; neither is owned.
    TestDocumentAdapter(REditZyq* editor, RFile* file, QObject* parent = nullptr);
    // For an editor inside a frame, whose Initialize makes the connections by slot name.
    enum FrameConnects { kFrameConnects };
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

    // The frame's slots: how often each was called, by slot name.
    QMap<QString, int> frameCalls;
    QPoint lastMenuPoint;
    int lastNavigationReason = -1;

public slots:
    void EditorCursorMove();
    void EditorSelect(int showStatusMessage);
    void EditorFocus(Qt::FocusReason reason);
    void EditorSynchronize(Rint64 deltaX, Rint64 deltaY, int isText);
    void EditorGetHighlightVariable(Rint64 pos, int highlightVar, Rint64& start, Rint64& end, int highlightStruct,
                                    Rint64& startStruct, Rint64& endStruct, RListUInt64* ranges);
    void EditorMiddleClick(const QPoint& pt);
    void EditorProcessTab(int backwards);
    void EditorTemplateHint(Rint64 pos, int subpos, QString& hint);
    void EditorDebugHint(Rint64 pos, int subpos, Rint64 selstart, Rint64 selsize, QString& hint);
    void EditorInputMethodEditRemove(Rint64 pos, Rint64 size, int undo, bool& cancel);
    void EditorInputMethodEditInsert(Rint64 pos, uchar* data, int insertSize, int undo, bool& cancel);
    void On_FileBar_customContextMenuRequested(const QPoint& pt);
    void On_InvalidateRange(qlonglong b1, qlonglong b2, int dataChanged);
    void On_InvalidateByte(qlonglong b, int dataChanged);
    void On_HighlightStructChanged(qlonglong b1, qlonglong b2);
    void On_MiniMap_customContextMenuRequested(const QPoint& pt);
    void On_Ruler_customContextMenuRequested(const QPoint& pt);
    void On_CalculateMatchingBraces(qlonglong pos, qint64* start1, qint64* size1, qint64* start2, qint64* size2);
    void On_PushNavigationHistory(int reason);

private slots:
    void EditorGetHexData(Ruint64 pos, int width, uchar* data, RColor* foreColors, RColor* backColors);
    void EditorEdit(Ruint64 pos, int subPos, QChar c, int type, int& count, bool& cancel);
    void EditorDelete(int undo, int autoIndentActive);

private:
    void SizeChanged();

    REditZyq* fEditor;
    RFile* fFile;
};
