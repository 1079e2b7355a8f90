#pragma once

#include <string>
#include <vector>

// The pieces of `text` that end in `separator`, in order; text after the last separator is not
// a piece ("a,b," gives a and b; "a,b" only a). An empty separator gives no pieces.
std::vector<std::string> splitString(const std::string& text, const std::string& separator);
