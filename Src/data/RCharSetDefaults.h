#pragma once

class RList;

// Frees the RCharSet items of the list and fills it with the 30 built-in sets in menu order. The configuration store
// calls it on a first start and for configuration files older than version 9008.
void R_CreateDefaultCharSets(RList* list);
