/*
 * Turns a fixture file into a reply body. render reads the text for a path and outcome, or the
 * shared one when the path has none, and fill copies it while putting values in place of the
 * placeholders. A failure comes back as nullopt or false with a message, which render completes
 * with the fixture's name. Nothing is cached, so an edited fixture shows in the next reply.
 */
#include "Fixtures.h"

#include <cstdio>
#include <fstream>

namespace qvdev {

std::optional<std::string> Fixtures::read(std::string_view path, std::string_view outcome) const {
    std::string file = dir_;
    // An empty dir_ gets no slash, which keeps the file name relative to the working directory.
    if (!file.empty() && file.back() != '/') file += '/';
    file.append(path).append("/").append(outcome).append(".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> Fixtures::render(std::string_view path, std::string_view outcome, const Vars& vars,
                                            std::string& error) const {
    std::optional<std::string> text = read(path, outcome);
    if (!text) text = read("_common", outcome);
    if (!text) {
        error = "no fixture " + std::string(path) + "/" + std::string(outcome) + ".json";
        return std::nullopt;
    }
    std::string out;
    if (!fill(*text, vars, out, error)) {
        error = std::string(path) + "/" + std::string(outcome) + ".json: " + error;
        return std::nullopt;
    }
    return out;
}

// A value is copied in and not scanned again, so a value that holds "{{" itself goes out as plain
// text. On failure `out` keeps the part filled so far, and the caller must not use it.
bool Fixtures::fill(std::string_view text, const Vars& vars, std::string& out, std::string& error) {
    out.clear();
    out.reserve(text.size() + 64);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find("{{", pos);
        if (open == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, open - pos));
        const size_t close = text.find("}}", open + 2);
        if (close == std::string_view::npos) {
            error = "unclosed placeholder";
            return false;
        }
        std::string_view name = text.substr(open + 2, close - open - 2);
        // "{{=name}}" puts the value in as it is: JSON that the state built itself.
        const bool raw = !name.empty() && name.front() == '=';
        if (raw) name.remove_prefix(1);
        const auto it = vars.find(name);
        if (it == vars.end()) {
            error = "unknown placeholder {{" + std::string(name) + "}}";
            return false;
        }
        // "{{=name}}" and a variable named json_... are JSON text the server built itself.
        if (raw || name.substr(0, 5) == "json_")
            out.append(it->second);
        else
            out.append(escapeJson(it->second));
        pos = close + 2;
    }
    return true;
}

std::string Fixtures::escapeJson(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c; // UTF-8 passes through
        }
    }
    return out;
}

} // namespace qvdev
