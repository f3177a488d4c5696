#include "FormInsertSymbol.h"

#include "RCharSet.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RList.h"
#include "RMessages.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"
#include "RUtilText.h"

#include <QPushButton>
#include <climits>

TFormInsertSymbol* FormInsertSymbol = nullptr;

TFormInsertSymbol::TFormInsertSymbol(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetupDialog(this);
    // Only the click handler decides what a button does.
    ButtonSelect = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Select"), &ButtonCancel, &ButtonHelp);
    ButtonReset = ButtonBox->addButton(QStringLiteral("&Reset"), QDialogButtonBox::ResetRole);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormInsertSymbol::on_ButtonBox_clicked);
    connect(EditCode, &QLineEdit::textEdited, this, &TFormInsertSymbol::on_EditCode_textEdited);
    connect(ComboCharSet, &QComboBox::currentIndexChanged, this,
            &TFormInsertSymbol::on_ComboCharSet_currentIndexChanged);
    connect(CharSetViewer, &RCharSetViewerArea::CharClicked, this, &TFormInsertSymbol::on_CharSetViewer_CharClicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormInsertSymbol::on_ActionHelp_triggered);
}

TFormInsertSymbol::~TFormInsertSymbol()
{
    if (FormInsertSymbol == this)
        FormInsertSymbol = nullptr;
}

void TFormInsertSymbol::Setup(int mode, const QFont& font, RList* charSets)
{
    const int scroll = CharSetViewer->GetScrollX();
    fReset = 0;
    const bool insert = mode == kModeInsert;
    setWindowTitle(insert ? QStringLiteral("Insert Symbol") : QStringLiteral("Change Symbol"));
    LabelDrag->setVisible(insert);
    CharSetViewer->SetFont(font);
    fCharSets = charSets;

    const QString previous = ComboCharSet->currentText();
    {
        QSignalBlocker block(ComboCharSet);
        ComboCharSet->clear();
        for (int i = 0; charSets && i < charSets->GetCount(); ++i)
            ComboCharSet->addItem(R_RemoveAmpersand(static_cast<const RCharSet*>(charSets->Get(i))->fName));
    }
    int index = ComboCharSet->findText(previous, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = ComboCharSet->findText(QStringLiteral("Unicode"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = ComboCharSet->count() > 0 ? 0 : -1;
    {
        QSignalBlocker block(ComboCharSet);
        ComboCharSet->setCurrentIndex(index);
    }
    // The chart shows the chosen set even when the index stayed where it was.
    on_ComboCharSet_currentIndexChanged(index);
    CharSetViewer->ScrollX(scroll);
}

void TFormInsertSymbol::UpdateEditCodeEnabled()
{
    const QString name = ComboCharSet->currentText();
    const RCharSet* found = nullptr;
    for (int i = 0; fCharSets && i < fCharSets->GetCount() && !found; ++i) {
        const auto* set = static_cast<const RCharSet*>(fCharSets->Get(i));
        if (R_RemoveAmpersand(set->fName) == name)
            found = set;
    }
    // Code points make sense only where the chart's pages are Unicode's.
    EditCode->setEnabled(found && found->fHasEndian);
}

void TFormInsertSymbol::on_ComboCharSet_currentIndexChanged(int index)
{
    if (fCharSets && index >= 0 && index < fCharSets->GetCount())
        CharSetViewer->SetCharSet(static_cast<RCharSet*>(fCharSets->Get(index)));
    UpdateEditCodeEnabled();
}

void TFormInsertSymbol::on_EditCode_textEdited(const QString& text)
{
    QString code = text;
    if (code.startsWith(QStringLiteral("U+")) || code.startsWith(QStringLiteral("u+")))
        code.remove(0, 2);
    int status = 0;
    const Rint64 value = R_StringToInt(code, 2, &status);
    if (status == 0 && value >= 0 && value <= INT_MAX)
        CharSetViewer->Select(int(value));
}

void TFormInsertSymbol::on_CharSetViewer_CharClicked(int position)
{
    Q_UNUSED(position);
    accept();
}

void TFormInsertSymbol::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == ButtonSelect) {
        if (CharSetViewer->GetSelected() < 0) {
            R_ShowError(
                QStringLiteral("Please selected a symbol by clicking on the chart or entering a Unicode code point."));
            return;
        }
        accept();
    } else if (button == ButtonCancel) {
        reject();
    } else if (button == ButtonReset) {
        fReset = 1;
        accept();
    } else if (button == ButtonHelp) {
        on_ActionHelp_triggered();
    }
}

void TFormInsertSymbol::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("OptionsCharSets", nullptr);
}

void TFormInsertSymbol::hideEvent(QHideEvent*) {}
