#include "ROptionsCopies.h"

#include "RToolBarList.h"

ROptionsCopies::ROptionsCopies() = default;

ROptionsCopies::~ROptionsCopies() = default;
