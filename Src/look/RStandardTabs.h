#pragma once

#include <QTabWidget>

// A tab widget whose tab bar keeps the base style's tab drawing (the themed tab painting leaves it alone).
class RStandardTabs : public QTabWidget
{
    Q_OBJECT

public:
    explicit RStandardTabs(QWidget* parent = nullptr);
};
