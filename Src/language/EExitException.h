#pragma once

// Thrown by the exit and terminate built-ins: the run ends early without an error.
class EExitException
{
};
