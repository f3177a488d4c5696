#include "RPrintOutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The PDF writer does not report failed writes: a file cut short by a full disk lacks the trailer it ends with.
bool IsWholePdf(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32)
        return false;
    file.seek(file.size() - 32);
    return file.read(32).contains("%%EOF");
}

} // namespace

RPrintOutputFile::RPrintOutputFile(QPrinter* printer) : fPrinter(printer) {}

RPrintOutputFile::~RPrintOutputFile()
{
    Restore();
}

bool RPrintOutputFile::Begin()
{
    if (!fPrinter || fPrinter->outputFormat() != QPrinter::PdfFormat || fPrinter->outputFileName().isEmpty())
        return true;
    fTarget = fPrinter->outputFileName();
    const QFileInfo target(fTarget);
    if (target.isDir()) {
        fError = QStringLiteral("\"%1\" is a folder.").arg(QDir::toNativeSeparators(fTarget));
        return false;
    }
    fTemporary = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                                  QStringLiteral(".XXXXXX"));
    if (!fTemporary->open()) {
        fError = QStringLiteral("Cannot write \"%1\": %2.")
                     .arg(QDir::toNativeSeparators(fTarget), fTemporary->errorString());
        fTemporary.reset();
        return false;
    }
    fTemporary->close();
    fPrinter->setOutputFileName(fTemporary->fileName());
    return true;
}

bool RPrintOutputFile::Finish(bool cancelled)
{
    if (!fTemporary)
        return true;
    const QString written = fTemporary->fileName();
    Restore();
    if (cancelled) {
        fTemporary.reset();
        return true;
    }
    if (!IsWholePdf(written)) {
        // The PDF writer keeps a failed write's state into the next job, which would fail as well: a new writer
        // takes its place (a change of PDF version makes one, with the printer's settings).
        const QPrinter::PdfVersion version = fPrinter->pdfVersion();
        fPrinter->setPdfVersion(version == QPrinter::PdfVersion_1_4 ? QPrinter::PdfVersion_A1b
                                                                    : QPrinter::PdfVersion_1_4);
        fPrinter->setPdfVersion(version);
        fError = QStringLiteral("Cannot write \"%1\": the file could not be written whole (is the disk full?).")
                     .arg(QDir::toNativeSeparators(fTarget));
        fTemporary.reset();
        return false;
    }
    // A temporary file is private to its owner; the printed one gets the mode of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(written).constData(), 0666 & ~mask);
    if (::rename(QFile::encodeName(written).constData(), QFile::encodeName(fTarget).constData()) != 0) {
        fError = QStringLiteral("Cannot write \"%1\": %2.")
                     .arg(QDir::toNativeSeparators(fTarget), QString::fromLocal8Bit(std::strerror(errno)));
        fTemporary.reset();
        return false;
    }
    fTemporary->setAutoRemove(false);
    fTemporary.reset();
    return true;
}

void RPrintOutputFile::Restore()
{
    if (fTemporary && fPrinter && fPrinter->outputFileName() != fTarget)
        fPrinter->setOutputFileName(fTarget);
}

QString RPrintOutputFile::DefaultName(const QString& documentName)
{
    const QFileInfo info(documentName);
    const QString folder = info.isAbsolute() ? info.absolutePath() : QDir::homePath();
    QString base = info.fileName();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    if (base.isEmpty())
        base = QStringLiteral("print");
    return folder + QLatin1Char('/') + base + QStringLiteral(".pdf");
}
