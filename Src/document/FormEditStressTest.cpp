// The editing stress test: seeded random edits through the file engine and the document's Copy and Paste.

#include "FormEdit.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RMessages.h"
#include "RUtilCore.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kEdits = 5000;
constexpr int kMaxRun = 100;

// R_Random over a 64-bit range; files this test makes stay far below INT_MAX.
Rint64 RandomBelow(Rint64 n)
{
    return R_Random(int(std::min<Rint64>(n, INT_MAX)));
}

} // namespace

int TFormEdit::StressTest(int)
{
    if (!fFile || !GetLinefeeds())
        return -1;
    // A fixed seed: every run makes the same edits on the same input.
    std::srand(26);
    unsigned char buffer[kMaxRun];
    bool copied = false;
    for (int i = 0; i < kEdits; ++i) {
        const Rint64 fileSize = fFile->GetSize();
        const Rint64 size = std::min<Rint64>(R_Random(kMaxRun - 1) + 1, fileSize);
        const Rint64 position = size == fileSize ? 0 : RandomBelow(fileSize - size);
        std::memset(buffer, 'a' + R_Random(26), sizeof(buffer));
        if (R_Random(3) == 0)
            buffer[size / 2] = '\n';
        switch (R_Random(7)) {
        case 0:
            fFile->ChangeBytes(position, size, buffer, -1, 1);
            break;
        case 1:
            fFile->InsertBytes(position, size, buffer, -1, 1);
            break;
        case 2:
            fFile->DeleteBytes(position, size, 1);
            break;
        case 3:
            fFile->InsertBytes(fileSize, size, buffer, -1, 1);
            break;
        case 4:
            SetCursor(position, 0, -1, REditZyq::kScrollNone, -1);
            SetSelection(position, size, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
            // Only a copy that took bytes counts: a paste must never bring in what another program left on the
            // clipboard.
            if (EditorCopy(-1) > 0)
                copied = true;
            break;
        case 5:
            if (copied) {
                SetCursor(position, 0, -1, REditZyq::kScrollNone, -1);
                SetSelection(position, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
                EditorPaste(-1, 1, QString(), -1, 0);
            }
            break;
        default:
            if (copied) {
                const Rint64 end = fFile->GetSize();
                SetCursor(end, 0, -1, REditZyq::kScrollNone, -1);
                SetSelection(end, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
                EditorPaste(-1, 1, QString(), -1, 0);
            }
            break;
        }
    }

    const Rint64 total = fFile->GetSize();
    for (Rint64 at = 0; at < total; at += kMaxRun) {
        const Rint64 count = std::min<Rint64>(kMaxRun, total - at);
        if (fFile->ReadBytes(at, count, buffer, 1) != count || std::memchr(buffer, 0, size_t(count))) {
            R_ShowError(QStringLiteral("Failed stress test."));
            return -1;
        }
    }
    R_ShowInfo(QStringLiteral("Passed stress test."));
    return 0;
}
