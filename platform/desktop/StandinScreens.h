// The stand-ins keyed to a screen: the generator writes a picture that two screens use for
// different things under png/@Screen/ (the guide's figure on the sign-up scene, beside the
// sign-up button of the title that shares its file). While a layer of class Screen is on stage,
// the picture of that name shows its keyed stand-in.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {
class Node;
}

class StandinScreens {
  public:
    // Reads the keyed folders under `standin`/png; none when there are none.
    explicit StandinScreens(const std::string& standin);
    bool empty() const { return keyed_.empty(); }
    // The keyed stand-in's full path for `name` on the current stage; "" for none.
    std::string choose(std::string_view name) const;
    // Whether a node of the game class `className` (unqualified) is at most three levels below `root`.
    static bool holds(const eng::Node* root, std::string_view className, int depth = 0);

  private:
    // Picture name -> (screen class, full path).
    std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> keyed_;
};
