// The reading that both art tables share: lines with '#' comments, comma-separated fields, and
// names that become paths under the output folder.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tabletext {

// Without blanks, tabs and a carriage return at either end.
std::string_view trim(std::string_view s);
// The fields between commas, each trimmed.
std::vector<std::string_view> fields(std::string_view line);
// Relative, ending in `suffix` (".png"), no empty, "." or ".." part, no backslash or NUL.
bool safeName(std::string_view name, std::string_view suffix);
// Calls `line` for every trimmed line that is neither blank nor a comment; the first reason it
// gives stops the reading and comes back as "line N: reason". "" when every line is sound.
std::string eachLine(std::string_view text, const std::function<std::string(std::string_view)>& line);

} // namespace tabletext
