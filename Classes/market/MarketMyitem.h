// One of the player's own listings (layer id 53): the item, its price, the pieces listed and
// left, the settle button and the buyers button.
#pragma once
#include <memory>
#include <vector>

#include "core/QVItemD.h"
#include "eng/Json.h"
#include "hub/QVMainLayers.h"
#include "market/QVMyLog.h"
#include "market/QVMylist.h"

class QVReply;

struct MarketMyitemArgs {
    int kind = 0;
    int listingId = 0;
};

class MarketMyitem : public QVMainLayers {
  public:
    using Buyers = std::shared_ptr<std::vector<eng::Ptr<QVMyLog>>>;
    static constexpr const char* kMsgEquipmentFull =
        "\n\n売れ残りアイテムがあります。\n装備アイテム最大所持数に\n達しているため清算できません。";
    static constexpr const char* kMsgAsk = "\n清算を開始しますか？\n\n売れ残りアイテムは返却されますが\n所持"
                                           "数の最大を超えたアイテムは\n消滅します。";

    static eng::Ptr<MarketMyitem> create(const MarketMyitemArgs& args);
    // Whether settling is refused: unsold equipment while the list is full.
    static bool refusesClose(int kind, int piecesLeft, size_t equipmentHeld);
    // The sales of a settlement reply's "m": plain digits of a number, a text as it is, "0".
    static std::string salesText(const eng::JsonValue& m);

    void setMarket(const eng::JsonValue& listing);
    void setItem(const eng::JsonValue& item);
    void setLog(const eng::JsonValue& buyers);
    void checkClose(eng::Node* = nullptr);
    void goClose();
    void goLog(eng::Node* = nullptr);
    void goBack(eng::Node* = nullptr);

    QVMylist* listing() const { return listing_.get(); }
    const Buyers& buyers() const { return buyers_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "MarketMyitem"; }

  private:
    MarketMyitem();
    bool compRequest(QVReply& reply);
    void post(const char* path);

    int kind_ = 0;
    int listingId_ = 0;
    eng::Ptr<QVMylist> listing_;
    Buyers buyers_;
};
