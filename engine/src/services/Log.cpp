#include "eng/Log.h"

#include <cstdio>
#include <string>

namespace eng {

// One write per line, so lines from the HTTP worker and the main thread do not interleave.
void logLine(std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 4);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace eng
