#include "ROptionsInspectorPage.h"

#include "FormOptions.h"
#include "RConfig.h"

namespace {

const char* const kDefaultInspectorTemplate = "($TEMPLATE_REPOS_DIR)/Inspector.bt";

} // namespace

void ROptionsInspectorPage::Load(const RConfig& config)
{
    fDialog.RadioInspectorAuto->setChecked(config.fCustomInspector == 0);
    fDialog.RadioInspectorCustom->setChecked(config.fCustomInspector != 0);
    fDialog.EditInspectorCustom->setText(config.fInspectorTemplate);
    fDialog.CheckInspectorEnabledStates();
    fDialog.fFileToOpen.clear();
    fDialog.ComboHexDisplayFormat->setCurrentIndex(config.hexDisplayFormat);
    fDialog.ComboDateFormat->setCurrentText(config.GetDefaultDateFormat());
    fDialog.ComboTimeFormat->setCurrentText(config.GetDefaultTimeFormat());
}

void ROptionsInspectorPage::AddChecks(std::vector<ROptionsCheck>&) {}

void ROptionsInspectorPage::Store(RConfig& config)
{
    config.fCustomInspector = fDialog.RadioInspectorCustom->isChecked() ? 1 : 0;
    config.fInspectorTemplate = fDialog.EditInspectorCustom->text();
    config.hexDisplayFormat = fDialog.ComboHexDisplayFormat->currentIndex();
    config.SetDefaultDateFormat(fDialog.ComboDateFormat->currentText());
    config.SetDefaultTimeFormat(fDialog.ComboTimeFormat->currentText());
}

void ROptionsInspectorPage::Reset()
{
    fDialog.RadioInspectorAuto->setChecked(true);
    fDialog.RadioInspectorCustom->setChecked(false);
    fDialog.EditInspectorCustom->setText(QLatin1String(kDefaultInspectorTemplate));
    fDialog.CheckInspectorEnabledStates();
    fDialog.ResetInspectorTemplate();
    fDialog.ComboHexDisplayFormat->setCurrentIndex(0);
    fDialog.ComboDateFormat->setCurrentText(QStringLiteral("MM/dd/yyyy"));
    fDialog.ComboTimeFormat->setCurrentText(QStringLiteral("hh:mm:ss"));
}
