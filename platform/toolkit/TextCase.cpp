/*
 * Walks the UTF-16 text from listDisplayText, upper-casing the first character after whitespace or
 * NUL and lower-casing the rest.
 */
#include "platform/toolkit/TextCase.h"

#include <QString>

#include "platform/toolkit/ListItem.h"

namespace tk {

std::string properCase(const std::string& text) {
    QString s = listDisplayText(text);
    bool wordStart = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        ushort u = c.unicode();
        // Only these characters start a word, so punctuation does not: "o'neil" becomes "O'neil".
        if (u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\v' || u == '\f' || u == 0) {
            wordStart = true;
            continue;
        }
        s[i] = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return s.toStdString();
}

}  // namespace tk
