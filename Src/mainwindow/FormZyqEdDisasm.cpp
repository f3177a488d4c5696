// The disassembly panel in its dock and the options of the Disassembler dialog, whose command is RToolsCommands'.

#include "FormDisasm.h"
#include "FormOutputDisasm.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RConfig.h"

#include <QDockWidget>

void TFormZyqEd::CreateDisasmPanel()
{
    FormOutputDisasm = new TFormOutputDisasm(DockOutputDisasm);
    DockOutputDisasm->setWidget(FormOutputDisasm);
    gConfig->RegisterBlock(RConfigBlock::FormDisasmOptions,
                           {[](FILE* file, int version) { return TFormDisasm::fOptions.ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormDisasm::fOptions.WriteOptions(file, version); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormOutputDisasm,
        {[](FILE* file, int version) { return TFormOutputDisasm::ReadOptions(file, version, FormOutputDisasm); },
         [](FILE* file, int version) { return TFormOutputDisasm::WriteOptions(file, version, FormOutputDisasm); }});
}
