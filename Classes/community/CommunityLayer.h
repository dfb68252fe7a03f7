// The community menu of another player's profile: a panel that slides in from the right with the
// footprint, friend and block buttons. Each button runs the profile's operation of the same name
// and closes the menu; a touch elsewhere closes it. For 0.35 s after it opens and while it closes
// it ignores every tap.
#pragma once
#include "eng/Scene.h"
#include "eng/Touch.h"

class OtherLayer;

class CommunityLayer : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -150;
    static constexpr int kButtonPriority = -151;
    static constexpr int kPanelTag = 1;
    static constexpr int kFootTag = 10;
    static constexpr int kFriendTag = 11;
    static constexpr int kBlockTag = 12;
    static constexpr float kWaitSeconds = 0.35f;

    static eng::Ptr<CommunityLayer> create(OtherLayer* profile);

    void showFoot();
    void goFavoAdd();
    void goFavoDel();
    void goBlockAdd();
    void goBlockDel();
    void hideCommunity();
    void setWait() { wait_ = false; }
    bool isWaiting() const { return wait_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "CommunityLayer"; }

  private:
    CommunityLayer() = default;
    // True when a button may act: not waiting and the profile's hub, if any, not busy.
    bool accepts() const;
    void act(void (OtherLayer::*operation)(), bool click);

    eng::WeakPtr<OtherLayer> profile_;
    bool wait_ = true;
};
