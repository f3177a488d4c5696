// Header and footer texts: their codes expanded for one page, and drawn above and below the body.

#include "FormEdit.h"
#include "FormPageSetup.h"
#include "RFile.h"
#include "RUtilPath.h"

#include <QCalendar>
#include <QLocale>
#include <QPainter>

TFormPageSetup::NowSource TFormPageSetup::fNow;

namespace {

const QString kTimeAmPm = QStringLiteral("h:mm:ss ap");
const QString kTime24 = QStringLiteral("h:mm:ss");
const QString kDateShort = QStringLiteral("MM/dd/yyyy");
const QString kDateLong = QStringLiteral("dddd, MMMM d, yyyy");

// English names and am/pm whatever the user's locale.
QString FormatNow(const QDateTime& now, const QString& form)
{
    return QLocale::c().toString(now, form, QCalendar());
}

} // namespace

void TFormPageSetup::SetNowSource(NowSource now)
{
    fNow = std::move(now);
}

QString TFormPageSetup::ParseHeaderOrFooter(const QString& text, int page, int pages, int* error)
{
    const QDateTime now = fNow ? fNow() : QDateTime::currentDateTime();
    RFile* file = gEdit ? gEdit->GetFile() : nullptr;
    auto fileTime = [file](const QString& form) {
        if (!file || file->GetSourceKind() != RFile::kDiskFile)
            return QString();
        return file->GetWriteTimeLocalString(form);
    };
    auto fail = [error] {
        if (error)
            *error = -1;
        return QString();
    };

    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return fail();
        switch (text[i].unicode()) {
        case u'f':
            out += file ? R_GetBaseName(file->GetName()) : QString();
            break;
        case u'F':
            out += file ? file->GetName() : QString();
            break;
        case u'p':
            out += QString::number(page + 1);
            break;
        case u'P':
            out += QString::number(pages);
            break;
        case u't':
            out += fileTime(kTimeAmPm);
            break;
        case u'T':
            out += fileTime(kTime24);
            break;
        case u'd':
            out += fileTime(kDateShort);
            break;
        case u'D':
            out += fileTime(kDateLong);
            break;
        case u'%':
            out += u'%';
            break;
        case u'c': {
            if (++i >= text.size())
                return fail();
            const QChar k = text[i];
            if (k == u't')
                out += FormatNow(now, kTimeAmPm);
            else if (k == u'T')
                out += FormatNow(now, kTime24);
            else if (k == u'd')
                out += FormatNow(now, kDateShort);
            else if (k == u'D')
                out += FormatNow(now, kDateLong);
            else
                return fail();
            break;
        }
        default:
            return fail();
        }
    }
    if (error)
        *error = 0;
    return out;
}

void TFormPageSetup::RenderHeader(QPainter* painter, const QRect& rect, int page, int pages)
{
    if (fMarginTop == 0)
        return;
    const int onePoint = fDpiY / 72;
    const int gap = fDpiY / 18;
    // The text ends a point above the line, which lies four points above the body.
    const QString texts[] = {fHeaderLeft, fHeaderCenter, fHeaderRight};
    RenderBand(painter, rect.translated(0, -(gap + onePoint)), texts, Qt::AlignBottom, page, pages, fShowHeaderLine,
               QLine(rect.left(), rect.bottom() - gap, rect.right(), rect.bottom() - gap));
}

void TFormPageSetup::RenderFooter(QPainter* painter, const QRect& rect, int page, int pages)
{
    if (fMarginBottom == 0)
        return;
    const int onePoint = fDpiY / 72;
    const int gap = fDpiY / 18;
    const QString texts[] = {fFooterLeft, fFooterCenter, fFooterRight};
    RenderBand(painter, rect.translated(0, onePoint + gap), texts, Qt::AlignTop, page, pages, fShowFooterLine,
               QLine(rect.left(), rect.top(), rect.right(), rect.top()));
}

void TFormPageSetup::RenderBand(QPainter* painter, const QRect& text, const QString* texts, int vertical, int page,
                                int pages, int showLine, const QLine& line)
{
    painter->setBrush(Qt::white);
    painter->setPen(Qt::black);
    const int horizontal[] = {Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        const QString shown = ParseHeaderOrFooter(texts[i], page, pages);
        if (!shown.isEmpty())
            painter->drawText(text, horizontal[i] | vertical, shown);
    }
    painter->setPen(QPen(Qt::black, fDpiY / 72));
    if (showLine)
        painter->drawLine(line);
}
