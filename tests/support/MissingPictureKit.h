// Rows of the tables that take one picture away from a presentation: which presentation, which
// picture, a readable trace and a test name made of the picture's name.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace missingpicture {

struct Row {
    const char* presentation;
    const char* missing; // a loose picture, or a sheet frame answered by placeholder art
};

inline void PrintTo(const Row& r, std::ostream* os) {
    *os << r.presentation << " without " << r.missing;
}

// "bat/m08/002.png" -> "bat_m08_002_png".
inline std::string rowName(const ::testing::TestParamInfo<Row>& row) {
    std::string name;
    for (const char* c = row.param.missing; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

} // namespace missingpicture
