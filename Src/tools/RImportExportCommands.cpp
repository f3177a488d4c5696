// Insert File, Overwrite File, Import Hex and Export Hex, and the bridge's import, export and insert requests.

#include "RImportExportCommands.h"

#include "FormEdit.h"
#include "FormExport.h"
#include "RCompileConnect.h"
#include "RConfig.h"
#include "REditCommands.h"
#include "REditZyq.h"
#include "RExport.h"
#include "RExportNames.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RFileFactory.h"
#include "RImport.h"
#include "RImportExportFiles.h"
#include "RImportExportHost.h"
#include "RImportNames.h"
#include "RMessages.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Undo kinds of the two insert commands; the undo menu names them.
constexpr int kUndoInsertFile = 8;
constexpr int kUndoOverwriteFile = 36;
// The dialog folders of the import and export commands.
constexpr int kImportFolder = 2;
constexpr int kExportFolder = 3;
// The last import filter's values besides an import type + 1.
constexpr int kAllImportFilter = 0;
constexpr int kAllFilesFilter = 10;

QString FolderOf(const QString& name)
{
    const QString folder = QFileInfo(name).absolutePath();
    return QFileInfo(folder).isDir() ? folder + QLatin1Char('/') : QString();
}

// A private scratch name beside target, made exclusively so nothing planted there is written through.
QString MakeScratchBeside(const QString& target)
{
    const QFileInfo info(target);
    for (int n = 0; n < 100; ++n) {
        const QString candidate =
            info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".%1.part").arg(n);
        if (FILE* made = R_FOpen(candidate, "wbx")) {
            std::fclose(made);
            return candidate;
        }
    }
    return QString();
}

} // namespace

RImportExportCommands::RImportExportCommands(RImportExportHost& host) : fHost(host) {}

RImportExportCommands::~RImportExportCommands() = default;

int RImportExportCommands::DropImportType(const QString& fileName)
{
    const int type = RImport::MatchImportType(fileName);
    const bool intel = type == 4 && gConfig && gConfig->fIntelHexOnDrop;
    const bool motorola = type == 5 && gConfig && gConfig->fMotorolaHexOnDrop;
    return intel || motorola ? type : 0;
}

QString RImportExportCommands::GetImportFilter()
{
    QString filter = QLatin1String(gAllImportNames);
    for (const char* name : gImportNames)
        filter += QStringLiteral(";;") + QLatin1String(name);
    return filter + QStringLiteral(";;All Files (*)");
}

QString RImportExportCommands::GetExportFilter()
{
    return R_GetExportFilter();
}

QString RImportExportCommands::GetFilterExtension(const QString& filter, int n)
{
    return R_GetFilterExtension(filter, n);
}

int RImportExportCommands::InsertFile(TFormEdit* window, const QString& fileName, Rint64 position, int overwrite)
{
    RFile* target = window ? window->GetFile() : nullptr;
    if (!target)
        return -1;
    if (!overwrite && !target->CheckCanInsertBytes(1))
        return -1;

    RFile* source = fHost.FindOpenFile(fileName, RFile::kTemporary);
    // A source opened here and refused is closed again; one the undo steps read stays open until Close All.
    std::unique_ptr<RFile> opened;
    if (!source) {
        opened.reset(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        if (!opened || opened->Open(fileName, 1) == -1) {
            R_ShowError(QStringLiteral("A problem occurred loading file '") + fileName + QStringLiteral("':\n"));
            return -1;
        }
        source = opened.get();
    }
    const Rint64 size = source->GetSize();
    if (size <= 0) {
        R_ShowWarning(overwrite ? QStringLiteral("Cannot overwrite an empty file.")
                                : QStringLiteral("Cannot insert an empty file."));
        return -1;
    }
    position = std::clamp<Rint64>(position, 0, target->GetSize());

    Rint64 inserted = 0;
    if (overwrite) {
        const Rint64 after = target->GetSize() - position;
        if (position + size > target->GetSize() && !target->CheckCanInsertBytes(1))
            return -1;
        if (target->CheckReadOnly(1))
            return -1;
        // Both steps make one undo record: the bytes replaced and, past the end, the bytes appended.
        const Rint64 replaced = std::min(size, after);
        if (replaced > 0 && target->DeleteBytes(position, replaced, 0, 1) != replaced)
            return -1;
        inserted = target->InsertFromFile(position, size, source, 0, 1);
        target->MarkUndoEndRecord(kUndoOverwriteFile);
        if (inserted <= 0)
            return -1;
        R_ShowStatusMessage(RFile::OpMessage("Overwrote", inserted, 0));
    } else {
        inserted = target->InsertFromFile(position, size, source, 1, 0);
        if (inserted <= 0)
            return -1;
        REditCommands::NameNewestStep(target, kUndoInsertFile);
        R_ShowStatusMessage(RFile::OpMessage("Inserted", inserted, 0));
    }
    (void)opened.release(); // the inserted bytes are read from it, as long as undo can bring them back
    window->SetCursor(position + inserted, 0, -1, REditZyq::kScrollMinimalAtOnce, -1);
    window->SetSelection(position, inserted, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    fHost.UpdateUndoMenu();
    return 0;
}

int RImportExportCommands::InsertFile(int overwrite)
{
    TFormEdit* window = fHost.ActiveDocument();
    RFile* file = window ? window->GetFile() : nullptr;
    if (!file)
        return -1;
    if (!overwrite && !file->CheckCanInsertBytes(1))
        return -1;
    fHost.SaveFocus();
    const QString folder = Files()->LastFolder();
    const QString name = RFileDialog::getOpenFileName(
        fHost.DialogParent(), overwrite ? QStringLiteral("Overwrite File") : QStringLiteral("Insert File"), folder,
        QStringLiteral("All Files (*)"));
    if (name.isEmpty()) {
        fHost.ReturnFocus();
        return 0;
    }
    if (fHost.ActiveDocument() == window) {
        InsertFile(window, name, window->GetCursorPos(), overwrite);
        fHost.CheckValidInterface(window);
    }
    const QString chosenFolder = FolderOf(name);
    if (!chosenFolder.isEmpty())
        Files()->SetLastFolder(chosenFolder);
    fHost.ReturnFocus();
    return 1;
}

int RImportExportCommands::ImportFile(const QString& fileName, int type, int showErrors, RDocumentLink** editOut)
{
    if (editOut)
        *editOut = nullptr;
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (!file)
        return -1;
    file->Create(fHost.FreeDocumentName(R_GetFileNameNoExt(fileName)), 0);

    // A script's import brings its own settings, for this import only.
    struct SavedSettings
    {
        bool active = false;
        QString importByte;
        int intel = 0;
        int motorola = 0;
        ~SavedSettings()
        {
            if (active && gConfig) {
                gConfig->fImportByte = importByte;
                gConfig->fIntelHexAddressing = intel;
                gConfig->fMotorolaAddressing = motorola;
            }
        }
    } saved;
    if ((showErrors & RCompileConnect::kImportSettings) && gConfig) {
        saved.importByte = gConfig->fImportByte;
        saved.intel = gConfig->fIntelHexAddressing;
        saved.motorola = gConfig->fMotorolaAddressing;
        saved.active = true;
        const int words = (showErrors & RCompileConnect::kImportWordAddresses) ? 1 : 0;
        gConfig->fIntelHexAddressing = words;
        gConfig->fMotorolaAddressing = words;
        if (showErrors & RCompileConnect::kImportDefaultByte)
            gConfig->fImportByte = QString::number((showErrors >> 8) & 0xFF);
    }

    RImport importer;
    const int result = importer.ImportData(type, fileName, file.get());
    if (result < 0) {
        if (showErrors & RCompileConnect::kImportShowErrors) {
            if (result == -1)
                R_ShowError(QStringLiteral("File '") + fileName + QStringLiteral("' could not be opened."));
            else if (result == -2)
                R_ShowStatusWarning(QStringLiteral("File '") + fileName +
                                    QStringLiteral("' did not contain any data to import."));
            else if (result == -3)
                R_ShowStatusWarning(QStringLiteral("Unknown data format for file '") + fileName + QStringLiteral("'."));
        }
        return result;
    }

    // The document's bytes go into its edit journal as one insert: a never-saved document has nothing else to
    // rebuild it from after a crash.
    const Rint64 size = file->GetSize();
    if (size > 0) {
        QByteArray bytes;
        bytes.resize(qsizetype(size));
        auto* buffer = reinterpret_cast<unsigned char*>(bytes.data());
        if (file->ReadBytes(0, size, buffer, 0) != size || file->DeleteBytes(0, size, -1, 1) != size ||
            file->InsertBytes(0, size, buffer, 0, 1, 1) != size) {
            if (showErrors & RCompileConnect::kImportShowErrors)
                R_ShowError(QStringLiteral("File '") + fileName + QStringLiteral("' could not be imported."));
            return -1;
        }
    }
    RFile* imported = file.release();
    imported->SetModified(1);
    TFormEdit* window = fHost.ShowNewDocument(imported);
    // The insert was journalled before the document had a view to ask for its recovery file.
    if (window)
        window->TriggerAutoRecovery();
    const QString base = R_GetBaseName(fileName);
    const Rint64 startingAddress = imported->GetStartingAddress();
    if (result == 0) {
        QString text = RFile::OpMessage(type == RImport::kIntel      ? "Imported Intel Hex"
                                        : type == RImport::kMotorola ? "Imported Motorola"
                                                                     : "Imported",
                                        imported->GetSize(), 0);
        if (startingAddress != 0)
            text += QStringLiteral(" (Starting address: ") + RFile::CountMessage(startingAddress) + QLatin1Char(')');
        R_ShowStatusMessage(text);
    } else if (result > RImport::kCutShortRemark) {
        R_ShowStatusWarning(QStringLiteral("Line length was not divisible by 4 on line %1 of file '%2'. File may be "
                                           "imported incorrectly.")
                                .arg(result - RImport::kCutShortRemark)
                                .arg(base));
    } else if (result > RImport::kChecksumRemark) {
        R_ShowStatusWarning(QStringLiteral("Invalid checksum detected on line %1 of file '%2'.")
                                .arg(result - RImport::kChecksumRemark)
                                .arg(base));
    } else {
        R_ShowStatusWarning(
            QStringLiteral("Invalid text bytes detected on line %1 of file '%2'.").arg(result).arg(base));
    }
    if (window && startingAddress > 0)
        window->SetStartingAddress(startingAddress, 1);
    if (editOut)
        *editOut = window;
    return result;
}

void RImportExportCommands::ImportHex()
{
    const int last = gConfig ? gConfig->fImportFormat : kAllImportFilter;
    QString selected = last == kAllImportFilter               ? QLatin1String(gAllImportNames)
                       : last >= 1 && last <= kNumImportNames ? QLatin1String(gImportNames[last - 1])
                                                              : QStringLiteral("All Files (*)");
    fHost.SaveFocus();
    const QString folder = gConfig ? gConfig->GetLastDir(kImportFolder, QString()) : QString();
    const QStringList names = RFileDialog::getOpenFileNames(fHost.DialogParent(), QStringLiteral("Import File"), folder,
                                                            GetImportFilter(), &selected);
    if (names.isEmpty()) {
        fHost.ReturnFocus();
        return;
    }
    int filter = kAllFilesFilter;
    if (selected == QLatin1String(gAllImportNames))
        filter = kAllImportFilter;
    for (int type = 0; type < kNumImportNames; ++type) {
        if (selected == QLatin1String(gImportNames[type]))
            filter = type + 1;
    }
    if (gConfig) {
        gConfig->fImportFormat = filter;
        const QString chosenFolder = FolderOf(names.first());
        if (!chosenFolder.isEmpty())
            gConfig->SetLastDir(kImportFolder, chosenFolder);
    }
    for (const QString& name : names) {
        const int type = filter >= 1 && filter <= kNumImportNames ? filter - 1 : fHost.MatchImportType(name);
        ImportFile(name, type, 1, nullptr);
    }
}

int RImportExportCommands::ExportToReplace(int format, const QString& fileName, RFile* file, TFormEdit* view,
                                           Rint64 address, Rint64 start, Rint64 size, int bytesPerRow, int writeWords,
                                           int hexSpaces, int hexLinefeeds, int hexLowerCase, int showStatus,
                                           bool* writeFailed)
{
    // The text goes to a scratch file beside the target, which takes the target's place only when complete: a
    // failed export leaves an existing file as it was.
    *writeFailed = false;
    const QString scratch = MakeScratchBeside(fileName);
    if (scratch.isEmpty())
        return -1;
    RExport exporter;
    int result = exporter.ExportData(format, scratch, file, view, address, start, size, bytesPerRow, writeWords,
                                     hexSpaces, hexLinefeeds, hexLowerCase, showStatus);
    *writeFailed = exporter.WriteFailed();
    if (result >= 0 &&
        std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(fileName).constData()) != 0)
        result = -1;
    if (result < 0)
        QFile::remove(scratch);
    return result;
}

void RImportExportCommands::ExportHex()
{
    TFormEdit* window = fHost.ActiveDocument();
    RFile* file = window ? window->GetFile() : nullptr;
    if (!file)
        return;
    if (!FormExport)
        FormExport = new TFormExport(fHost.DialogParent(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                               Qt::WindowCloseButtonHint);
    const int lastType = gConfig ? std::clamp(gConfig->fExportFormat, 0, kNumExportNames - 1) : 0;
    const QString saveName = file->GetSaveAsFilename();
    const QString folder = gConfig ? gConfig->GetLastDir(kExportFolder, FolderOf(saveName)) : FolderOf(saveName);
    QString suggested =
        R_SetExtension(R_GetBaseName(saveName), GetFilterExtension(QLatin1String(gExportNames[lastType]), 0));
    if (!folder.isEmpty())
        suggested = QDir(folder).filePath(suggested);

    fHost.SaveFocus();
    FormExport->Setup(lastType, R_GetBaseName(file->GetName()));
    FormExport->SetFileName(suggested);
    if (FormExport->exec() == QDialog::Accepted && fHost.ActiveDocument() == window) {
        const QString name = FormExport->GetFileName();
        const int type = FormExport->GetExportType();
        if (gConfig) {
            gConfig->fExportFormat = type;
            const QString chosenFolder = FolderOf(name);
            if (!chosenFolder.isEmpty())
                gConfig->SetLastDir(kExportFolder, chosenFolder);
        }
        bool writeFailed = false;
        const int result = ExportToReplace(
            type, name, file, window, FormExport->GetAddress(), FormExport->GetStart(), FormExport->GetSize(),
            FormExport->GetWidth(), FormExport->GetWriteShorts(type), gConfig ? gConfig->fHexTextSpaces : 1,
            gConfig ? gConfig->fHexTextLinefeeds : 1, gSettings ? gSettings->lowercaseHex : 0, 1, &writeFailed);
        if (result >= 0) {
            R_ShowStatusMessage(QStringLiteral("Exported file '") + name + QStringLiteral("'."));
        } else {
            const int code = result == -2 && writeFailed ? -3 : result;
            switch (code) {
            case -1:
                R_ShowError(QStringLiteral("File could not be opened for writing."));
                break;
            case -2:
                R_ShowError(QStringLiteral("Could not export. File format does not support output or addresses this "
                                           "large."));
                break;
            case -3:
                R_ShowError(QStringLiteral("Error writing to file. Disk may be full."));
                break;
            case -4:
                R_ShowError(QStringLiteral("When exporting shorts, the bytes per row must be even."));
                break;
            case -5:
                R_ShowError(QStringLiteral("Bytes per row must be a multiple of 3."));
                break;
            case -6:
                R_ShowError(QStringLiteral("Cannot export more than 63 bytes per row for uuencoded data."));
                break;
            default:
                break;
            }
        }
    }
    fHost.ReturnFocus();
}

int RImportExportCommands::ExportFile(int format, const QString& fileName, RFile* file, TFormEdit* edit, Rint64 start,
                                      Rint64 size, Rint64 address, int bytesPerRow, int writeWords, int hexSpaces,
                                      int hexLinefeeds)
{
    bool writeFailed = false;
    return ExportToReplace(format, fileName, file, edit, address, start, size, bytesPerRow, writeWords, hexSpaces,
                           hexLinefeeds, 0, 1, &writeFailed);
}

RImportExportFiles* RImportExportCommands::Files()
{
    if (!fFiles)
        fFiles = std::make_unique<RImportExportFiles>(fHost.DialogParent(), fHost.WindowLink());
    return fFiles.get();
}
