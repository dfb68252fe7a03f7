// The game paths the subsystems answer, in one table from path to handler, looked up by the exact
// path. Each subsystem's table of paths registers them. A path that several subsystems answer (the
// goods of the shared shop paths, a room made for the guild war or a raid, an item used as a raid
// coin or from the box) has one handler there, which lets the form decide; a path claimed twice
// without such a handler stops the server at its first request. The caller holds the server's
// lock.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "Account.h"
#include "Form.h"
#include "GameReply.h"
#include "KeptState.h"

namespace qvdev {

class GameRoutes {
  public:
    // The beast name the replies show before the player has named one.
    static constexpr std::string_view kDefaultMobName = "さなぎ";

    static bool takes(std::string_view path);
    static std::vector<std::string_view> paths();
    // The decision for a POST of `form` to `path` by `acc` (null: unknown account) at `now` in
    // epoch seconds; status 404 when no subsystem takes the path.
    static GameReply answer(KeptState& kept, std::string_view path, const Form& form, Account* acc,
                            int64_t now);
};

} // namespace qvdev
