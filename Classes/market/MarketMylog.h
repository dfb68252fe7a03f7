// The buyers of an own listing, a pop-up: who bought how many pieces and how long ago; a row
// opens that player's profile.
#pragma once
#include <memory>
#include <vector>

#include "market/PlayerLogPopup.h"
#include "market/QVMyLog.h"

class MarketMylog : public PlayerLogPopup {
  public:
    using Buyers = std::shared_ptr<std::vector<eng::Ptr<QVMyLog>>>;
    static constexpr const char* kMsgNone = "購入者はまだいません。";

    static eng::Ptr<MarketMylog> create(Buyers buyers);
    const char* kindName() const override { return "MarketMylog"; }

  protected:
    bool hasList() const override { return static_cast<bool>(buyers_); }
    int rows() const override { return buyers_ ? static_cast<int>(buyers_->size()) : 0; }
    std::string rowText(int idx) const override;
    int rowAgo(int idx) const override { return (*buyers_)[static_cast<size_t>(idx)]->t; }
    int rowPlayer(int idx) const override { return (*buyers_)[static_cast<size_t>(idx)]->x; }
    const char* emptyText() const override { return kMsgNone; }

  private:
    MarketMylog() = default;
    Buyers buyers_;
};
