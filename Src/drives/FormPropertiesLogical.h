#pragma once

#include "FormPropertiesBase.h"
#include "RTypes.h"
#include "ui_FormPropertiesLogical.h"

#include <QString>

class QAbstractButton;
class QPainter;
class RFile;

// A logical drive's file system, serial, sector and cluster counts and byte counts, with a disk chart of the used
// share. It only displays. Main thread only; the file is not owned.
class TFormPropertiesLogical : public TFormPropertiesBase, public Ui_FormPropertiesLogical
{
    Q_OBJECT

public:
    explicit TFormPropertiesLogical(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormPropertiesLogical() override;

    // Fills every value for file (a drive file, never null) before each showing. A drive whose record can no
    // longer be had (unmounted while open) shows empty values and no share.
    void UpdateProperties(RFile* file);
    // The used share of a drive: 0 when it has no bytes at all.
    static float UsedFraction(Rint64 usedBytes, Rint64 totalBytes);
    // The chart's slice in sixteenths of a degree, negative (clockwise on screen); 0 draws the empty drive's line.
    static int SliceSpan(float usedFraction);
    // "<whole percent>% Full", truncated toward zero.
    static QString PercentFullText(float usedFraction);
    // The disk chart of the used share, 150 by 80 pixels.
    void on_PaintBoxLogical_paint(QWidget* box, QPainter* painter);

    float fUsedFraction = 0;

private slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
};

// The logical drive properties dialog, null until first needed; it forgets itself when deleted.
extern TFormPropertiesLogical* FormPropertiesLogical;
