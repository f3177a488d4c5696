#pragma once

class RCompile;

// The compile being parsed: the scanner, the parser and the parse-tree builders are not reentrant and find it here.
// Null outside a parse. Read-only: only RCompileScope sets it. Main thread only.
extern RCompile* const& gCompile;

// Makes a compile the current one for its lifetime and puts the previous one back on every exit, exceptions
// included, so a parse that throws never leaves a stale pointer behind.
class RCompileScope
{
public:
    explicit RCompileScope(RCompile* compile);
    ~RCompileScope();
    RCompileScope(const RCompileScope&) = delete;
    RCompileScope& operator=(const RCompileScope&) = delete;

private:
    RCompile* previous;
};
