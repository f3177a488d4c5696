#include "RApplication.h"
#include "RConfig.h"
#include "RInterface.h"
#include "RInterfaceHistory.h"

#include <QGuiApplication>

namespace {

RInterface* At(const RList& list, int i)
{
    return static_cast<RInterface*>(list.Get(i));
}

void DeleteInterfaces(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        delete At(list, i);
    list.Clear();
}

RInterface* FindByName(const RList& list, const QString& name)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (At(list, i)->fName == name)
            return At(list, i);
    }
    return nullptr;
}

} // namespace

void RConfig::RegisterInterfaceHandlers()
{
    RConfigListHandler profiles;
    profiles.clear = [this] { DeleteInterfaces(fInterfaces); };
    profiles.count = [this] { return fInterfaces.GetCount(); };
    profiles.read = [this](FILE* f, int version) {
        auto* profile = new RInterface;
        fInterfaces.Add(profile);
        return profile->Read(f, version);
    };
    profiles.write = [this](FILE* f, int index, int version) { return At(fInterfaces, index)->Write(f, version); };
    // Two strings, a font text and the fixed fields; far more than this.
    profiles.minRecordBytes = 64;
    fLists[size_t(RConfigList::Interfaces)] = profiles;

    fInterfaceHistory = std::make_unique<RInterfaceHistory>(256);
    RConfigBlockHandler history;
    history.read = [this](FILE* f, int version) { return fInterfaceHistory->Read(f, version); };
    history.write = [this](FILE* f, int version) { return fInterfaceHistory->Write(f, version); };
    fBlocks[size_t(RConfigBlock::InterfaceHistory)] = history;

    fHooks[size_t(RConfigHook::CreateDefaultInterfaces)] = [this](int) { CreateDefaultInterfaces(fInterfaces); };
    fHooks[size_t(RConfigHook::CreateDefaultFonts)] = [this](int) { CreateDefaultFonts(); };
    fHooks[size_t(RConfigHook::SetBaseFonts)] = [this](int) { SetBaseFonts(); };
    fHooks[size_t(RConfigHook::CreateNew31DefaultInterfaces)] = [this](int) {
        CreateNew31DefaultInterfaces(fInterfaces);
    };
    fHooks[size_t(RConfigHook::CreateNew32DefaultInterfaces)] = [this](int) {
        CreateNew32DefaultInterfaces(fInterfaces);
    };
    fHooks[size_t(RConfigHook::TextInterfaceWordWrap)] = [this](int) {
        if (RInterface* text = FindInterface(QStringLiteral("&Text")))
            text->fWordWrap = 0;
    };
    fHooks[size_t(RConfigHook::InterfacesCharSet20)] = [this](int) {
        for (const char* name : {"&Text", "&Code", "Ta&gged"}) {
            if (RInterface* profile = FindByName(fInterfaces, QLatin1String(name)))
                profile->fCharSetID = 20;
        }
    };
    fHooks[size_t(RConfigHook::CreateNew50DefaultInterfaces)] = [this](int) {
        CreateNew50DefaultInterfaces(fInterfaces);
        for (int i = 0; i < fInterfaces.GetCount(); ++i) {
            RInterface* profile = At(fInterfaces, i);
            if (!profile->IsHexInterface() && profile->fStatusSelection == 2)
                profile->fStatusSelection = 4;
        }
    };
    fHooks[size_t(RConfigHook::InterfaceLinefeeds)] = [this](int) {
        for (int i = 0; i < fInterfaces.GetCount(); ++i)
            At(fInterfaces, i)->fDefaultLinefeeds = DefaultLinefeedsFor(At(fInterfaces, i)->fCharSetID);
    };
    fHooks[size_t(RConfigHook::CreateNew90DefaultInterfaces)] = [this](int) {
        CreateNew90DefaultInterfaces(fInterfaces);
    };
    fHooks[size_t(RConfigHook::HideTextInterfaceAddresses)] = [this](int) {
        for (int i = 0; i < fInterfaces.GetCount(); ++i) {
            if (!At(fInterfaces, i)->IsHexInterface())
                At(fInterfaces, i)->fAddressAutoHide = 1;
        }
    };
    fHooks[size_t(RConfigHook::ShowTextInterfaceAddresses)] = [this](int) {
        for (int i = 0; i < fInterfaces.GetCount(); ++i) {
            RInterface* profile = At(fInterfaces, i);
            if (profile->IsHexInterface())
                profile->fAutoHighlight = 0;
            else
                profile->fAddressAutoHide = 0;
        }
    };
}

void RConfig::ClearInterfaces(RList& list)
{
    DeleteInterfaces(list);
}

int RConfig::DefaultLinefeedsFor(int charSetID) const
{
    if (charSetID == 4)
        return defaultLinefeeds[2];
    if (charSetID == 3)
        return defaultLinefeeds[1];
    return defaultLinefeeds[0];
}

void RConfig::SetTextInterface(RInterface* profile) const
{
    profile->fTypeLeft = 1;
    profile->fTypeRight = -1;
    profile->fAddressType = 4;
    profile->fAddressAutoHide = 0;
    profile->fRulerUnits = 1;
    profile->fStatusPos = 4;
    profile->fStatusSelection = 4;
    profile->fDivisionLines = 0;
    profile->SetFont(GetBaseTextFont(0));
    profile->fRulerShowLabels = 0;
    profile->SetupDefaultMiniMap(1);
    profile->fDefaultLinefeeds = DefaultLinefeedsFor(profile->fCharSetID);
}

void RConfig::SetHexInterface(RInterface* profile) const
{
    profile->fRulerShowLabels = 1;
    profile->SetFont(GetBaseHexFont(0));
    profile->fAutoHighlight = 0;
}

void RConfig::InsertInterface(RInterface* profile, RList& list, const QString& name)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (At(list, i)->fName == name) {
            list.Insert(i + 1, profile);
            return;
        }
    }
    list.Add(profile);
}

namespace {

struct Builtin
{
    const char* name;
    int id;
    const char* masks;
    bool text;
    int charSet; // 0 leaves the constructor's
    int standard;
    int syntaxKind;
};

} // namespace

void RConfig::CreateDefaultInterfaces(RList& list)
{
    ClearInterfaces(list);
    static const Builtin kBuiltins[] = {
        {"&Text", 0, "", true, 20, 1, 0},
        {"&Hex", 1, "*.bin", false, 0, 1, 0},
        {"&Script", -100, "*.zsc", true, 20, 0, 2},
        {"&Template", -200, "*.bt", true, 20, 0, 2},
        {"E&BCDIC", 2, "", true, 3, 0, 0},
        {"&Unicode", 3, "", true, 4, 0, 0},
        {"D&rive", 4, "Drive *:*,Physical Drive *:*", false, 0, 0, 0},
        {"&Process", 5, "Process:*", false, 0, 0, 0},
        {"&Code", 6, "*.cpp;*.c;*.h;*.hpp;*.cxx;*.php;*.sql;*.js;*.css;*.sh;*.java;*.py;*.pl;*.cs", true, 20, 1, 1},
    };
    for (const Builtin& row : kBuiltins) {
        auto* profile = new RInterface;
        profile->fName = QString::fromUtf8(row.name);
        profile->fID = row.id;
        profile->fFileMask = QString::fromUtf8(row.masks);
        if (row.charSet)
            profile->fCharSetID = row.charSet;
        profile->fSyntaxKind = row.syntaxKind;
        if (row.text) {
            profile->fStandard = row.standard;
            if (row.id == 0)
                profile->fWordWrap = 0;
            SetTextInterface(profile);
            // Its flag is set after the standard settings, as the older releases did.
            if (row.id == 3)
                profile->fStandard = 1;
        } else {
            profile->fTextMode = 0;
            profile->fStandard = row.standard;
            if (row.id == 4)
                profile->fSectorLines = 1;
            SetHexInterface(profile);
        }
        list.Add(profile);
    }
    CreateNew31DefaultInterfaces(list);
    CreateNew50DefaultInterfaces(list);
}

void RConfig::CreateNew31DefaultInterfaces(RList& list)
{
    auto* utf8 = new RInterface;
    utf8->fName = QStringLiteral("UTF-&8");
    utf8->fID = 7;
    utf8->fCharSetID = 20;
    SetTextInterface(utf8);
    utf8->fStandard = 1;
    InsertInterface(utf8, list, QStringLiteral("&Unicode"));

    auto* binary = new RInterface;
    binary->fName = QStringLiteral("B&inary");
    binary->fID = 8;
    binary->fTextMode = 0;
    binary->fTypeLeft = 3;
    binary->fBytesPerLine = 8;
    SetHexInterface(binary);
    InsertInterface(binary, list, QStringLiteral("&Hex"));
}

void RConfig::CreateNew32DefaultInterfaces(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        RInterface* profile = At(list, i);
        if (profile->fFileMask == QLatin1String("Drive ?:*,Physical Drive *:"))
            profile->fFileMask = QStringLiteral("Drive *:*,Physical Drive *:*");
        const QFont& standard = profile->IsHexInterface() ? fHexFont : fTextFont;
        if (profile->fFont != standard)
            profile->fUseDefaultFont = 0;
    }
}

void RConfig::CreateNew50DefaultInterfaces(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (At(list, i)->fName == QLatin1String("&C/C++"))
            At(list, i)->fStandard = 1;
    }
    auto* tagged = new RInterface;
    tagged->fName = QStringLiteral("Ta&gged");
    tagged->fID = 11;
    tagged->fFileMask = QStringLiteral("*.xml;*.xsl;*.xslt;*.html;*.htm;*.xhtml;*.xht");
    tagged->fCharSetID = 20;
    tagged->fSyntaxKind = 5;
    tagged->fStandard = 1;
    tagged->fBeautifyMode = 7;
    tagged->fTabSize = 2;
    tagged->fIndentSize = 2;
    SetTextInterface(tagged);
    list.Add(tagged);
}

void RConfig::CreateNew90DefaultInterfaces(RList& list)
{
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        RInterface* profile = At(list, i);
        if (profile->fName == QLatin1String("HT&ML") || profile->fName == QLatin1String("PHP")) {
            list.Delete(i);
            delete profile;
        } else if (profile->fName == QLatin1String("&C/C++")) {
            profile->fName = QStringLiteral("&Code");
            profile->fFileMask += QLatin1String(";*.php;*.sql;*.js;*.css;*.sh;*.java;*.py;*.pl;*.cs");
        } else if (profile->fName == QLatin1String("&XML")) {
            profile->fName = QStringLiteral("Ta&gged");
            profile->fFileMask += QLatin1String(";*.html;*.htm;*.xhtml;*.xht");
        }
    }
}

void RConfig::SetCapturedApplicationFonts(const QFont& font, const QFont& old)
{
    fCapturedFonts[0] = font;
    fCapturedFonts[1] = old;
    fFontsCaptured = true;
}

QFont RConfig::GetBaseOutputFont(int old) const
{
    return QFont(old ? QStringLiteral("Courier New") : QStringLiteral("Droid Sans Mono"), 8);
}

QFont RConfig::GetBaseApplicationFont(int old) const
{
    if (!QGuiApplication::instance())
        return QFont();
    if (fFontsCaptured)
        return fCapturedFonts[old ? 1 : 0];
    // The program's application object keeps the font of the start, whatever the font has become since.
    return gApplication ? gApplication->GetDefaultFont(old) : QGuiApplication::font();
}

namespace {

QFont Enlarged(QFont font, double points)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + points);
    return font;
}

} // namespace

QFont RConfig::GetBaseInterfaceFont(int old) const
{
    const QFont base = GetBaseApplicationFont(old);
    return old ? base : Enlarged(base, 1);
}

QFont RConfig::GetBaseDockHeaderFont(int old) const
{
    const QFont base = GetBaseApplicationFont(old);
    return old ? base : Enlarged(base, 2);
}

void RConfig::CreateDefaultFonts()
{
    if (!QGuiApplication::instance())
        return;
    fApplicationFontIsDefault = 1;
    fApplicationFont = GetBaseApplicationFont(0);
    fHexFont = GetBaseHexFont(0);
    fTextFont = GetBaseTextFont(0);
    fWorkspaceFont = GetBaseInterfaceFont(0);
    fInspectorFont = GetBaseInterfaceFont(0);
    fOutputFont = GetBaseInterfaceFont(0);
    fOutputPanelFont = GetBaseOutputFont(0);
    fTemplateResultsFont = GetBaseInterfaceFont(0);
    fDockHeaderFont = GetBaseDockHeaderFont(0);
}

void RConfig::SetBaseFonts()
{
    // Older files hold the panels' fonts of the old look; the output panel's own font stays the user's.
    fWorkspaceFont = GetBaseInterfaceFont(0);
    fInspectorFont = GetBaseInterfaceFont(0);
    fOutputFont = GetBaseInterfaceFont(0);
    fTemplateResultsFont = GetBaseInterfaceFont(0);
    fDockHeaderFont = GetBaseDockHeaderFont(0);
}

int RConfig::SetApplicationFont(const QFont& font)
{
    fApplicationFont = font;
    fApplicationFontIsDefault = QGuiApplication::instance() && font == GetBaseApplicationFont(0) ? 1 : 0;
    return fApplicationFontIsDefault;
}
