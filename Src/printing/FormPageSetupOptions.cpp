// The page setup settings, their configuration block and the one printer of the process.

#include "FormPageSetup.h"
#include "RConfigStream.h"

#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <cmath>
#include <limits>

QPrinter* TFormPageSetup::fPrinter = nullptr;
QFont* TFormPageSetup::fPrinterFont = nullptr;
int TFormPageSetup::fWidth = 0;
QString TFormPageSetup::fHeaderLeft;
QString TFormPageSetup::fHeaderCenter;
QString TFormPageSetup::fHeaderRight;
QString TFormPageSetup::fFooterLeft;
QString TFormPageSetup::fFooterCenter;
QString TFormPageSetup::fFooterRight;
int TFormPageSetup::fMarginTop = 0;
int TFormPageSetup::fMarginRight = 0;
int TFormPageSetup::fMarginBottom = 0;
int TFormPageSetup::fMarginLeft = 0;
int TFormPageSetup::fUnits = 0;
int TFormPageSetup::fOrientation = 0;
int TFormPageSetup::fShowHeaderLine = 0;
int TFormPageSetup::fShowFooterLine = 0;

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerCm = 567;
// Files from this version on hold the printer font.
constexpr int kFirstVersionWithFont = 11016;
// Files up to this version hold no line flags, and their header right is dropped.
constexpr int kLastVersionWithoutLines = 16022;

} // namespace

void TFormPageSetup::InitializeOptions()
{
    // The printer and its font live until the process ends, like the dialog that would otherwise own them.
    delete fPrinterFont;
    fPrinterFont = new QFont(QStringLiteral("Droid Sans Mono"), 12);
    fWidth = 16;
    fHeaderLeft = QStringLiteral("%F");
    fHeaderCenter.clear();
    fHeaderRight.clear();
    fFooterLeft.clear();
    fFooterCenter.clear();
    fFooterRight = QStringLiteral("Page %p of %P");
    fMarginTop = 1440;
    fMarginRight = 1080;
    fMarginBottom = 1440;
    fMarginLeft = 1080;
    fShowHeaderLine = 0;
    fShowFooterLine = 0;
    fUnits = 0;
    fOrientation = 0;
}

int TFormPageSetup::ReadOptions(FILE* file, int version)
{
    return StreamOptions(file, version, true);
}

int TFormPageSetup::WriteOptions(FILE* file, int version)
{
    return StreamOptions(file, version, false);
}

int TFormPageSetup::StreamOptions(FILE* file, int version, bool reading)
{
    RConfigStream io(file, reading, version);
    QString font = !reading && fPrinterFont ? fPrinterFont->toString() : QString();
    io.String(font);
    // A font description that does not parse leaves the font as it was.
    if (reading && version >= kFirstVersionWithFont && fPrinterFont) {
        QFont parsed = *fPrinterFont;
        if (parsed.fromString(font))
            *fPrinterFont = parsed;
    }
    io.Int(fWidth);
    io.String(fHeaderLeft);
    io.String(fHeaderCenter);
    io.String(fHeaderRight);
    io.String(fFooterLeft);
    io.String(fFooterCenter);
    io.String(fFooterRight);
    io.Int(fMarginTop);
    io.Int(fMarginRight);
    io.Int(fMarginBottom);
    io.Int(fMarginLeft);
    io.Int(fUnits);
    io.Int(fOrientation);
    if (!reading || version > kLastVersionWithoutLines) {
        io.Int(fShowHeaderLine);
        io.Int(fShowFooterLine);
    } else {
        fHeaderRight.clear();
    }
    return io.Check() ? 0 : -1;
}

QString TFormPageSetup::TwipsToText(int twips)
{
    // Formatted without the locale, so that no user's decimal comma reaches the field.
    return QString::number(twips / (fUnits ? double(kTwipsPerCm) : double(kTwipsPerInch)), 'f', 2);
}

int TFormPageSetup::TextToTwips(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // The C locale reads "1,5" as 15 unless it is told to refuse group separators.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return -1;
    const double twips = std::trunc(value * (fUnits ? kTwipsPerCm : kTwipsPerInch));
    // A product that does not fit a twips value is no margin.
    if (twips > std::numeric_limits<int>::max() || twips < std::numeric_limits<int>::min())
        return -1;
    return int(twips);
}

void TFormPageSetup::AllocatePrinter()
{
    if (fPrinter)
        return;
    fPrinter = new QPrinter(QPrinter::ScreenResolution);
    SetPrinterOrientation(fOrientation);
    fPrinter->setFullPage(true);
}

int TFormPageSetup::GetPrinterOrientation()
{
    return fPrinter && fPrinter->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

void TFormPageSetup::SetPrinterOrientation(int orientation)
{
    if (fPrinter)
        fPrinter->setPageOrientation(orientation ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TFormPageSetup::GetPrinterParameters()
{
    AllocatePrinter();
    fDpiX = fPrinter->logicalDpiX();
    fDpiY = fPrinter->logicalDpiY();
    const QPageLayout layout = fPrinter->pageLayout();
    fFullRect = layout.fullRectPixels(fPrinter->resolution());
    fPaintRect = layout.paintRectPixels(fPrinter->resolution());
}
