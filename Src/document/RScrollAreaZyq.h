#pragma once

#include "ui_ScrollAreaZyq.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QSplitter;
class REditDocumentSlots;
class RFile;

// The frame around one editor widget: file bar, column ruler, the editor with its mini map in a splitter, both
// scroll bars, the splitter buttons that open the document's other panes and the corner image. It keeps the
// editor, ruler, bars and mini map in step and wires the editor to its document once a file is attached.
// Main thread only.
class RScrollAreaZyq : public QWidget, public Ui_RScrollAreaZyq
{
    Q_OBJECT

public:
    explicit RScrollAreaZyq(QWidget* parent = nullptr);

    // Hands the editor its document, sizes it to the file and joins the editor's signals to the document, the
    // main window's frame link, the mini map and this frame. Calling it again replaces the earlier connections;
    // without a document only the frame's own parts and the main window are joined.
    void Initialize(RFile* file, REditDocumentSlots* document);

    // The document sets the splitters and panes the two splitter buttons open, then connects and updates them.
    void SetTopSplitter(QSplitter* splitter, QWidget* pane);
    void SetBottomSplitter(QSplitter* splitter, QWidget* pane);
    void ConnectSplitterButtons();
    void UpdateSplitterButtons();
    // A calculator document offers its bottom pane in text mode as well.
    void SetCalculator(int calculator);

    // 1: the mini map right of the editor, 0: left.
    void SetMiniMapSide(int side);
    int GetMiniMapSide() const { return fMiniMapSide; }
    // Sets the mini map pane's width; false when it already has it.
    bool ResizeMiniMap(int width);

    QSplitter* GetTopSplitter() const { return fTopSplitter; }
    QSplitter* GetBottomSplitter() const { return fBottomSplitter; }

signals:
    void splitterResized(int width);

public slots:
    void EditorScroll();
    void on_SplitterMiniMap_splitterMoved(int pos, int index);

private:
    // A connection that the next Initialize replaces.
    void Keep(const QMetaObject::Connection& connection);
    // The sender's signal to the document's handler (a member of REditDocumentSlots or a callable), ending with
    // the document's object.
    template <class Sender, class Signal, class Handler>
    void JoinDocument(Sender* sender, Signal signal, REditDocumentSlots* document, Handler handler);
    QWidget* MiniMapPane() const;

    QPointer<QSplitter> fTopSplitter;
    QPointer<QSplitter> fBottomSplitter;
    QPointer<QWidget> fTopPane;
    QPointer<QWidget> fBottomPane;
    int fMiniMapSide = 1;
    int fCalculator = 0;
    QList<QMetaObject::Connection> fDocumentConnections;
};
