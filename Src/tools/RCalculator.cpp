#include "RCalculator.h"

#include "FormEdit.h"
#include "RCalculatorKeypad.h"
#include "REditZyq.h"

namespace {

constexpr int kUndoDelete = 1;
constexpr int kUndoInsert = 2;
constexpr int kUndoEdit = 3;
constexpr int kMaxToken = 127;

} // namespace

RCalculator::RCalculator(TFormEdit* document) : QWidget(document), fDocument(document)
{
    setupUi(this);
    for (QToolButton* button : {Button0,
                                Button1,
                                Button2,
                                Button3,
                                Button4,
                                Button5,
                                Button6,
                                Button7,
                                Button8,
                                Button9,
                                ButtonA,
                                ButtonB,
                                ButtonC,
                                ButtonD,
                                ButtonE,
                                ButtonF,
                                ButtonH,
                                ButtonLeftBracket,
                                ButtonRightBracket,
                                ButtonPlus,
                                ButtonMinus,
                                ButtonMultiply,
                                ButtonDivide})
        connect(button, &QToolButton::clicked, this, &RCalculator::On_ButtonClicked);
    connect(ButtonAnd, &QToolButton::clicked, this, &RCalculator::On_ButtonAndClicked);
    for (QToolButton* button :
         {ButtonOr, ButtonInvert, ButtonXor, ButtonMod, ButtonShiftLeft, ButtonShiftRight, ButtonPeriod})
        connect(button, &QToolButton::clicked, this, &RCalculator::On_ButtonClicked);
    for (QToolButton* button :
         {ButtonSin, ButtonCos, ButtonTan, ButtonSqrt, ButtonExp, ButtonLog, ButtonAbs, ButtonPow})
        connect(button, &QToolButton::clicked, this, &RCalculator::On_ButtonFunctionClicked);
    connect(ButtonBackspace, &QToolButton::clicked, this, &RCalculator::On_ButtonBackspaceClicked);
    connect(ButtonClear, &QToolButton::clicked, this, &RCalculator::On_ButtonClearClicked);
    connect(ButtonCopy, &QToolButton::clicked, this, &RCalculator::On_ButtonCopyClicked);
    connect(ButtonRun, &QToolButton::clicked, this, &RCalculator::On_ButtonRunClicked);
    connect(ButtonEqual, &QToolButton::clicked, this, &RCalculator::On_ButtonRunClicked);
}

void RCalculator::ShowShortcut(const QKeySequence& sequence)
{
    ButtonRun->setText(sequence.isEmpty() ? QStringLiteral("Run")
                                          : QStringLiteral("Run (") + sequence.toString(QKeySequence::PortableText) +
                                                QLatin1Char(')'));
}

void RCalculator::InstallFactory()
{
    RCalculatorKeypad::SetFactory([](TFormEdit* document, const QKeySequence& runShortcut) -> QWidget* {
        auto* keypad = new RCalculator(document);
        keypad->ShowShortcut(runShortcut);
        return keypad;
    });
}

void RCalculator::TypeText(const QByteArray& text)
{
    const QByteArray token = text.left(kMaxToken);
    fDocument->EditorInsertData(reinterpret_cast<const uchar*>(token.constData()), int(token.size()), kUndoInsert,
                                kUndoEdit);
    // The cursor stands after the token with nothing selected, so presses append one token after another.
    fDocument->SetSelection(fDocument->GetCursorPos(), 0, 1, -1, -1000000);
}

void RCalculator::On_ButtonClicked()
{
    if (auto* button = qobject_cast<QToolButton*>(sender()))
        TypeText(button->text().toLocal8Bit());
}

void RCalculator::On_ButtonAndClicked()
{
    // The label doubles the ampersand so that it shows as one rather than marking a mnemonic.
    TypeText(QByteArrayLiteral("&"));
}

void RCalculator::On_ButtonFunctionClicked()
{
    if (auto* button = qobject_cast<QToolButton*>(sender()))
        TypeText(button->text().toLocal8Bit() + '(');
}

void RCalculator::On_ButtonBackspaceClicked()
{
    const Rint64 position = fDocument->GetCursorPos();
    if (position <= 0)
        return;
    fDocument->SetCursor(position - 1, 0, -1, REditZyq::kScrollMinimal, 0);
    if (fDocument->GetCursorPos() < fDocument->GetDataSize())
        fDocument->EditorDelete(kUndoDelete, 0);
}

void RCalculator::On_ButtonClearClicked()
{
    const Rint64 size = fDocument->GetDataSize();
    if (size <= 0)
        return;
    fDocument->SetSelection(0, size, 1, -1, -1000000);
    fDocument->EditorDelete(kUndoDelete, 0);
    fDocument->SetCursor(0, 0, -1, REditZyq::kScrollMinimal, 0);
}

void RCalculator::On_ButtonCopyClicked()
{
    fDocument->CopyLastCalculation();
}

void RCalculator::On_ButtonRunClicked()
{
    fDocument->ExecuteCalculator();
}
