#pragma once

#include "ui_ScrollAreaZyq.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QSplitter;
class REditDocument;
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

    // Hands the editor its document, sizes it to the file and connects the editor's signals to the document's
    // object, the main window and the mini map by slot name. Calling it again replaces the earlier connections.
    void Initialize(RFile* file, REditDocument* document);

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
    // The sender's signal to the receiver's slot of that name when the receiver has one that takes its arguments.
    void ConnectByName(QObject* sender, const char* signal, QObject* receiver, const char* slot);
    QWidget* MiniMapPane() const;

    QPointer<QSplitter> fTopSplitter;
    QPointer<QSplitter> fBottomSplitter;
    QPointer<QWidget> fTopPane;
    QPointer<QWidget> fBottomPane;
    int fMiniMapSide = 1;
    int fCalculator = 0;
    QList<QMetaObject::Connection> fDocumentConnections;
};
