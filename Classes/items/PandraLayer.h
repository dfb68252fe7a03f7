// The box-opening presentation: a box that shakes, bursts open and vanishes over a dimmed screen,
// then one item-received dialog per item the box held, each after the OK of the one before, and
// the layer goes with the last OK. The item detail starts it after a box was used; a caller with
// no items gets the presentation alone.
#pragma once
#include <vector>

#include "core/QVItemD.h"
#include "eng/Json.h"
#include "eng/Scene.h"

class ItemDetail;
class MainScene;

class PandraLayer : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -155;
    static constexpr const char* kSheet = "itm/100.plist";
    static constexpr float kOpenAt = 2.4f; // seconds from entering to the first dialog

    // What the item detail opens it with (ScreenId::PandraLayer): the detail, read at once, and
    // the reply's won items. Without them: the presentation alone.
    struct Args {
        ItemDetail* detail = nullptr;
        eng::JsonValue gets;
    };

    // Loads the presentation's sheet.
    static eng::Ptr<PandraLayer> create();
    static eng::Ptr<PandraLayer> create(const Args& args);

    // The detail that started it: its hub takes the dialogs. Only the hub is kept, so that the
    // dialogs still follow when the detail closes at once (its last box used).
    void setDetail(ItemDetail* detail);
    // The won items, one per element of a non-empty array; anything else leaves none.
    void setGets(const eng::JsonValue& gets);
    // The next dialog, or the end of the presentation.
    void goOpen();
    // The sound named by `data` (a const char*), when there is one.
    void playEffect(eng::Node* node, void* data);
    void setSmoke();
    void setKira();

    const std::vector<eng::Ptr<QVItemD>>& gets() const { return gets_; }
    size_t nextIndex() const { return next_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "PandraLayer"; }

  private:
    PandraLayer() = default;
    void goOpenFrom(eng::Node*) { goOpen(); }

    bool fromDetail_ = false;
    eng::WeakPtr<MainScene> hub_;
    std::vector<eng::Ptr<QVItemD>> gets_;
    size_t next_ = 0;
};
