// The reply fixtures kept in the repository: <dir>/<path>/<outcome>.json, where a missing
// outcome of a path falls back to <dir>/_common/<outcome>.json. A fixture is JSON text with
// {{name}} placeholders, filled from the reply's variables escaped for a JSON string (so a
// placeholder may stand inside quotes, or bare for a number); "{{=name}}" and a variable named
// json_... are JSON text the server built and go in unescaped.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qvdev {

class Fixtures {
  public:
    using Vars = std::map<std::string, std::string, std::less<>>;

    explicit Fixtures(std::string dir) : dir_(std::move(dir)) {}

    // The filled reply; nullopt with `error` set when the fixture is missing or names a
    // variable that `vars` lacks. `path` is a known game path such as "auth/check".
    std::optional<std::string> render(std::string_view path, std::string_view outcome, const Vars& vars,
                                      std::string& error) const;

    static std::string escapeJson(std::string_view text);
    // Fills {{name}} placeholders; false with `error` set on an unknown or unclosed one.
    static bool fill(std::string_view text, const Vars& vars, std::string& out, std::string& error);

    const std::string& dir() const { return dir_; }

  private:
    std::optional<std::string> read(std::string_view path, std::string_view outcome) const;
    std::string dir_;
};

} // namespace qvdev
