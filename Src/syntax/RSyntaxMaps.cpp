// Building a definition's query maps from the sections of its definition file.
#include "RMessages.h"
#include "RSyntax.h"
#include "RSyntaxMap.h"
#include "RUtilPath.h"

int RSyntax::CreateMaps(int wait)
{
    if (!fNeedRebuild.load())
        return 0;
    // One builder at a time. Painting does without maps for now rather than wait: a parse thread that builds them
    // tells the document once it is done. The parse thread waits for another build and uses its maps.
    std::unique_lock build(fBuildMutex, std::defer_lock);
    if (wait)
        build.lock();
    else if (!build.try_lock())
        return -1;
    if (!fNeedRebuild.load())
        return 0;
    std::unique_lock lock(*fLock);
    ResetMaps();
    if (InstallSyntax(1) != 0 || !GetLanguage())
        return -1;
    BufferList buffers;
    if (ReadSyntaxFile(fSyntaxFile, buffers) != 0)
        return -1;
    int error = 0;
    qint64 errorOffset = 0;
    int errorType = 0;
    fHighlightMap.reset(CreateMap(buffers, nullptr, RSyntaxMap::kHighlight, &error, &errorOffset, &errorType));
    if (!error)
        fInjectionMap.reset(CreateMap(buffers, "injection", RSyntaxMap::kInjection, &error, &errorOffset, &errorType));
    if (!error)
        fMatchMap.reset(CreateMap(buffers, "match", RSyntaxMap::kMatch, &error, &errorOffset, &errorType));
    if (!error)
        fFoldMap.reset(CreateMap(buffers, "fold", RSyntaxMap::kFold, &error, &errorOffset, &errorType));
    buffers.clear();
    fNeedRebuild.store(0);
    lock.unlock();
    build.unlock();
    // Reported once the lock is free: placing the cursor in an open definition file may wait for the main thread,
    // which may itself be waiting to read these maps.
    if (error)
        ReportMapError(errorOffset, errorType);
    return 0;
}

RSyntaxMap* RSyntax::CreateMap(const BufferList& buffers, const char* section, int type, int* error,
                               qint64* errorOffset, int* errorType)
{
    int length = 0;
    std::vector<Piece> pieces;
    const QByteArray text = ExtractSyntaxSection(section, buffers, &length, &pieces);
    if (text.isNull())
        return nullptr;
    auto* map = new RSyntaxMap(type, this);
    int offset = 0;
    int kind = 0;
    if (map->CreateMap(text.constData(), length, &offset, &kind) != 0) {
        if (errorOffset)
            *errorOffset = SectionToFileOffset(pieces, offset);
        if (errorType)
            *errorType = kind;
        if (error)
            *error = 1;
    } else {
        map->BuildStyleMap();
    }
    return map;
}

qint64 RSyntax::SectionToFileOffset(const std::vector<Piece>& pieces, qint64 offset)
{
    qint64 remainder = offset;
    for (const Piece& piece : pieces) {
        if (piece.length > remainder)
            return piece.offset + remainder;
        remainder -= piece.length;
    }
    // At or past the end of the text: the end of the last piece.
    return pieces.empty() ? offset : pieces.back().offset + pieces.back().length + remainder;
}

QString RSyntax::QueryErrorText(int errorType)
{
    switch (errorType) {
    case 1:
        return QStringLiteral("Syntax error");
    case 2:
        return QStringLiteral("Node type error");
    case 3:
        return QStringLiteral("Field error");
    case 4:
        return QStringLiteral("Capture error");
    case 5:
        return QStringLiteral("Structure error");
    case 6:
        return QStringLiteral("Language error");
    default:
        return QStringLiteral("Parse error");
    }
}

void RSyntax::ReportMapError(qint64 fileOffset, int errorType) const
{
    const QString path = ResolveFilename(fSyntaxFile);
    QString where = QStringLiteral("byte %1").arg(fileOffset);
    qint64 line = 0;
    int column = 0;
    if (RSyntaxDocuments* documents = R_GetSyntaxDocuments();
        documents && documents->ShowErrorPosition(path, fileOffset, &line, &column))
        where = QStringLiteral("line %1(%2)").arg(line).arg(column);
    R_ShowStatusWarning(
        QStringLiteral("Error in syntax '%1' at %2: %3.").arg(R_GetBaseName(path, 0), where, QueryErrorText(errorType)),
        -1, 0);
}
