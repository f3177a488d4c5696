// The Disassembler dialog and the disassembly panel in its dock: the Tools menu's Disassembler command.

#include "FormDisasm.h"
#include "FormEdit.h"
#include "FormOutputDisasm.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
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

void TFormZyqEd::on_ActionToolsDisasm_triggered()
{
    if (!gEdit)
        return;
    if (!FormDisasm) {
        QWidget* parent = GetFrameWindow() ? GetFrameWindow() : this;
        FormDisasm = new TFormDisasm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                 Qt::WindowCloseButtonHint);
    }
    SaveFocus();
    FormDisasm->Setup();
    if (FormDisasm->exec() == QDialog::Accepted && FormDisasm->PerformDisasm() >= 0) {
        On_ShowOutput(7);
        if (FormOutputDisasm) {
            FormOutputDisasm->Refresh();
            // The instructions are what the user came for: the keyboard goes to them.
            FormOutputDisasm->GridDisasm->FocusGrid();
        }
    } else {
        RestoreFocus(1);
    }
}
