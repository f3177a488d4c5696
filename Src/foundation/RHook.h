#pragma once

// The one object a higher layer registers at start-up for a lower layer to call, null until then: a hook's
// R_SetX and R_GetX read and write RHook<X>::instance. The libraries link into one program, so each hook type
// has one slot. Main thread only.
//
// To add one: declare the interface in its layer, then beside it
//   inline void R_SetX(X* x) { RHook<X>::instance = x; }
//   inline X* R_GetX() { return RHook<X>::instance; }
template <class T> struct RHook
{
    static inline T* instance = nullptr;
};
