// The brawl raid's result over the hub once the boss has been repelled: a title, up to three
// players' distinctions as buttons (the first two open their rankings), the items won, and then a
// tap anywhere leads back to a fresh boss list.
#pragma once
#include <vector>

#include "core/QVItem.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "eng/Touch.h"
#include "raid/QVRank.h"

class BossLayer;

class BossResult : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -130;
    static constexpr int kButtonPriority = -132;
    static constexpr int kPopupDepth = 122;
    static constexpr int kFirstEntryTag = 10; // the entries' buttons, by place
    static constexpr int kLeaveTag = 80;
    static constexpr float kEntriesStart = 2.1f; // seconds

    static eng::Ptr<BossResult> create(BossLayer* screen);

    // The entries from the members "1", "2" and "3" of "res" that are present, in that order.
    void setResult(const eng::JsonValue& res);
    // The items won from the array "get", in server order.
    void setGet(const eng::JsonValue& get);

    static void playEffect(eng::Node* node, const char* soundName);
    // Tapping leads back from now on.
    void setBack() { leave_ = true; }
    void goBack();
    void goRanking1(eng::Node* = nullptr) { goRanking(1); }
    void goRanking2(eng::Node* = nullptr) { goRanking(2); }

    const std::vector<eng::Ptr<QVRank>>& entries() const { return entries_; }
    const std::vector<eng::Ptr<QVItem>>& items() const { return items_; }
    bool canLeave() const { return leave_; }

    bool onTouchBegan(eng::Touch& touch) override;
    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "BossResult"; }

  private:
    BossResult() = default;
    void build();
    void addTitle(const char* frame, float x, float delay, bool sound);
    // Returns the time after the entries.
    float addEntries(float h);
    void addItems(float h);
    void goRanking(int mode);

    eng::WeakPtr<BossLayer> screen_;
    int bossId_ = 0;
    std::vector<eng::Ptr<QVRank>> entries_;
    std::vector<eng::Ptr<QVItem>> items_;
    bool leave_ = false;
};
