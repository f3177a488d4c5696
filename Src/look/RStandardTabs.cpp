#include "RStandardTabs.h"

RStandardTabs::RStandardTabs(QWidget* parent) : QTabWidget(parent) {}
