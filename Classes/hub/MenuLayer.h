// The hub's slide-out menu with four entries: the chat service, friends, the guild and the
// my-page. It lies in the hub's scene at depth 90 with tag 90, below the hub overlay, and closes
// on any touch that no button takes. It cannot be closed during its first 0.3 s.
#pragma once
#include "eng/Ref.h"
#include "eng/Scene.h"
#include "eng/Touch.h"

class MainScene;

class MenuLayer : public eng::Layer {
  public:
    static constexpr int kPanelTag = 1;  // also its depth
    static constexpr int kBoardTag = 30; // also its depth
    static constexpr int kChatTag = 10;  // entries 10 to 13, depth = tag
    static constexpr int kFriendTag = 11;
    static constexpr int kGuildTag = 12;
    static constexpr int kMypageTag = 13;
    static constexpr int kTouchPriority = -119; // after the entries and the hub's bar (-120)
    static constexpr int kEntryPriority = -120;
    static constexpr float kWaitSeconds = 0.3f;   // after opening, before it may close
    static constexpr float kCloseSeconds = 0.45f; // from hideMenu to its removal

    static eng::Ptr<MenuLayer> create(MainScene* hub);

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    // Swallows every touch that reaches it; closes the menu unless it is still opening.
    bool onTouchBegan(eng::Touch& touch) override;

    // Slides the menu away and removes it 0.45 s later; nothing while it is opening or already
    // closing. It keeps tag 90 while it leaves, so the hub's menu button closes it again rather
    // than opening a second one.
    void hideMenu();
    bool isWaiting() const { return waiting_; }
    bool isClosing() const { return closing_; }
    MainScene* getHub() const { return hub_.get(); }

    // The entries.
    void goChat();
    void goFriend();
    void goGuild();
    void goMypage();

    const char* kindName() const override { return "MenuLayer"; }

  private:
    void build();
    void addDecoration(eng::Node* board);
    void addEntries();

    eng::WeakPtr<MainScene> hub_;
    bool waiting_ = true;
    bool closing_ = false;
};
