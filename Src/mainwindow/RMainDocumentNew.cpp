// New documents, their comment headers and file filters, and how a document's display profile and syntax are
// detected and changed.

#include "RMainDocumentNew.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RInterfaceHistory.h"
#include "RLinefeeds.h"
#include "RNewFileOptions.h"
#include "RStatusBar.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RUtilMask.h"
#include "RUtilPath.h"

#include <QAction>
#include <QCoreApplication>
#include <algorithm>

namespace {

constexpr int kCalculatorSyntax = 2;
// The first bytes an identifying expression sees.
constexpr Rint64 kSyntaxIDBytes = 2048;

bool IsOpenDocumentName(const QString& name)
{
    bool found = false;
    RFile::ForEachOpenFile([&](RFile* file) {
        found = file->GetType() == RFile::kDocument && file->GetName() == name;
        return !found;
    });
    return found;
}

} // namespace

QString RMainDocumentNew::GetUniqueFilename(const QString& pattern)
{
    // Only open documents count: a name on disk is not in the way of a document that lives in memory.
    const bool placeholder = pattern.contains(QLatin1Char('%'));
    for (int n = 1;; ++n) {
        const QString candidate = placeholder ? pattern.arg(n) : pattern + QString::number(n);
        if (!IsOpenDocumentName(candidate))
            return candidate;
    }
}

int RMainDocumentNew::CalculateFileTypeFromFilename(const QString& name)
{
    if (name.startsWith(QLatin1String("Template")))
        return 2;
    if (name.startsWith(QLatin1String("Script")))
        return 1;
    return 0;
}

QString RMainDocumentNew::GetFilter()
{
    return QStringLiteral("All Files (*)");
}

QString RMainDocumentNew::GetScriptFilter()
{
    return QStringLiteral("Zyq Script Files (*.zsc);;All Files (*)");
}

QString RMainDocumentNew::GetTemplateFilter()
{
    return QStringLiteral("Binary Templates (*.bt);;All Files (*)");
}

QString RMainDocumentNew::GetSyntaxFilter()
{
    return QStringLiteral("Syntax Files (*.syntaxzyq);;All Files (*)");
}

QByteArray RMainDocumentNew::GetHeaderText(int kind)
{
    if (kind != 1 && kind != 2)
        return QByteArray();
    const QByteArray rule = "//" + QByteArray(48, '-') + '\n';
    QByteArray text = rule;
    text += "//--- Zyq Editor v" + QByteArray(RApplication::kVersion) +
            (kind == 2 ? " Binary Template\n" : " Script File\n");
    text += "//\n";
    text += "//      File: \n";
    text += "//   Authors: \n";
    text += "//   Version: \n";
    text += "//   Purpose: \n";
    text += "//  Category: \n";
    if (kind == 2) {
        text += "// File Mask: \n";
        text += "//  ID Bytes: \n";
    }
    text += "//   History: \n";
    text += rule;
    return text;
}

int RMainDocumentNew::InsertHeader(RFile* file, int kind)
{
    const QByteArray text = GetHeaderText(kind);
    if (!file || text.isEmpty())
        return 0;
    const Rint64 inserted =
        file->InsertBytes(0, text.size(), reinterpret_cast<const unsigned char*>(text.constData()), 0, 1);
    return inserted > 0 ? int(inserted) : 0;
}

TFormEdit* RMainDocumentNew::CreateFile(int kind, bool runTemplates)
{
    // The calculator's name is never numbered.
    QString name;
    switch (kind) {
    case 1:
        name = GetUniqueFilename(QStringLiteral("Script%1.zsc"));
        break;
    case 2:
        name = GetUniqueFilename(QStringLiteral("Template%1.bt"));
        break;
    case 3:
        name = QStringLiteral("Calculator");
        break;
    default:
        name = GetUniqueFilename(QStringLiteral("Untitled"));
        break;
    }

    // In memory only until it is saved.
    RFile* file = RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile);
    if (!file)
        return nullptr;
    if (file->Create(name, 0) == -1) {
        delete file;
        return nullptr;
    }

    TFormEdit* window = fWindow.CreateEditWindow(file, true, kind, true, -1, -1, false);
    if (kind == 3)
        window->SetIsCalculator(1);

    // The cursor goes after the header once the window has laid itself out.
    const int header = InsertHeader(file, kind);
    if (header > 0) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (gEdit)
            gEdit->SetCursor(header, 0, -1, REditZyq::kScrollMinimal, 0);
    }

    if (gEdit) {
        gEdit->CheckAddBOMMark();
        if (gEdit->HasTextInterface())
            gEdit->CreateLinefeeds();
    }

    if (runTemplates && gEdit && !gSafeMode)
        fWindow.TemplateCommands()->LoadTemplateForFile(gEdit, name);
    return window;
}

int RMainDocumentNew::CreateFileWithInterface(const QString& profileName, bool runTemplates)
{
    CreateFile(0, runTemplates);
    return ChangeFileInterface(gEdit, profileName, 1, 1);
}

void RMainDocumentNew::ActivateNewFile(const QString& typeName)
{
    // A type that no longer exists is ignored.
    RNewFileOptions* type = gConfig ? gConfig->FindNewFileOption(typeName) : nullptr;
    if (!type)
        return;

    // 2, 3.
    CreateFile(0, false);
    TFormEdit* window = gEdit;
    if (!window)
        return;
    ChangeFileInterface(window, gConfig->FindInterface(type->fInterfaceID), 1, 1);

    if (type->fSyntaxID > 0)
        window->SetSyntaxID(type->fSyntaxID, 0);

    if (type->fWordWrap && window->HasTextInterface())
        window->SetWordWrap(1);
}

RInterface* RMainDocumentNew::FindInterfaceByType(int type, int charSet)
{
    if (!gConfig)
        return nullptr;
    QString name;
    if (type == 1)
        name = QStringLiteral("&Hex");
    else if (type == 2)
        name = QStringLiteral("Ta&gged");
    else if (type == 0)
        name = charSet == 3    ? QStringLiteral("E&BCDIC")
               : charSet == 20 ? QStringLiteral("UTF-&8")
               : charSet == 4  ? QStringLiteral("&Unicode")
                               : QStringLiteral("&Text");
    if (!name.isEmpty())
        if (RInterface* profile = gConfig->FindInterface(name))
            return profile;

    // The user may have renamed the built-in profiles: the first fitting one in list order.
    RInterface* firstText = nullptr;
    for (int i = 0; i < gConfig->fInterfaces.GetCount(); ++i) {
        auto* profile = static_cast<RInterface*>(gConfig->fInterfaces.Get(i));
        if (profile->fID == TFormEdit::kScriptInterfaceID || profile->fID == TFormEdit::kTemplateInterfaceID)
            continue;
        if (type == 1 && profile->IsHexInterface())
            return profile;
        if (type == 0 && !profile->IsHexInterface()) {
            if (profile->fCharSetID == charSet)
                return profile;
            if (!firstText)
                firstText = profile;
        }
    }
    return type == 0 ? firstText : nullptr;
}

RInterface* RMainDocumentNew::AutoDetectInterface(RFile* file, int* endianOut, int* charSetOut)
{
    int endian = -1;
    int charSet = -1;
    RInterface* profile = nullptr;
    if (!file || file->GetSize() == 0) {
        profile = FindInterfaceByType(0, -1);
    } else {
        const int type = file->AutoDetectFileType(&endian, &charSet);
        profile = FindInterfaceByType(type, charSet);
    }
    if (endianOut)
        *endianOut = endian;
    if (charSetOut)
        *charSetOut = charSet;
    return profile;
}

int RMainDocumentNew::AutoDetectSyntax(RFile* file, int charSet, int endian)
{
    if (!file)
        return -1;
    const QString name = file->GetName();
    if (name == QLatin1String("Calculator"))
        return kCalculatorSyntax;

    // The first bytes are read once, when the first syntax with an identifying expression is reached.
    QByteArray head;
    bool headRead = false;
    for (const QString& candidate : {name, R_GetBaseName(name)}) {
        for (RSyntax* syntax : R_SyntaxList().Items()) {
            const QString masks = syntax->fFileMask;
            if (masks.isEmpty() || !R_MatchMaskMultiple(masks, candidate, true, 1))
                continue;
            if (syntax->fIDRegex.isEmpty())
                return syntax->fID;
            if (!headRead) {
                head.resize(qsizetype(std::min(file->GetSize(), kSyntaxIDBytes)));
                const Rint64 got =
                    head.isEmpty() ? 0
                                   : file->ReadBytes(0, head.size(), reinterpret_cast<unsigned char*>(head.data()), 1);
                head.resize(qsizetype(std::max<Rint64>(got, 0)));
                headRead = true;
            }
            if (syntax->MatchIDRegex(reinterpret_cast<const unsigned char*>(head.constData()), int(head.size()),
                                     charSet, endian))
                return syntax->fID;
        }
    }
    return -1;
}

void RMainDocumentNew::SetEditorInterface(TFormEdit* window, RInterface* profile, int endian, int wordWrap,
                                          int columnMode, int charSet, int dataWidth)
{
    Q_UNUSED(columnMode);
    if (!window || !profile)
        return;
    // The profile carries the byte order into the window for this call only.
    const int savedEndian = profile->fEndian;
    if (endian != -1)
        profile->fEndian = endian;
    // 2, 3.
    window->SetInterface(profile, 0);
    if (wordWrap != -1)
        window->SetWordWrap(wordWrap);
    const int current = window->GetUseDefaultCharSet() ? profile->fCharSetID : window->GetCharSetIDValue();
    if (charSet != -1 && charSet != current) {
        window->SetUseDefaultCharSet(0);
        window->SetCharSetID(charSet);
    }
    if (dataWidth != -1)
        window->SetBytesPerLine(dataWidth);
    window->ApplyInterface(0);
    CheckValidInterface(window);
    profile->fEndian = savedEndian;
}

void RMainDocumentNew::CheckValidInterface(TFormEdit* window)
{
    if (!window || !window->HasTextInterface())
        return;
    RLinefeeds* index = window->GetLinefeeds();
    if (index && index->GetNumLines() >= 1)
        return;
    RInterface* hex = gConfig ? gConfig->FindInterface(window->GetHexInterfaceID()) : nullptr;
    if (!hex || !hex->IsHexInterface())
        hex = FindInterfaceByType(1, -1);
    if (!hex)
        return;
    window->SetInterface(hex, 0);
    window->ApplyInterface(0);
    window->ClearLinefeeds();
}

int RMainDocumentNew::ChangeFileInterface(TFormEdit* window, RInterface* profile, int clearLineIndex, int checkBOM)
{
    if (!window || !profile)
        return -1;
    window->SetInterface(profile, 0);
    window->ApplyInterface(0);
    if (clearLineIndex && profile->IsHexInterface())
        window->ClearLinefeeds();
    CheckValidInterface(window);
    if (checkBOM)
        window->CheckAddBOMMark();
    if (window == gEdit) {
        fWindow.Status()->UpdateStatusBar();
        fWindow.UpdateMenuView(0);
        fWindow.UpdateMenuFormat();
    }
    return 0;
}

int RMainDocumentNew::ChangeFileInterface(TFormEdit* window, const QString& profileName, int clearLineIndex,
                                          int checkBOM)
{
    return ChangeFileInterface(window, gConfig ? gConfig->FindInterface(profileName) : nullptr, clearLineIndex,
                               checkBOM);
}

void RMainDocumentNew::SaveLastUsedInterface(TFormEdit* window)
{
    if (!window || !window->GetFile() || !gConfig || !gConfig->fInterfaceHistory)
        return;
    const int other = window->HasTextInterface() ? window->GetHexInterfaceID() : window->GetTextInterfaceID();
    gConfig->fInterfaceHistory->Add(window->GetFile()->GetName(), window->GetInterfaceID(), window->GetEndian(),
                                    window->GetWordWrap(), window->GetColumnMode(), other,
                                    window->GetUseDefaultCharSet() ? -1 : window->GetCharSetIDValue(),
                                    window->GetBytesPerLine(), window->IsSyntaxChosen() ? window->GetSyntaxID() : -1);
}
