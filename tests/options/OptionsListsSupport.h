#pragma once

// The list pages by kind, for tables that run one case per kind over the options dialog.

#include "EntryListFill.h"
#include "OptionsFixture.h"
#include "RExternal.h"
#include "RHighlight.h"

struct ListKindCase
{
    const char* label;
    int kind;
    int page;
    const char* base;
    RList RConfig::*configList;
    QListWidget* Ui_FormOptions::*list;
    QPushButton* Ui_FormOptions::*newButton;
    QPushButton* Ui_FormOptions::*deleteButton;
    QPushButton* Ui_FormOptions::*upButton;
    QPushButton* Ui_FormOptions::*downButton;
    QLineEdit* Ui_FormOptions::*nameEdit;
};

inline void PrintTo(const ListKindCase& c, std::ostream* os)
{
    *os << c.label;
}

inline const ListKindCase kListKinds[] = {
    {"Programs", TFormOptions::kListExternal, TFormOptions::kPagePrograms, "Program", &RConfig::fExternals,
     &Ui_FormOptions::ListExternals, &Ui_FormOptions::ButtonExternalNew, &Ui_FormOptions::ButtonExternalDelete,
     &Ui_FormOptions::ButtonExternalMoveUp, &Ui_FormOptions::ButtonExternalMoveDown, &Ui_FormOptions::EditExternalName},
    {"Highlights", TFormOptions::kListHighlight, TFormOptions::kPageHighlights, "Highlight", &RConfig::fHighlights,
     &Ui_FormOptions::ListHighlights, &Ui_FormOptions::ButtonHighlightNew, &Ui_FormOptions::ButtonHighlightDelete,
     &Ui_FormOptions::ButtonHighlightMoveUp, &Ui_FormOptions::ButtonHighlightMoveDown,
     &Ui_FormOptions::EditHighlightName},
};

// The options dialog over a configuration whose list of the case's kind holds the names given.
class OptionsListFixture : public OptionsFixture, public ::testing::WithParamInterface<ListKindCase>
{
protected:
    const ListKindCase& Kind() const { return GetParam(); }
    TFormOptions& D() { return *fDialog; }
    QListWidget* List() { return D().*(Kind().list); }
    QLineEdit* NameEdit() { return D().*(Kind().nameEdit); }
    void Click(QPushButton* Ui_FormOptions::*button) { (D().*button)->click(); }

    // Replaces the configuration's list, then opens the dialog on the kind's page.
    void Open(std::initializer_list<const char*> names)
    {
        FillEntryList(Kind().kind, (*fConfig).*(Kind().configList), names);
        D().Setup();
        D().ShowGroup(Kind().page);
    }

    // The names of the working list as stored, and the rows as shown.
    QStringList Names()
    {
        QStringList names;
        for (int i = 0; i < D().GetListSize(Kind().kind); ++i)
            names << D().GetListItem(Kind().kind, i, 0, 0);
        return names;
    }
    QStringList Rows()
    {
        QStringList rows;
        for (int i = 0; i < List()->count(); ++i)
            rows << List()->item(i)->text();
        return rows;
    }
    QStringList ConfigNames()
    {
        QStringList names;
        const RList& list = (*fConfig).*(Kind().configList);
        for (int i = 0; i < list.GetCount(); ++i)
            names << (Kind().kind == TFormOptions::kListExternal ? static_cast<RExternal*>(list.Get(i))->fName
                                                                 : static_cast<RHighlight*>(list.Get(i))->fName);
        return names;
    }
};
