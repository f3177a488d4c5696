#include "RInstallEngines.h"

#include "FormEdit.h"
#include "RCharSetList.h"
#include "RChecksumEngine.h"
#include "RCodecs.h"
#include "RCompareEngine.h"
#include "RConverterList.h"
#include "RDisasm.h"
#include "RFindEngine.h"
#include "RFormat.h"
#include "RFormatLink.h"
#include "RHistogramEngine.h"
#include "ROperationEngines.h"
#include "RProcess.h"
#include "RProcessSourceLinux.h"
#include "RProjectFindProvider.h"
#include "RSmallTools.h"
#include "RSyntaxList.h"
#include "RSyntaxTree.h"
#include "RThreadHighlight.h"
#include "RThreadSymbols.h"

#include <QGuiApplication>
#include <memory>

void R_InstallEngines()
{
    // Before anything asks the codec registry for a name: it remembers its first answer.
    R_InitializeCustomCodecs();
    // Until the configuration store reads its list, the built-in sets.
    R_InitializeCharSets();
    R_InitializeConverters();
    R_InstallChecksumEngine();
    R_InstallDisasmEngine();
    R_InstallFindEngine();
    // Over no project until one opens (RProjectCommands::SetProject).
    RProjectFindProvider::Install(nullptr);
    R_SetFormatLink(RFormat::Link());
    TFormEdit::SetSyntaxNameSource(&RFormat::SyntaxName);
    TFormEdit::SetSyntaxBeautifyModeSource(&RFormat::SyntaxBeautifyMode);
    R_InstallCompareEngine();
    R_InstallHistogramEngine();
    R_InstallOperationEngines();
    R_InstallSmallTools();
    R_InstallSyntaxes();
    R_InstallSyntaxTrees();
    R_InstallSymbolTables();
    R_InstallHighlightThread();
    RProcess::InstallSource(std::make_unique<RProcessSourceLinux>());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}
