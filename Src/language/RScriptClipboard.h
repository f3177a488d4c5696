#pragma once

class RClipboard;

// The clipboard manager the script built-ins work on: the main window registers its own at start-up (tests their
// own) and clears it before the manager goes; null until then. The manager itself is used on the main thread only.
void R_SetScriptClipboard(RClipboard* clipboard);
RClipboard* R_GetScriptClipboard();
