#pragma once

#include "RColor.h"
#include "RTypes.h"

#include <QString>
#include <cstdio>
#include <memory>

class QObject;
class RCompile;

// A named bookmark type: its default colours and the compiled state of the template run that defined it. The
// record lies in the bookmark file's list; the state lies further on at dataPosition and is read on first use.
// Main thread only.
class RBookmark
{
public:
    RBookmark();
    ~RBookmark();
    RBookmark(const RBookmark&) = delete;
    RBookmark& operator=(const RBookmark&) = delete;

    // Name, data position, then the colour pair (foreground first). Before version 5 the record has no colour and
    // the pair becomes (-1, 0xFFFFC4). Read gives -1 when the stream ends inside the record, else 0; Write gives 0
    // whatever the version.
    int Read(FILE* f, int version);
    int Write(FILE* f, int version) const;
    // Bytes the bookmark file reserves for the record: 4 more than it takes.
    int SizeOnDisk() const { return 2 * int(name.size()) + 24; }

    RCompile* GetCompile() const { return compile.get(); }
    void SetCompile(std::unique_ptr<RCompile> state);
    // Reads the compiled state at dataPosition of the bookmark file (whose tag gave version) and marks it loaded
    // (dataPosition -1). 0, or negative with no state kept when the file does not hold one there.
    int LoadCompile(FILE* f, int version);
    // Gives every variable of the state that still wears the old default the new pair, then makes it the default.
    // 0 when the pair is the default already, else 1.
    int SetDefaultColor(const RTextColor& pair);

    QString name;
    Rint64 dataPosition = -1; // -1 when the state is not in the file (never saved, or loaded)
    RTextColor color{0, 0};
    // The document window that uses the set now; not stored. A set in use is not handed to a second window.
    QObject* owner = nullptr;

private:
    std::unique_ptr<RCompile> compile;
};
