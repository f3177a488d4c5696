// The Highlights page beyond the list machinery: the colour choice, the ranges label, the jump to the default
// highlight colour and a new rule for a given text.

#include "FormOptions.h"
#include "RConfig.h"
#include "RHighlight.h"
#include "ROptionsColorsPage.h"
#include "RTheme.h"

#include <QTreeWidget>

namespace {

// The theme slots of the "Highlighting (Text)" colour pair.
constexpr int kHighlightTextFore = 323;
constexpr int kHighlightTextBack = 324;

} // namespace

void TFormOptions::CheckHighlightEnabledStates()
{
    const bool custom = RadioHighlightCustom->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{LabelHighlightColorFore, ColorHighlightCustomFore,
                                                           LabelHighlightColorBack, ColorHighlightCustomBack})
        widget->setEnabled(custom);
}

void TFormOptions::UpdateHighlightLabel()
{
    const bool expression = ComboHighlightMethod->currentIndex() == RHighlight::kMethodExpression;
    LabelHighlightRanges->setText(expression ? QStringLiteral("Expression:") : QStringLiteral("Ranges:"));
    const bool flags = fSelectedHighlight && expression;
    CheckHighlightMatchCase->setEnabled(flags);
    CheckHighlightWholeWord->setEnabled(flags);
}

void TFormOptions::on_RadioHighlightDefault_clicked()
{
    RadioHighlightCustom->setChecked(false);
    CheckHighlightEnabledStates();
}

void TFormOptions::on_RadioHighlightCustom_clicked()
{
    RadioHighlightDefault->setChecked(false);
    CheckHighlightEnabledStates();
}

void TFormOptions::on_ButtonHighlightDefaultColor_clicked()
{
    ShowGroup(kPageColors);
    QTreeWidgetItem* row = ColorsPage().HighlightTextItem();
    if (!row)
        return;
    TreeColors->setCurrentItem(row);
    TreeColors->scrollToItem(row, QAbstractItemView::PositionAtTop);
}

void TFormOptions::AddHighlighter(const QString& text, int flags)
{
    if (fCurrentListKind != kListHighlight)
        return;
    DoListNewItem();
    RHighlight* rule = fSelectedHighlight;
    if (!rule)
        return;
    {
        const int was = gUpdating;
        gUpdating = 1;
        QString name = BuildHighlighterName(text);
        if (!name.isEmpty()) {
            if (FindHighlight(name))
                name = GetUniqueName(kListHighlight, name);
            rule->fName = name;
        }
        rule->SetMethod(RHighlight::kMethodExpression);
        rule->fScope = 0;
        rule->SetRanges(text);
        if (gTheme)
            rule->fColor = RTextColor(gTheme->GetTextColor(kHighlightTextFore, kHighlightTextBack));
        rule->fMatchCase = (flags & 1) ? 1 : 0;
        rule->fWholeWord = (flags & 2) ? 1 : 0;
        FillList(kListHighlight);
        gUpdating = was;
    }
    SetSelectedItem(kListHighlight, fHighlights.GetCount() - 1);
}

QString TFormOptions::BuildHighlighterName(const QString& text)
{
    bool inParentheses = false;
    bool inBrackets = false;
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('('))
            inParentheses = true;
        else if (c == QLatin1Char(')'))
            inParentheses = false;
        else if (c == QLatin1Char('['))
            inBrackets = true;
        else if (c == QLatin1Char(']'))
            inBrackets = false;
        else if (c == QLatin1Char('\\'))
            ++i;
        else if (!inParentheses && !inBrackets) {
            const char16_t u = c.unicode();
            const bool ascii = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
            if (ascii || (u >= 128 && c.isLetterOrNumber()))
                name += c;
        }
    }
    return name.isEmpty() ? QString() : QStringLiteral("Highlight_") + name;
}

RHighlight* TFormOptions::FindHighlight(const QString& name)
{
    for (int i = 0; i < fHighlights.GetCount(); ++i) {
        auto* rule = static_cast<RHighlight*>(fHighlights.Get(i));
        if (rule->fName == name)
            return rule;
    }
    return nullptr;
}
