#include "RCharSetViewer.h"

#include "RCharSet.h"
#include "RSettingsStream.h"
#include "RWindowPlacement.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHoverEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCodec>
#include <QToolTip>
#include <QWheelEvent>
#include <bitset>

int RCharSetViewer::fUseCustomFont = 0;
QFont RCharSetViewer::fCustomFont;

namespace {

// Configuration files up to this version have no viewer options.
constexpr int kLastVersionWithoutOptions = 9008;

const QColor kCustomEntryColor(250, 107, 0);
const QColor kOutlineColor(128, 128, 128);
const QColor kSelectionColor(196, 196, 196);
const QColor kHoverColor(119, 176, 234);

bool IsShownAsDot(int code, int codePoint, const RCharSet* charSet)
{
    return codePoint < 0 || codePoint == 127 || codePoint == 0xFFFD || !QChar::isPrint(char32_t(codePoint)) ||
           (code > 127 && charSet->fLimit128);
}

// Two frames, the cell's rectangle and one a pixel larger on each side.
void DrawCellFrame(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.setPen(color);
    painter.drawRect(rect.left(), rect.top(), rect.right() - rect.left(), rect.bottom() - rect.top());
    painter.drawRect(rect.left() - 1, rect.top() - 1, rect.right() - rect.left() + 2, rect.bottom() - rect.top() + 2);
}

} // namespace

RCharSetViewer::RCharSetViewer(QWidget* parent) : QWidget(parent), fFont(font())
{
    setAttribute(Qt::WA_Hover, true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

RCharSetViewer::~RCharSetViewer() = default;

void RCharSetViewer::SetCharSet(RCharSet* charSet)
{
    fCharSet = charSet;
    Layout();
    update();
}

void RCharSetViewer::SetFont(const QFont& font)
{
    if (font == fFont)
        return;
    fFont = font;
    if (!fUseCustomFont) {
        Layout();
        update();
    }
}

QFont RCharSetViewer::GetPaintFont() const
{
    return fUseCustomFont ? fCustomFont : fFont;
}

bool RCharSetViewer::IsUnicodeSet() const
{
    return fCharSet && fCharSet->fUnitSize > 1;
}

int RCharSetViewer::GetLabelDigits() const
{
    if (!fCharSet || fCharSet->IsSingleByte())
        return 3;
    return IsUnicodeSet() ? 7 : 5;
}

void RCharSetViewer::Layout()
{
    const QFontMetrics metrics(GetPaintFont());
    const int labelWidth = metrics.horizontalAdvance(QString(GetLabelDigits(), QLatin1Char('0')));
    const int fontHeight = metrics.height();

    // A window narrower than the labels gets empty cells rather than cells of negative width.
    fCellHeight = fontHeight + 2;
    fCellWidth = qMax(0, qMin(fCellHeight, (width() - labelWidth) / 16));
    fLeftMargin = (width() - labelWidth - 16 * fCellWidth) / 2;
    fGridLeft = fLeftMargin + labelWidth;
    fGridRight = fGridLeft + 16 * fCellWidth;
    fGridTop = 1;
    fGridBottom = 16 * fontHeight + 33;

    fVisibleHeight = height();
    fMaxScrollY = qMax(0, 16 * fCellHeight - height() + 3);
    fScrollY = qBound(0, fScrollY, fMaxScrollY);
    fMaxPage = (!fCharSet || fCharSet->IsSingleByte()) ? 0 : 255;
    fPage = qBound(0, fPage, fMaxPage);

    emit Resize();
}

void RCharSetViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void RCharSetViewer::Select(int code)
{
    if (code < 0) {
        fSelected = -1;
        fSelectedUCS4 = -1;
    } else {
        fSelected = code & 0xFF;
        fPage = qBound(0, code >> 8, fMaxPage);
        GetCharSetCharacter(fPage * 256 + fSelected, &fSelectedUCS4);
    }
    update();
}

void RCharSetViewer::ScrollX(int page)
{
    page = qBound(0, page, fMaxPage);
    if (page == fPage)
        return;
    fPage = page;
    UpdateHoverPoint(fHoverPoint);
    update();
}

void RCharSetViewer::ScrollY(int offset)
{
    offset = qBound(0, offset, fMaxScrollY);
    if (offset == fScrollY)
        return;
    fScrollY = offset;
    UpdateHoverPoint(fHoverPoint);
    update();
}

int RCharSetViewer::HitTest(int x, int y) const
{
    if (x < fGridLeft || x >= fGridRight || y < fGridTop || y >= fGridBottom)
        return -1;
    const int column = qMin(15, (x - fGridLeft) / fCellWidth);
    const int row = qMin(15, (y + fScrollY - fGridTop) / fCellHeight);
    return row * 16 + column;
}

void RCharSetViewer::GetItemRect(QRect& rect, int column, int row) const
{
    rect.setCoords(fGridLeft + column * fCellWidth, row * fCellHeight + fGridTop - fScrollY,
                   fGridLeft + (column + 1) * fCellWidth, (row + 1) * fCellHeight + fGridTop - fScrollY - 1);
}

void RCharSetViewer::GetItemRect(QRect& rect, int cell) const
{
    GetItemRect(rect, cell & 15, cell / 16);
}

QString RCharSetViewer::GetCharSetCharacter(int code, int* codePoint) const
{
    QString text;
    if (fCharSet) {
        if (IsUnicodeSet()) {
            const char32_t unit = char32_t(code);
            text = QString::fromUcs4(&unit, 1);
        } else if (code > 255) {
            const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
            QTextCodec::ConverterState state;
            text = fCharSet->ToUnicode(1, bytes, 2, &state);
            if (state.remainingChars > 0)
                text.clear();
        } else {
            const char byte = char(code);
            text = fCharSet->ToUnicode(0, &byte, 1, nullptr);
        }
    }
    if (codePoint) {
        *codePoint = -1;
        // A lone surrogate is no code point.
        if (text.size() == 1 && !text.at(0).isSurrogate())
            *codePoint = text.at(0).unicode();
        else if (text.size() == 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
            *codePoint = int(QChar::surrogateToUcs4(text.at(0), text.at(1)));
    }
    return text;
}

QString RCharSetViewer::GetRowLabel(int row) const
{
    const int code = fPage * 256 + row * 16;
    if (IsUnicodeSet())
        return QString::asprintf("U+%04X:", code);
    if (!fCharSet || fCharSet->IsSingleByte())
        return QString::asprintf("%02X:", code);
    return QString::asprintf("%04X:", code);
}

QString RCharSetViewer::GetToolTipText(int cell) const
{
    const int code = fPage * 256 + cell;
    int codePoint = -1;
    const QString character = GetCharSetCharacter(code, &codePoint);
    QString text;
    if (codePoint == 0xFFFD || codePoint == 127 || !QChar::isPrint(char32_t(codePoint)))
        text = QStringLiteral("(unprintable)");
    else
        text = QStringLiteral("<font size='+4'>") + character.toHtmlEscaped() + QStringLiteral("</font>");
    text += QStringLiteral("<br>");
    if (!IsUnicodeSet())
        text += QString::asprintf("0x%02X (%d)<br>", code, code);
    // A code that is no character (a lead byte alone) has no code point to show.
    if (codePoint >= 0)
        text += QString::asprintf("U+%04X", codePoint);
    return text;
}

void RCharSetViewer::paintEvent(QPaintEvent*)
{
    if (!fCharSet)
        return;
    QPainter painter(this);
    painter.setFont(GetPaintFont());
    const QPen defaultPen = painter.pen();
    const QPen customPen(kCustomEntryColor);
    const bool markCustom = fCharSet->IsSingleByte() && fCharSet->HasTable();

    QRect rect;
    for (int row = 0; row < 16; ++row) {
        GetItemRect(rect, 0, row);
        const QRect labelRect(fLeftMargin, rect.top(), fGridLeft - fLeftMargin, fCellHeight);
        painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, GetRowLabel(row));
    }

    std::bitset<256> matching;
    for (int cell = 0; cell < 256; ++cell) {
        const int code = fPage * 256 + cell;
        int codePoint = -1;
        QString text = GetCharSetCharacter(code, &codePoint);
        if (fSelectedUCS4 >= 0 && codePoint == fSelectedUCS4)
            matching.set(cell);
        if (IsShownAsDot(code, codePoint, fCharSet))
            text = QStringLiteral(".");
        const bool custom = markCustom && code < 256 && fCharSet->GetTableItem(code) != -1;
        painter.setPen(custom ? customPen : defaultPen);
        GetItemRect(rect, cell);
        painter.drawText(rect, Qt::AlignCenter, text);
    }

    painter.setPen(kOutlineColor);
    painter.drawRect(fGridLeft, fGridTop - fScrollY, fGridRight - fGridLeft, 16 * fCellHeight - 1);

    if (fSelected >= 0 && fSelected < 256)
        matching.set(fSelected);
    for (int cell = 0; cell < 256; ++cell)
        if (matching.test(cell)) {
            GetItemRect(rect, cell);
            DrawCellFrame(painter, rect, kSelectionColor);
        }
    if (fHover >= 0) {
        GetItemRect(rect, fHover);
        DrawCellFrame(painter, rect, kHoverColor);
    }
}

bool RCharSetViewer::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverMove:
        UpdateHoverPoint(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
        fHover = -1;
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void RCharSetViewer::UpdateHoverPoint(const QPoint& point)
{
    fHoverPoint = point;
    const int cell = HitTest(point.x(), point.y());
    if (cell == fHover || !fCharSet)
        return;
    QToolTip::hideText();
    fHover = cell;
    if (cell >= 0 && QApplication::activeWindow()) {
        QRect rect;
        GetItemRect(rect, cell);
        QToolTip::showText(mapToGlobal(rect.bottomRight()), GetToolTipText(cell), this);
    }
    update();
}

void RCharSetViewer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const int cell = HitTest(point.x(), point.y());
    if (cell < 0 || !fCharSet)
        return;
    fSelected = cell;
    GetCharSetCharacter(fPage * 256 + cell, &fSelectedUCS4);
    update();
    emit CharClicked(fPage * 256 + cell);
}

void RCharSetViewer::wheelEvent(QWheelEvent* event)
{
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull()) {
        ScrollX(fPage - pixels.x());
        ScrollY(fScrollY - pixels.y());
    } else {
        const int angle = event->angleDelta().y();
        if (angle == 0)
            return;
        ScrollY(angle < 0 ? fScrollY + fCellWidth : fScrollY - fCellWidth);
    }
    emit Resize();
}

void RCharSetViewer::contextMenuEvent(QContextMenuEvent* event)
{
    if (!fMenu) {
        fMenu = new QMenu(this);
        connect(fMenu->addAction(tr("&Change Font")), &QAction::triggered, this, &RCharSetViewer::ChangeFont);
        connect(fMenu->addAction(tr("&Reset Font")), &QAction::triggered, this, &RCharSetViewer::ResetFont);
    }
    fMenu->exec(event->globalPos());
}

void RCharSetViewer::ChangeFont()
{
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, GetPaintFont(), this, tr("Choose Font"));
    if (!accepted)
        return;
    fCustomFont = font;
    fUseCustomFont = 1;
    Layout();
    update();
}

void RCharSetViewer::ResetFont()
{
    fCustomFont = fFont;
    fUseCustomFont = 0;
    Layout();
    update();
}

int RCharSetViewer::WriteOptions(FILE* f, int)
{
    R_WriteInt(fUseCustomFont, f);
    if (fUseCustomFont)
        R_WriteFont(fCustomFont, f);
    return 0;
}

int RCharSetViewer::ReadOptions(FILE* f, int version)
{
    if (version <= kLastVersionWithoutOptions)
        return 0;
    fUseCustomFont = 0;
    R_ReadInt(&fUseCustomFont, f);
    if (fUseCustomFont)
        R_ReadFont(&fCustomFont, f);
    return 0;
}
