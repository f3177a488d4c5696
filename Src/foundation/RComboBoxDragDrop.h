#pragma once

#include <QComboBox>

class QMimeData;

// A combo box that takes the path of a file dropped on it as its current text. Links that are not local files
// are refused, so a dropped web address never replaces the text. Main thread only.
class RComboBoxDragDrop : public QComboBox
{
    Q_OBJECT

public:
    explicit RComboBoxDragDrop(QWidget* parent = nullptr);
    ~RComboBoxDragDrop() override;

    // The local path of the first local-file URL the data carries, empty when there is none.
    static QString DroppedPath(const QMimeData* data);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
