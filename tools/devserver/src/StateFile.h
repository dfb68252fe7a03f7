// The development server's lasting state in one JSON file, so that a restarted server still
// knows its players and what they did (see KeptState for what is kept).
#pragma once
#include <string>
#include <string_view>

#include "KeptState.h"

namespace qvdev {

class StateFile {
  public:
    explicit StateFile(std::string path) : path_(std::move(path)) {}

    enum class Load {
        Read,       // `state` holds the file
        Missing,    // no file yet: `state` is left as it is
        Unreadable, // `error` says why; `state` may hold part of the file
    };
    Load load(KeptState& state, std::string& error) const;
    // Replaces the file as a whole (a temporary beside it, flushed to disk, then renamed over
    // it), readable by its owner only: a crash leaves the old state or the new one, never half.
    bool save(std::string_view text, std::string& error) const;
    // Renames the file to the first free "<path>.broken-<n>", so that a fresh state does not
    // overwrite it; the new path, or "" with `error` set.
    std::string setAside(std::string& error) const;

    static std::string toJson(const KeptState& state);
    static bool fromJson(std::string_view text, KeptState& state, std::string& error);

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace qvdev
