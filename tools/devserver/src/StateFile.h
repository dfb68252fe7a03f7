// The development server's lasting state in one JSON file, so that a restarted server still
// knows the accounts it handed out. Session tokens and pending hand-over passwords are not kept:
// they are short-lived secrets and a restart simply ends them.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"

namespace qvdev {

struct SavedState {
    std::vector<Account> accounts;
    int nextPlayerId = 1001;
};

class StateFile {
  public:
    explicit StateFile(std::string path) : path_(std::move(path)) {}

    // The state in the file; an empty state when the file does not exist. nullopt with `error`
    // set when it exists but cannot be read as a state: the caller must not overwrite it.
    std::optional<SavedState> load(std::string& error) const;
    // Replaces the file as a whole (a temporary beside it, flushed to disk, then renamed over
    // it), readable by its owner only: a crash leaves the old state or the new one, never half.
    bool save(const SavedState& state, std::string& error) const;

    static std::string toJson(const SavedState& state);
    static std::optional<SavedState> fromJson(std::string_view text, std::string& error);

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace qvdev
