// The content of a popup that asks for one line of text: a centred hint (in the text's colour)
// over the text box and,
// when the popup sends from its content rather than its own OK, the send button "sys.026.png".
// The popup adds the layer at its content tag and depth and keeps the box to read it.
#pragma once
#include <functional>
#include <string>

#include "eng/Scene.h"
#include "widgets/TextBox.h"

class TextEntryBody {
  public:
    struct Spec {
        std::string hint{};
        float hintSize = 30;
        float hintY = 0;     // points above the centre
        TextBox::Spec box{}; // placed by boxY
        float boxY = 0;      // points above the centre
        int boxDepth = 0;
        std::function<void()> send{}; // empty: no send button
        float sendY = -170;           // points above the centre
        int sendPriority = 0;
        int sendDepth = 0;
    };
    struct Built {
        eng::Ptr<eng::Layer> layer;
        eng::Ptr<eng::EditBox> box;
    };

    static Built create(const Spec& spec);
};
