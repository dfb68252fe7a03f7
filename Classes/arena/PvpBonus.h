// The arena's weekly report: a popup over the arena my-page with last week's rank, score and the
// rank bonus item, if one was given. Shown when the my-page reply carries "get".
#pragma once
#include <string>

#include "core/PopupView.h"
#include "eng/Json.h"

class PvpBonus : public PopupView {
  public:
    static constexpr int kDepth = 89; // also its tag on the hub
    static constexpr int kPieceTag = 5;
    static constexpr const char* kTitle = "闘技場週間レポート";

    // Null when `get` is no object.
    static eng::Ptr<PvpBonus> create(const eng::JsonValue& get);

    int p = 0, w = 0, l = 0;
    std::string n; // last week's rank name
    bool hasBonus = false;
    int bonusKind = 0, bonusId = 0, bonusCount = 1;

    void onFirstEnter() override;
    void onClose() override;
    const char* kindName() const override { return "PvpBonus"; }

  private:
    PvpBonus() = default;
    void addContent();
};
