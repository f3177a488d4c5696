#include "RRealtimeHighlighter.h"

namespace {
RRealtimeHighlighter* gRealtime = nullptr;
}

void R_SetRealtimeHighlighter(RRealtimeHighlighter* highlighter)
{
    gRealtime = highlighter;
}

RRealtimeHighlighter* R_GetRealtimeHighlighter()
{
    return gRealtime;
}
