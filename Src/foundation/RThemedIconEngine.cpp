#include "RThemedIconEngine.h"

#include "RColor.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <atomic>
#include <utility>

namespace {

std::atomic<int> gDecodedFiles{0};

// The images are the program's own PNG files, which their signature tells; the image reader, which probes every
// format it knows, answers for anything else.
bool CanDecode(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.read(8) == QByteArrayLiteral("\x89PNG\r\n\x1a\n"))
        return true;
    file.close();
    return QImageReader(fileName).canRead();
}

} // namespace

RThemedIconEngine::RThemedIconEngine(const RThemedIconEngine& other)
    : QIconEngine(other), fPending(other.fPending), fLight(other.fLight), fDark(other.fDark), fHasDark(other.fHasDark)
{
}

QString RThemedIconEngine::DarkVariantName(const QString& fileName)
{
    // Names such as name_20.png or name_32x32@2x.png: the size the command images carry in their names.
    static const QRegularExpression sized(QStringLiteral("^(.*_\\d+(?:x\\d+)?)(@\\dx)?\\.png$"));
    const QRegularExpressionMatch m = sized.match(fileName);
    if (!m.hasMatch())
        return QString();
    return m.captured(1) + QStringLiteral("Lt") + m.captured(2) + QStringLiteral(".png");
}

int RThemedIconEngine::DecodedFiles()
{
    return gDecodedFiles.load(std::memory_order_relaxed);
}

void RThemedIconEngine::addFile(const QString& fileName, const QSize&, QIcon::Mode mode, QIcon::State state)
{
    if (!fileName.isEmpty())
        fPending.append({fileName, mode, state});
}

void RThemedIconEngine::Decode()
{
    if (fPending.isEmpty())
        return;
    const QList<PendingFile> files = std::exchange(fPending, {});
    for (const PendingFile& file : files)
        DecodeFile(file);
}

void RThemedIconEngine::DecodeFile(const PendingFile& file)
{
    const QString& fileName = file.name;
    const QIcon::Mode mode = file.mode;
    const QIcon::State state = file.state;
    gDecodedFiles.fetch_add(1, std::memory_order_relaxed);
    // QPixmap rather than QIcon::addFile, which would come back here.
    const QPixmap light(fileName);
    if (light.isNull())
        return;
    fLight.addPixmap(light, mode, state);
    const QString darkName = DarkVariantName(fileName);
    const QPixmap dark = darkName.isEmpty() || !QFile::exists(darkName) ? QPixmap() : QPixmap(darkName);
    if (!dark.isNull())
        fHasDark = true;
    fDark.addPixmap(dark.isNull() ? light : dark, mode, state);
}

void RThemedIconEngine::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state)
{
    // After the files added before it, as if they had been decoded at once.
    Decode();
    fLight.addPixmap(pixmap, mode, state);
    fDark.addPixmap(pixmap, mode, state);
}

const QIcon& RThemedIconEngine::Current()
{
    Decode();
    return fHasDark && R_IsDarkTheme() ? fDark : fLight;
}

void RThemedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    Current().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap RThemedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Current().pixmap(size, 1.0, mode, state);
}

QPixmap RThemedIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // size is in device pixels already.
    const qreal ratio = scale > 0 ? scale : 1.0;
    return Current().pixmap((QSizeF(size) / ratio).toSize(), ratio, mode, state);
}

QSize RThemedIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Current().actualSize(size, mode, state);
}

QList<QSize> RThemedIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return Current().availableSizes(mode, state);
}

bool RThemedIconEngine::isNull()
{
    // Layouts ask this of every tool button and tab they size, drawing none of them: an image's header answers.
    if (!fLight.isNull())
        return false;
    for (const PendingFile& file : std::as_const(fPending))
        if (CanDecode(file.name))
            return false;
    return true;
}

QString RThemedIconEngine::key() const
{
    return QStringLiteral("RThemedIconEngine");
}

QIconEngine* RThemedIconEngine::clone() const
{
    return new RThemedIconEngine(*this);
}
