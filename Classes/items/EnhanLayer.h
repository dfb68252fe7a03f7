// The short presentation of an enhancement's outcome over the hub: the hammer strikes, smoke, and
// the sign turns to success (sparkles, bouncing letters) or failure (a shake, smoke, falling
// letters). It ends by itself, or 0.7 s after a touch, and then refreshes the enhancement screen.
#pragma once
#include "eng/Scene.h"
#include "items/QVEnhanLayerType.h"

class ShopEnhan;

class EnhanLayer : public eng::Layer {
  public:
    static constexpr float kTapFinishDelay = 0.7f;
    static eng::Ptr<EnhanLayer> create(ShopEnhan* screen, QVEnhanLayerType type);

    void goFinish();
    void setSmoke();
    void setSmoke2();
    void setKira();
    void setSuccess();
    void setFailure();
    // Plays `sound` (nothing for none).
    void playEffect(eng::Node* node, const char* sound);

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "EnhanLayer"; }

  private:
    EnhanLayer() = default;
    void smoke(eng::Vec2 at, int puffs, float interval, eng::Size box, const char* picture, float turn,
               int depth);

    eng::WeakPtr<ShopEnhan> screen_;
    QVEnhanLayerType type_ = QVEnhanLayerTypeSuccess;
    bool finishing_ = false;
    bool finished_ = false;
};
