// The one-line text box of the popups and panels that ask for a name, an id or a text: the box
// picture "gld/002.png", text in the screen's colour, the keyboard's return key "Done".
#pragma once
#include <optional>
#include <string>

#include "eng/EditBox.h"

class TextBox {
  public:
    struct Spec {
        eng::Size size{480, 60};
        eng::Vec2 at{}; // parent space
        eng::Color3B colour{80, 80, 80};
        int maxLength = 0;             // characters; 0: no limit
        std::optional<int> priority{}; // the box's touch priority; none: the box's own
        eng::EditBox::InputMode mode = eng::EditBox::InputMode::SingleLine;
        std::string text{};                       // shown at first
        eng::EditBoxDelegate* delegate = nullptr; // not owned
    };

    static eng::Ptr<eng::EditBox> create(const Spec& spec);
};
