#pragma once

#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// Builds a page's own form (Keyboard, Toolbars, Menus) inside its empty page of the dialog's form, edge to edge.
template <class Form> std::unique_ptr<Form> R_BuildSubForm(QWidget* page)
{
    auto form = std::make_unique<Form>();
    auto* content = new QWidget(page);
    form->setupUi(content);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return form;
}
