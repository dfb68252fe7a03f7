// The platform log (standard error here). Never pass secrets to it.
#pragma once
#include <string_view>

namespace eng {

void logLine(std::string_view tag, std::string_view message);

} // namespace eng
