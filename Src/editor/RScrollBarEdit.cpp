#include "RScrollBarEdit.h"

#include "REditZyq.h"
#include "RLinefeeds.h"

RScrollBarEdit::RScrollBarEdit(Qt::Orientation orientation, QWidget* parent) : RScrollBar(orientation, parent)
{
    setEnabled(false);
    connect(this, &RScrollBar::ValueChanged, this, &RScrollBarEdit::On_ValueChanged);
    connect(this, &QAbstractSlider::actionTriggered, this, &RScrollBarEdit::On_HandleAction);
}

RScrollBarEdit::RScrollBarEdit(QWidget* parent) : RScrollBarEdit(Qt::Vertical, parent) {}

void RScrollBarEdit::SetEditor(REditZyq* editor)
{
    if (editor == fEditor)
        return;
    fEditor = editor;
    setEnabled(editor != nullptr);
}

int RScrollBarEdit::VerticalUnits() const
{
    if (!fEditor->GetTextMode())
        return 3;
    RLinefeeds* index = fEditor->GetLinefeeds();
    if (index && index->IsLongTextFile())
        return index->fWordWrap ? 2 : 1;
    return 0;
}

void RScrollBarEdit::UpdateScroll()
{
    if (!fEditor || fUpdating)
        return;
    fUpdating = 1;
    REditZyq* editor = fEditor;
    if (orientation() == Qt::Horizontal) {
        const Rint64 m = editor->GetScrollXMax();
        if (m != 0) {
            const bool wasHidden = isHidden();
            SetupSlider(0, m, editor->width() - editor->GetAddressWidth(), editor->GetScrollX(),
                        int(editor->GetCharWidth()));
            show();
            if (fCompanion)
                fCompanion->show();
            if (wasHidden)
                updateGeometry();
        } else {
            hide();
            if (fCompanion)
                fCompanion->hide();
        }
    } else if (editor->GetNumLines() > 0) {
        const Rint64 rows = editor->GetNumRows();
        switch (VerticalUnits()) {
        case 2: {
            RLinefeeds* index = editor->GetLinefeeds();
            SetupSlider(0, editor->GetDataSize(), rows * editor->GetApproxBytesPerWrapRow(),
                        index->GetSubLineAddress(editor->GetTopLine(), editor->GetTopSubLine()), 1);
            break;
        }
        case 1:
            SetupSlider(0, editor->GetNumLines(), rows, editor->GetTopLine(), 1);
            break;
        case 0: {
            RLinefeeds* index = editor->GetLinefeeds();
            const Rint64 row = index ? index->LineToRow(editor->GetTopLine(), editor->GetTopSubLine()) : 0;
            const Rint64 total = index ? index->GetNumRows(0) : editor->GetNumLines();
            SetupSlider(0, total - 1, rows, row, 1);
            break;
        }
        default:
            SetupSlider(0, editor->GetNumLines() - 1, rows, editor->GetTopLine(), 1);
            break;
        }
        setEnabled(true);
    } else {
        SetupSlider(0, 0, 100, 0, 1);
        setEnabled(false);
    }
    fUpdating = 0;
}

void RScrollBarEdit::On_ValueChanged(Rint64 value)
{
    fLastSliderPosition = sliderPosition();
    if (!fEditor)
        return;
    REditZyq* editor = fEditor;
    if (orientation() == Qt::Horizontal) {
        editor->SetScrollX(value);
        return;
    }
    switch (VerticalUnits()) {
    case 2: {
        Rint64 line = 0;
        int subline = 0;
        if (editor->GetLinefeeds()->GetSubLineNumber(value, &line, &subline) < 0)
            return;
        editor->SetScrollY(line, subline, 0, 0, 0);
        break;
    }
    case 0: {
        Rint64 line = 0;
        int subline = 0;
        RLinefeeds* index = editor->GetLinefeeds();
        if (!index || !index->RowToLine(value, &line, &subline))
            return;
        editor->SetScrollY(line, subline, 0, 0, 0);
        break;
    }
    default:
        editor->SetScrollY(value, 0, 0, 0, 0);
        break;
    }
}

void RScrollBarEdit::On_HandleAction(int action)
{
    if (!fEditor || orientation() != Qt::Vertical)
        return;
    REditZyq* editor = fEditor;
    const int rows = int(editor->GetNumRows());
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        editor->ScrollY(-1, 0, 0, 0, 0);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        editor->ScrollY(1, 0, 0, 0, 0);
        break;
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderPageStepAdd:
        // The animation moves the slider itself; it starts from where the user left it.
        if (editor->GetOptions().fAnimatedScrolling) {
            const QSignalBlocker blocker(this);
            setSliderPosition(fLastSliderPosition);
        }
        editor->ScrollY(action == QAbstractSlider::SliderPageStepSub ? -rows : rows, 0, 0, 1, 0);
        break;
    default:
        break;
    }
}
