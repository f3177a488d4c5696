#pragma once

#include "RTypes.h"

// Where a matcher hands its hits: the matcher finds, the sink decides what a hit means (the first one ends the scan,
// every one goes to a results list, or they are only counted). To add a matcher: give it RFind's matcher signature
// (one RFind::MatchWindow and a sink), hand every hit to Hit with its file position and length, stop at the hit
// when Hit answers kStop and return its window offset, return a negative answer as it stands, and pick it in
// RFind::Find; the scan loop, the windows and the sinks stay as they are.
class RFindSink
{
public:
    enum : int
    {
        kStop = 0,
        kGoOn = 1
    };

    virtual ~RFindSink() = default;
    // A hit of length bytes at a file position: kGoOn to scan on past it, kStop to end the scan at it, or a
    // negative result code of the engine (RFind::kTooMany) to end the scan with that code.
    virtual int Hit(Rint64 position, int length) = 0;
};
