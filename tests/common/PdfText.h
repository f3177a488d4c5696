#pragma once

// Text that poppler's pdftotext read from a page, as the program wrote it: where the font drew a ligature (the
// "fl" of a random folder name), the tool gives its one letter.

#include <QString>
#include <utility>

inline QString PdfPlainText(QString text)
{
    static const std::pair<char16_t, const char*> kLigatures[] = {{u'\uFB00', "ff"},  {u'\uFB01', "fi"},
                                                                  {u'\uFB02', "fl"},  {u'\uFB03', "ffi"},
                                                                  {u'\uFB04', "ffl"}, {u'\uFB06', "st"}};
    for (const auto& [ligature, letters] : kLigatures)
        text.replace(QChar(ligature), QLatin1String(letters));
    return text;
}
