// How a new window's display profile and syntax are chosen from the per-file history, the name and the first bytes.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFile.h"
#include "RInterface.h"
#include "RInterfaceHistory.h"
#include "RMainDocumentNew.h"
#include "RSyntax.h"
#include "RSyntaxList.h"

namespace {

// Tagged text has a syntax of its own when nothing else chose one.
constexpr int kTaggedSyntax = 5;

} // namespace

RInterface* TFormZyqEd::SetupEditWindowInterface(TFormEdit* window, int fileKind, bool isNewFile, int* syntaxIDOut)
{
    if (syntaxIDOut)
        *syntaxIDOut = -1;
    if (!window || !gConfig)
        return nullptr;
    RFile* file = window->GetFile();
    const QString name = file ? file->GetName() : QString();
    const bool remember = gConfig->fRememberInterface && !isNewFile;
    const bool rememberSyntax = gConfig->fRememberLastSyntax != 0;
    const bool highlighting = gConfig->fSyntaxHighlighting != 0;

    RInterface* profile = nullptr;
    int endian = -1;
    int wordWrap = -1;
    int columnMode = -1;
    int otherProfile = -1;
    int charSet = -1;
    int dataWidth = -1;
    int syntaxID = -1;
    bool syntaxRemembered = false;

    enum class Step
    {
        History,
        Name,
        Syntax,
        Default,
        Wrap
    };
    Step step = Step::Name;

    // Scripts, templates and the calculator start from their own profiles.
    if (fileKind >= 1 && fileKind <= 3) {
        profile = fileKind == 2 ? gConfig->GetTemplateInterface() : gConfig->GetScriptInterface();
        step = remember ? Step::History : (profile ? Step::Syntax : Step::Name);
    } else {
        step = remember ? Step::History : Step::Name;
    }

    if (step == Step::History) {
        int entryProfile = -1;
        int bigEndian = -1;
        int wrap = -1;
        int column = -1;
        int syntax = -1;
        if (gConfig->fInterfaceHistory &&
            gConfig->fInterfaceHistory->Find(name, &entryProfile, &bigEndian, &wrap, &column, &otherProfile, &charSet,
                                             &dataWidth, &syntax) >= 0) {
            profile = gConfig->FindInterface(entryProfile);
            endian = bigEndian;
            wordWrap = wrap;
            columnMode = column;
            if (rememberSyntax) {
                syntaxID = syntax;
                syntaxRemembered = syntax != -1;
            }
        }
        step = profile ? Step::Syntax : Step::Name;
    }

    // A mask that names the file wins over the bytes; detection still finds the byte order and character set.
    if (step == Step::Name) {
        if (RInterface* matched = gConfig->MatchInterface(name, 1)) {
            profile = matched;
            if (gConfig->fAutoInterface && file)
                file->AutoDetectFileType(&endian, &charSet);
        }
        step = profile || highlighting ? Step::Syntax : Step::Default;
    }

    if (step == Step::Syntax) {
        if (highlighting) {
            if (syntaxID == -1 || !rememberSyntax)
                syntaxID =
                    RMainDocumentNew::AutoDetectSyntax(file, charSet != -1 ? charSet : window->GetCharSetIDValue(),
                                                       endian != -1 ? endian : window->GetEndian());
            if (const RSyntax* syntax = syntaxID > 0 && !profile ? R_SyntaxList().FindSyntax(syntaxID) : nullptr)
                profile = gConfig->FindInterface(syntax->fEditAs);
            step = profile ? Step::Wrap : Step::Default;
        } else {
            step = Step::Wrap;
        }
    }

    if (step == Step::Default) {
        if (isNewFile)
            profile = gConfig->FindInterface(gConfig->fCreatingInterface);
        else if (gConfig->fAutoInterface)
            profile = RMainDocumentNew::AutoDetectInterface(file, &endian, &charSet);
        else
            profile = gConfig->FindInterface(gConfig->fOpeningInterface);
        if (!profile && !gConfig->fInterfaces.IsEmpty())
            profile = static_cast<RInterface*>(gConfig->fInterfaces.Get(0));
    }
    if (!profile)
        return nullptr;

    if (wordWrap == -1) {
        if (profile->fWordWrap == 1)
            wordWrap = 1;
        else if (profile->fWordWrap == 2)
            wordWrap = 0;
        else if (profile->fWordWrap == 0 && !profile->IsHexInterface())
            window->SetDetectWordWrap(true);
    }

    RMainDocumentNew::SetEditorInterface(window, profile, endian, wordWrap, columnMode, charSet, dataWidth);

    if (highlighting) {
        if (syntaxID == -1 && window->HasTaggedInterface())
            syntaxID = kTaggedSyntax;
        window->SetSyntaxID(syntaxID, syntaxRemembered ? 1 : 0);
        if (RSyntax* syntax = syntaxID > 0 ? R_SyntaxList().FindSyntax(syntaxID) : nullptr)
            syntax->InstallSyntax();
    }

    // The profile the hex/text toggle goes back to.
    if (otherProfile != -1) {
        if (window->HasTextInterface())
            window->SetHexInterfaceID(otherProfile);
        else
            window->SetTextInterfaceID(otherProfile);
    }
    if (syntaxIDOut)
        *syntaxIDOut = window->GetSyntaxID();
    return window->GetInterface();
}
