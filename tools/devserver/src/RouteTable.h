// A subsystem's game paths (without the leading "/"), each written once with its handler and
// looked up by the exact path; the paths it lists are what it registers with GameRoutes.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace qvdev {

template <class Handler> class RouteTable {
  public:
    RouteTable(std::initializer_list<std::pair<const std::string_view, Handler>> routes) : routes_(routes) {
        if (routes_.size() != routes.size()) {
            std::fprintf(stderr, "devserver: a path is written twice in one route table\n");
            std::abort();
        }
        for (const auto& [path, handler] : routes_) paths_.push_back(path);
    }

    // Null when the path is not this table's.
    const Handler* find(std::string_view path) const {
        const auto it = routes_.find(path);
        return it == routes_.end() ? nullptr : &it->second;
    }
    const std::vector<std::string_view>& paths() const { return paths_; }

  private:
    std::map<std::string_view, Handler, std::less<>> routes_;
    std::vector<std::string_view> paths_;
};

} // namespace qvdev
