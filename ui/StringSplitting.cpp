/*
 * Cuts a text by searching forward from the end of the last separator found; neighbouring
 * separators give an empty piece, so "a,,b," yields a, an empty string and b.
 */
#include "ui/StringSplitting.h"

std::vector<std::string> splitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty())
        return pieces;  // would never advance
    size_t start = 0;
    while (start < text.size()) {
        const size_t found = text.find(separator, start);
        if (found == std::string::npos)
            break;
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    return pieces;
}
