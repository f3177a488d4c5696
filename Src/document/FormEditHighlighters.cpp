#include "FormEdit.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RList.h"
#include "RScrollAreaZyq.h"

#include <QStringList>
#include <algorithm>

int TFormEdit::FindFileHighlight(int id) const
{
    if (!fFileHighlightIDs)
        return -1;
    const auto at = std::find(fFileHighlightIDs->begin(), fFileHighlightIDs->end(), id);
    return at == fFileHighlightIDs->end() ? -1 : int(at - fFileHighlightIDs->begin());
}

void TFormEdit::AddFileHighlight(int id)
{
    if (!fFileHighlightIDs)
        fFileHighlightIDs = std::make_unique<std::vector<int>>();
    if (FindFileHighlight(id) < 0)
        fFileHighlightIDs->push_back(id);
}

void TFormEdit::RemoveFileHighlight(int id)
{
    const int index = FindFileHighlight(id);
    if (index >= 0)
        fFileHighlightIDs->erase(fFileHighlightIDs->begin() + index);
}

void TFormEdit::ClearFileHighlights()
{
    if (fFileHighlightIDs)
        fFileHighlightIDs->clear();
}

QString TFormEdit::GetFileHighlights() const
{
    QStringList parts;
    if (fFileHighlightIDs)
        for (int id : *fFileHighlightIDs)
            parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

void TFormEdit::SetFileHighlights(const QString& text)
{
    ClearFileHighlights();
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = part.toInt(&ok, 10);
        if (!ok || id == 0)
            continue;
        if (!fFileHighlightIDs)
            fFileHighlightIDs = std::make_unique<std::vector<int>>();
        fFileHighlightIDs->push_back(id);
    }
}

void TFormEdit::ResolveHighlighters()
{
    // The list holds the document's own copies: a rule deleted or edited in the configuration never leaves the
    // document pointing at it.
    qDeleteAll(fHighlights);
    fHighlights.clear();
    std::vector<int> taken;
    auto add = [&](int id) {
        if (std::find(taken.begin(), taken.end(), id) != taken.end())
            return;
        const RHighlight* rule = gConfig ? gConfig->FindHighlight(id) : nullptr;
        if (!rule)
            return;
        RHighlight* copy = rule->Copy();
        // Built here, on the main thread, rather than by the first caller that colours bytes.
        copy->CreateMap();
        fHighlights.append(copy);
        taken.push_back(id);
    };
    if (fInterface)
        for (int i = 0; i < fInterface->GetNumHighlights(); ++i)
            add(fInterface->GetHighlight(i));
    if (fFileHighlightIDs)
        for (int id : *fFileHighlightIDs)
            add(id);
    fColorsDirty = true;

    RList expressions;
    for (RHighlight* rule : fHighlights)
        if (rule->fMethod == RHighlight::kMethodExpression)
            expressions.Add(rule);
    // Each editor takes copies of its own.
    ScrollArea->Editor->SetRegExHighlighters(&expressions);
    ScrollAreaTop->Editor->SetRegExHighlighters(&expressions);
}
