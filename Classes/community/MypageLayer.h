// The player's own page: a hub screen with the name, grade, money and premium points above a
// scrolling column of twelve buttons (picture book, own profile, official site, renaming, data
// hand-over, help, invitation, friend search, sound switch, resource reset, credits, title).
#pragma once
#include "core/QV.h"
#include "eng/ScrollView.h"
#include "hub/QVMainLayers.h"

class MypageLayer : public QVMainLayers, public eng::ScrollViewDelegate {
  public:
    static constexpr float kContentHeight = 1600;
    static constexpr int kTouchPriority = -111;
    static constexpr int kButtonPriority = -1;
    static constexpr int kSoundButtonTag = 2;
    static constexpr int kSoundPictureTag = 1;
    static constexpr int kProfileDepth = 120;
    static constexpr int kSearchProfileDepth = 121;
    static constexpr int kInviteTapsToGame = 3;
    static constexpr const char* kSoundOn = "prf/017.png";
    static constexpr const char* kSoundOff = "prf/018.png";
    static constexpr const char* kMsgTitle = "\n\nタイトルに戻りますか？";
    static constexpr const char* kMsgReset = "\n\nリソースデータを\nリセットしますか？";
    static constexpr const char* kMsgResetDone = "\n\nタイトルに戻ります。";
    static constexpr const char* kHelpPage = "/blog-entry-1.html";

    static eng::Ptr<MypageLayer> create();

    void goQVBook();
    void goProfile();
    void goBlog();
    void goRename();
    void goChange();
    void goHelp();
    void goInvite();
    void goSearch();
    void goSound();
    void goResResetCheck();
    void goResReset();
    void goCredit();
    void checkTitle();
    void goTitle();

    int inviteTaps() const { return inviteTaps_; }
    eng::ScrollView* scrollView() const { return scroll_.get(); }

    void scrollViewDidScroll(eng::ScrollView*) override {}
    void scrollViewDidZoom(eng::ScrollView*) override {}

    void onFirstEnter() override;
    const char* kindName() const override { return "MypageLayer"; }

  private:
    MypageLayer() : QVMainLayers(kMypageId, "マイページ") {}
    bool init() override;
    // The hub when it runs and is not busy; null otherwise.
    MainScene* freeHub() const;
    void addToHub(eng::Node* node, int depth, int tag = -1);
    // A popup made on the hub (`Popup::create(hub)`), while the hub is free, over the screen.
    template <class Popup> void openPopup();
    void dialog(eng::Ptr<eng::Node> alert);

    int inviteTaps_ = 0;
    eng::Ptr<eng::ScrollView> scroll_;
    eng::Ptr<eng::Layer> content_;
};
