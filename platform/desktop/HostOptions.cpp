/*
 * Reads the command line once from left to right into a HostOptions. A bad argument does not stop
 * it: its message goes into errors and the rest is still read, so a caller has to look at errors
 * before it uses the result. When an option is repeated, the last good value stands.
 */
#include "HostOptions.h"

#include <cstdlib>
#include <string_view>

HostOptions HostOptions::parse(int argc, char** argv) {
    HostOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument whatever it looks like and steps i past it: "--data --fast" sets
        // data to "--fast" and leaves fast off.
        auto value = [&](std::string& into) {
            if (i + 1 < argc)
                into = argv[++i];
            else
                o.errors.push_back(std::string(a) + " needs a value");
        };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--fast")
            o.fast = true;
        else if (a == "--trace")
            o.trace = true;
        else if (a == "--demo")
            o.demo = true;
        else if (a == "--placeholder-art")
            o.placeholderArt = true;
        else if (a == "--no-placeholder-art")
            o.placeholderArt = false;
        else if (a == "--strict-art")
            o.strictArt = true;
        else if (a == "--shots")
            value(o.shots);
        else if (a == "--standin")
            value(o.standin);
        else if (a == "--server")
            value(o.server);
        else if (a == "--data")
            value(o.data);
        else if (a == "--assets")
            value(o.assets);
        else if (a == "--script")
            value(o.script);
        else if (a == "--rough") {
            std::string s;
            value(s);
            char* end = nullptr;
            unsigned long long seed = std::strtoull(s.c_str(), &end, 10);
            // strtoull takes a minus sign, so that is refused here; end must reach the end of the
            // text, so "12x" fails too.
            if (!s.empty() && s[0] != '-' && end && *end == '\0')
                o.rough = seed;
            else
                o.errors.push_back("--rough takes a seed, a whole number");
        } else if (a == "--scale") {
            std::string s;
            value(s);
            float f = std::strtof(s.c_str(), nullptr);
            // Text with no number reads as 0 and is refused, and the scale keeps the value it had.
            if (f > 0.05f && f <= 4)
                o.scale = f;
            else
                o.errors.push_back("--scale takes a number from 0.05 to 4");
        } else
            o.errors.push_back("unknown option " + std::string(a));
    }
    return o;
}

const char* HostOptions::usage() {
    return "usage: qvgame [--headless] [--fast] [--server URL] [--data DIR] [--assets DIR]\n"
           "              [--placeholder-art | --no-placeholder-art] [--standin DIR] [--strict-art]\n"
           "              [--script FILE] [--shots DIR] [--trace] [--scale F] [--rough SEED]\n";
}
