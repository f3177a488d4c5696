#include "FormOptionsWhitespace.h"

#include "FormInsertSymbol.h"
#include "RConfig.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RToolButton.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QHeaderView>
#include <QPushButton>

TFormOptionsWhitespace* FormOptionsWhitespace = nullptr;

namespace {

constexpr int kSymbolButtonWidth = 100;

} // namespace

TFormOptionsWhitespace::TFormOptionsWhitespace(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);

    TreeWhitespace->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    TreeWhitespace->header()->setStretchLastSection(false);
    while (TreeWhitespace->topLevelItemCount() < kNumSymbols)
        TreeWhitespace->addTopLevelItem(new QTreeWidgetItem);
    for (int i = 0; i < kNumSymbols; ++i) {
        auto* button = new RToolButton(this);
        TreeWhitespace->setItemWidget(TreeWhitespace->topLevelItem(i), 1, button);
        button->setMaximumWidth(kSymbolButtonWidth);
        connect(button, &QToolButton::clicked, this, &TFormOptionsWhitespace::On_ButtonSymbol_clicked);
        fSymbolButtons[size_t(i)] = button;
    }

    ButtonOK = R_ReplaceDialogButtons(this, ButtonBox, tr("&OK"), &ButtonCancel, &ButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormOptionsWhitespace::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormOptionsWhitespace::on_ActionHelp_triggered);
}

TFormOptionsWhitespace::~TFormOptionsWhitespace()
{
    if (FormOptionsWhitespace == this)
        FormOptionsWhitespace = nullptr;
}

int TFormOptionsWhitespace::Setup(const int* characters, const QFont& font, RList* charSets)
{
    std::copy(characters, characters + kNumSymbols, fCharacters.begin());
    fFont = font;
    fCharSets = charSets;
    RefreshButtons();
    return 0;
}

void TFormOptionsWhitespace::GetCharacters(int* characters) const
{
    std::copy(fCharacters.begin(), fCharacters.end(), characters);
}

void TFormOptionsWhitespace::RefreshButtons()
{
    for (int i = 0; i < kNumSymbols; ++i) {
        const char32_t code = char32_t(fCharacters[size_t(i)]);
        fSymbolButtons[size_t(i)]->setText(QString::fromUcs4(&code, 1));
    }
}

void TFormOptionsWhitespace::On_ButtonSymbol_clicked(bool)
{
    const auto found = std::find(fSymbolButtons.begin(), fSymbolButtons.end(), sender());
    if (found == fSymbolButtons.end())
        return;
    const size_t index = size_t(found - fSymbolButtons.begin());

    if (!FormInsertSymbol)
        FormInsertSymbol =
            new TFormInsertSymbol(this, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FormInsertSymbol->Setup(TFormInsertSymbol::kModeChange, fFont, fCharSets);
    FormInsertSymbol->SetSelected(-1);
    FormInsertSymbol->Select(fCharacters[index]);
    if (FormInsertSymbol->exec() == 1) {
        if (FormInsertSymbol->fReset) {
            int defaults[kNumSymbols] = {};
            RConfig::GetDefaultWhitespaceCharacters(defaults);
            fCharacters[index] = defaults[index];
        } else {
            fCharacters[index] = FormInsertSymbol->GetSelectedUCS4();
        }
    }
    RefreshButtons();
}

void TFormOptionsWhitespace::on_ButtonBox_clicked(QAbstractButton* button)
{
    R_DialogButtonClicked(this, {ButtonOK, ButtonCancel, ButtonHelp}, button, [this] { on_ActionHelp_triggered(); });
}

void TFormOptionsWhitespace::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("OptionsTextEditor", nullptr);
}

void TFormOptionsWhitespace::showEvent(QShowEvent*) {}
