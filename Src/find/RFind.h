#pragma once

#include "RFindOptions.h"
#include "RTypes.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class RFindRanges;
class TFormEdit;

// The find engine's object: it keeps the last find and replace values, types and options, and runs replaces. The
// main window owns one, shared by the find bar and the command line. The engine installs the factory that makes
// it. Main thread only.
class RFind
{
public:
    virtual ~RFind() = default;

    // Prepares a replace over the whole document. A null byte pattern means the text is searched for (and written)
    // in the document's character set with the given byte order. 0, or a negative code after reporting why not.
    virtual int StartReplace(TFormEdit* document, const RFindOptions& options, const QString& findText,
                             const QByteArray* findBytes, const QString& replaceText, const QByteArray* replaceBytes,
                             int endian, int charSet) = 0;
    // Replaces every match of the prepared replace in one undoable pass, recording the hits in results when given.
    // The number of replacements (also in replaced, with the matches seen in found), or a negative code after
    // reporting a failure.
    virtual Rint64 ReplaceAll(RFindRanges* results, Rint64* found, Rint64* replaced) = 0;

    // The values of the last find and replace, shown again by the find bar.
    virtual QString GetLastFindText() const = 0;
    virtual QString GetLastReplaceText() const = 0;

    // Null until the engine registers; then each call makes a new object.
    using Factory = std::function<std::unique_ptr<RFind>()>;
    static void SetFactory(Factory factory);
    static std::unique_ptr<RFind> Create();
};
