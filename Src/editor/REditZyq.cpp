#include "REditZyq.h"

#include "RBreakpointSource.h"
#include "RHighlight.h"
#include "RHighlightWorker.h"
#include "RLinefeeds.h"

#include <QResizeEvent>
#include <algorithm>
#include <cstring>

REditZyq::REditZyq(QWidget* parent) : REditBase(parent)
{
    QWidget::setFont(QFont(QStringLiteral("Courier New"), 10));
    fLayout.fAddressWidth = 90;
    fLayout.fContentWidth = 650;
    fLayout.fSource = this;
    AllocateArrays();
    ReallocateTextBuffers(fTextCapacity);
    fPrintFont = std::make_unique<QFont>();
    fClickClock.start();

    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover);
    // Input methods stay off until SetAllowIMEs turns them on, so the attribute and the option always agree.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    setCursor(Qt::IBeamCursor);

    // The highlight worker emits this from its own thread; the automatic connection queues it here.
    connect(this, &REditZyq::OnInvalidateRangeLocal, this, &REditZyq::On_InvalidateRangeLocal, Qt::AutoConnection);
}

REditZyq::~REditZyq()
{
    fLayout.fSource = nullptr;
    if (RHighlightWorker* worker = R_GetHighlightWorker())
        worker->StopHighlighting(this);
    fAutoHighlightRanges.Clear();
    ClearPrivateCharPrintableTable();
    ClearLineStates();
    fCaretTimer.stop();
    fDragScrollTimer.stop();
    fScrollerTimer.stop();
    fHintTimer.stop();
    fAnimateScrollTimer.stop();
}

int REditZyq::TypeToSize(int type)
{
    return RRowLayout::TypeToSize(type);
}

void REditZyq::Repaint()
{
    ++fRepaintCount;
    update();
}

void REditZyq::SetOptions(const REditOptions& options)
{
    if (options == fOptions)
        return;
    fOptions = options;
    Repaint();
}

void REditZyq::SetColorField(RColor& field, RColor value)
{
    if (field == value)
        return;
    field = value;
    Repaint();
}

void REditZyq::SetAlphaField(int& field, int value, bool clamp)
{
    if (clamp)
        value = std::clamp(value, 0, 255);
    if (field == value)
        return;
    field = value;
    Repaint();
}

void REditZyq::SetAddressOption(int& field, int value, bool repaint)
{
    if (field == value)
        return;
    field = value;
    ResizeAddressColumn();
    if (repaint)
        Repaint();
}

void REditZyq::SetHighlightColorField(RColor& field, RColor value)
{
    // The highlighted variable picks the colour up when it is next recomputed; no repaint of the whole widget.
    if (field == value)
        return;
    field = value;
}

void REditZyq::SetHighlightAlphaField(int& field, int value)
{
    if (field == value)
        return;
    field = value;
}

void REditZyq::SetBackgroundColor(RColor c)
{
    SetColorField(fBackgroundColor, c);
}
void REditZyq::SetBackgroundColor2(RColor c)
{
    SetColorField(fBackgroundColor2, c);
}
void REditZyq::SetForegroundColor(RColor c)
{
    SetColorField(fForegroundColor, c);
}
void REditZyq::SetSelectForeColor(RColor c)
{
    SetColorField(fSelectForeColor, c);
}
void REditZyq::SetSelectBackColor(RColor c)
{
    SetColorField(fSelectBackColor, c);
}
void REditZyq::SetSelectForeAlpha(int alpha)
{
    SetAlphaField(fSelectForeAlpha, alpha, true);
}
void REditZyq::SetSelectBackAlpha(int alpha)
{
    SetAlphaField(fSelectBackAlpha, alpha, true);
}

void REditZyq::SetHighlightLine(bool on)
{
    if (fHighlightLine == on)
        return;
    fHighlightLine = on;
    Repaint();
}

void REditZyq::SetHighlightLineOverlay(bool on)
{
    if (fHighlightLineOverlay == on)
        return;
    fHighlightLineOverlay = on;
    Repaint();
}

void REditZyq::SetHighlightLineColor(RColor c)
{
    SetColorField(fHighlightLineColor, c);
}
void REditZyq::SetHighlightLineAlpha(int alpha)
{
    SetAlphaField(fHighlightLineAlpha, alpha, false);
}

void REditZyq::SetHighlightByte(bool on)
{
    if (fHighlightByte == on)
        return;
    fHighlightByte = on;
    Repaint();
}

void REditZyq::SetHighlightByteColor(RColor c)
{
    SetColorField(fHighlightByteColor, c);
}

void REditZyq::SetShadowCursor(bool on)
{
    if (fShadowCursor == on)
        return;
    fShadowCursor = on;
    Repaint();
}

void REditZyq::SetCaretColor(RColor c)
{
    SetColorField(fCaretColor, c);
}
void REditZyq::SetInactiveCaretColor(RColor c)
{
    SetColorField(fInactiveCaretColor, c);
}
void REditZyq::SetInactiveCaretAlpha(int alpha)
{
    SetAlphaField(fInactiveCaretAlpha, alpha, false);
}
void REditZyq::SetAddressColor(RColor c)
{
    SetColorField(fAddressColor, c);
}
void REditZyq::SetAddressTextColor(RColor c)
{
    SetColorField(fAddressTextColor, c);
}
void REditZyq::SetLineColor(RColor c)
{
    SetColorField(fLineColor, c);
}
void REditZyq::SetAddressEndColor(RColor c)
{
    SetColorField(fAddressEndColor, c);
}
void REditZyq::SetHoverLineColor(RColor c)
{
    SetColorField(fHoverLineColor, c);
}
void REditZyq::SetSeparatorColor(RColor c)
{
    SetColorField(fSeparatorColor, c);
}
void REditZyq::SetWrapLineColor(RColor c)
{
    SetColorField(fWrapLineColor, c);
}
void REditZyq::SetWordWrapIndicatorColor(RColor c)
{
    SetColorField(fWordWrapIndicatorColor, c);
}
void REditZyq::SetEmptyAreaColor(RColor c)
{
    SetColorField(fEmptyAreaColor, c);
}
void REditZyq::SetDivisionColor(RColor c)
{
    SetColorField(fDivisionColor, c);
}
void REditZyq::SetSectorLinesColor(RColor c)
{
    SetColorField(fSectorLinesColor, c);
}
void REditZyq::SetTearColor(RColor c)
{
    SetColorField(fTearColor, c);
}
void REditZyq::SetTearAlpha(int alpha)
{
    SetAlphaField(fTearAlpha, alpha, true);
}
void REditZyq::SetShowWhitespaceForeColor(RColor c)
{
    SetColorField(fShowWhitespaceForeColor, c);
}
void REditZyq::SetShowWhitespaceBackColor(RColor c)
{
    SetColorField(fShowWhitespaceBackColor, c);
}
void REditZyq::SetBreakpointForeColor(RColor c)
{
    SetColorField(fBreakpointForeColor, c);
}
void REditZyq::SetBreakpointBackColor(RColor c)
{
    SetColorField(fBreakpointBackColor, c);
}
void REditZyq::SetDebugLineForeColor(RColor c)
{
    SetColorField(fDebugLineForeColor, c);
}
void REditZyq::SetDebugLineBackColor(RColor c)
{
    SetColorField(fDebugLineBackColor, c);
}
void REditZyq::SetIMEForeColor(RColor c)
{
    SetColorField(fIMEForeColor, c);
}
void REditZyq::SetIMEBackColor(RColor c)
{
    SetColorField(fIMEBackColor, c);
}

void REditZyq::SetMatchBraceForeColor(RColor c)
{
    fMatchBraceForeColor = c;
}

void REditZyq::SetMatchBraceBackColor(RColor c)
{
    if (fMatchBraceBackColor == c)
        return;
    fMatchBraceBackColor = c;
    // Dropped so that the next paint asks the document for the pair again.
    InvalidateMatchingBraces();
    ClearMatchingBraces();
}

void REditZyq::SetAutoHighlightForeColor(RColor c)
{
    fAutoHighlightForeColor = c;
}

void REditZyq::SetAutoHighlightBackColor(RColor c)
{
    if (fAutoHighlightBackColor == c)
        return;
    fAutoHighlightBackColor = c;
    if (RHighlightWorker* worker = R_GetHighlightWorker())
        worker->StopHighlighting(this);
    if (fAutoHighlightRanges.GetCount() > 0) {
        update();
        fAutoHighlightRanges.Clear();
    }
    fAutoHighlightDirty = 1;
}

void REditZyq::SetHighlightVariableColor(RColor c)
{
    SetHighlightColorField(fHighlightVariableColor, c);
}
void REditZyq::SetHighlightVariableAlpha(int alpha)
{
    SetHighlightAlphaField(fHighlightVariableAlpha, alpha);
}
void REditZyq::SetHighlightBracketsColor(RColor c)
{
    SetHighlightColorField(fHighlightBracketsColor, c);
}
void REditZyq::SetHighlightStructColor(RColor c)
{
    SetHighlightColorField(fHighlightStructColor, c);
}
void REditZyq::SetHighlightStructAlpha(int alpha)
{
    SetHighlightAlphaField(fHighlightStructAlpha, alpha);
}

void REditZyq::SetSwapLittleHexBytes(int on)
{
    SetAlphaField(fSwapLittleHexBytes, on, false);
}
void REditZyq::SetLowercaseHex(int on)
{
    SetAlphaField(fLowercaseHex, on, false);
}
void REditZyq::SetDivisionLines(int n)
{
    SetAlphaField(fDivisionLines, n, false);
}
void REditZyq::SetDivisionLinesOffset(int offset)
{
    SetAlphaField(fDivisionLinesOffset, offset, false);
}
void REditZyq::SetSectorLines(int on)
{
    SetAlphaField(fSectorLines, on, false);
}
void REditZyq::SetSectorLinesSize(int size)
{
    SetAlphaField(fSectorLinesSize, size, false);
}
void REditZyq::SetSectorLinesOffset(int offset)
{
    SetAlphaField(fSectorLinesOffset, offset, false);
}
void REditZyq::SetShowWhitespace(int on)
{
    SetAlphaField(fShowWhitespace, on, false);
}
void REditZyq::SetShowLinefeeds(int on)
{
    SetAlphaField(fShowLinefeeds, on, false);
}
void REditZyq::SetShowLinefeedsIfDifferent(int on)
{
    SetAlphaField(fShowLinefeedsIfDifferent, on, false);
}

void REditZyq::SetDrawTear(int on)
{
    if (fDrawTear == on)
        return;
    fDrawTear = on;
    if (fScrollX > 0)
        Repaint();
}

void REditZyq::SetDebugEnabled(int on)
{
    if (fDebugEnabled == on)
        return;
    fDebugEnabled = on;
    if (fBreakpoints && fBreakpoints->GetNumBreakpoints() > 0)
        Repaint();
}

void REditZyq::SetDebugIsModified(int on)
{
    if (fDebugIsModified == on)
        return;
    fDebugIsModified = on;
    if (fBreakpoints && fBreakpoints->GetNumBreakpoints() > 0)
        Repaint();
}

void REditZyq::SetDebugActiveLine(Rint64 line)
{
    if (fDebugActiveLine == line)
        return;
    fDebugActiveLine = line;
    if (fLayout.fTextMode && line >= 0) {
        // The cursor goes to the line's first byte with an empty selection.
        const Rint64 pos = LineToPos(line);
        if (pos >= 0) {
            SetCursor(pos, 0, 0, fCursorArea, 2, 1);
            SetSelection(pos, 0, 0, -1);
        }
    }
    Repaint();
}

void REditZyq::SetEndian(int bigEndian)
{
    if (fLayout.fEndian == bigEndian)
        return;
    fLayout.fEndian = bigEndian;
    Repaint();
}

void REditZyq::SetAddressType(int type)
{
    SetAddressOption(fAddressType, type, true);
}
void REditZyq::SetCanHaveBreakpoints(int on)
{
    SetAddressOption(fCanHaveBreakpoints, on, true);
}

void REditZyq::SetMinAddressDigitsHex(int digits)
{
    if (digits < 4 || digits > 16)
        return;
    SetAddressOption(fMinHexDigits, digits, true);
}

void REditZyq::SetMinAddressDigitsText(int digits)
{
    if (digits < 1 || digits > 16)
        return;
    SetAddressOption(fMinTextDigits, digits, true);
}

void REditZyq::SetShowColonInAddress(int on)
{
    SetAddressOption(fColonInAddress, on, true);
}
void REditZyq::SetShowColonAfterAddress(int on)
{
    SetAddressOption(fColonAfterAddress, on, true);
}
void REditZyq::SetShowTypeSpecifiers(int on)
{
    SetAddressOption(fTypeSpecifiers, on, true);
}
void REditZyq::SetMinimizeAddressDigits(int on)
{
    SetAddressOption(fMinimizeDigits, on, true);
}
void REditZyq::SetSpaceBeforeAddresses(int on)
{
    SetAddressOption(fSpaceBeforeAddresses, on, false);
}

void REditZyq::SetAddressMap(RAddressMap* map, int force)
{
    if (map == fAddressMap && !force)
        return;
    fAddressMap = map;
    ResizeAddressColumn();
    Repaint();
}

void REditZyq::SetAddressAutoHide(int on)
{
    if (fAddressHidden == on)
        return;
    fAddressHidden = on;
    if (!on)
        fHoverLine = -1;
    ResizeColumns();
    ResizeControl();
    Repaint();
}

void REditZyq::SetAddressFlat(int on)
{
    if (fAddressFlat == on)
        return;
    fAddressFlat = on;
    ResizeColumns();
    ResizeControl();
    Repaint();
}

void REditZyq::SetLineWidth(int width)
{
    if (fLayout.fSeparatorWidth == width)
        return;
    fLayout.fSeparatorWidth = width;
    ResizeColumns();
}

void REditZyq::SetSeparatorSpacing(int spacing)
{
    if (fLayout.fSeparatorSpacing == spacing)
        return;
    fLayout.fSeparatorSpacing = spacing;
    ResizeColumns();
}

void REditZyq::SetLineSpacing(int spacing)
{
    if (fLineSpacing == spacing)
        return;
    fLineSpacing = spacing;
    ResizeControl();
}

void REditZyq::SetTextMode(int mode)
{
    if (fLayout.fTextMode == mode)
        return;
    fLayout.fTextMode = mode;
    fMinCharWidth = 0.0;
    fWidestChar = 0.0;
    ResizeColumns();
    ResizeControl();
    LayoutLines();
    if (!fLayout.fTextMode)
        ClearMatchingBraces();
    UpdateCursorAttributes(1);
    ScrollToCursor(4);
    Repaint();
}

void REditZyq::On_InvalidateRangeLocal(qlonglong b1, qlonglong b2)
{
    // The worker's ranges changed somewhere in [b1, b2); until rows can be invalidated one by one the whole
    // widget is repainted.
    if (b1 != b2)
        update();
}

void REditZyq::resizeEvent(QResizeEvent* event)
{
    REditBase::resizeEvent(event);
    ResizeColumns();
    ResizeControl();
    ResizeAddressColumn();
}

void REditZyq::showEvent(QShowEvent*) {}
