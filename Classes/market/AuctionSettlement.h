// What the two settlement screens of the auction share (layer id 0): the lot loaded by its id,
// its panel with a settle button in place of the bid button, the bid log, the device's checks
// before a settlement, the settlement request and the way back to the own lots and bids.
#pragma once
#include <string>

#include "eng/Json.h"
#include "hub/QVMainLayers.h"
#include "market/AuctionDisp.h"
#include "market/QVAuctItem.h"
#include "market/SettlementPanel.h"

class QVReply;

class AuctionSettlement : public QVMainLayers {
  public:
    static constexpr const char* kMsgRunning = "\n\n出品中のアイテムは\n精算できません。";
    static constexpr const char* kMsgEquipmentFull =
        "\n\n装備アイテム最大所持数に\n達しているため清算できません。";
    static constexpr const char* kMsgItemFull = "\n\nアイテム最大所持数に\n達しているため清算できません。";

    // What the box holds that the holding limits look at.
    struct Holding {
        int held = 0;         // of the lot's item (kinds 1 to 3)
        size_t equipment = 0; // pieces of equipment
    };
    // What a settle button leads to.
    struct Verdict {
        enum class Kind { Refuse, Ask, Mismatch };
        Kind kind = Kind::Mismatch;
        std::string refusal;         // Refuse: the OK dialog's message
        SettlementPanel::Result ask; // Ask: the question

        static Verdict refuse(const char* message);
        static Verdict question(SettlementPanel::Variant variant, std::string amount, std::string amountK,
                                std::string item);
        static Verdict mismatch() { return {}; }
    };
    static Holding holding(const QVAuctItem& lot);
    // Whether the lot's item may come into the box; the refusal's message, or null.
    static const char* holdingRefusal(const QVAuctItem& lot, const Holding& holding);

    void goLog(eng::Node* = nullptr);
    void goBack(eng::Node* = nullptr);
    void setLog(const eng::JsonValue& log);
    void setAuct(const eng::JsonValue& lot);

    QVAuctItem* lot() const { return lot_.get(); }
    const AuctionDisp::Bids& bids() const { return bids_; }
    int tab() const { return spec_.tab; }

    void onFirstEnter() override;
    void onExit() override;

  protected:
    struct Spec {
        const char* title = "";
        int tab = 0; // of the own lots and bids this screen came from
        int panelTag = 35;
        const char* path = "";        // the settlement request
        const char* successCode = ""; // its success
    };
    AuctionSettlement() = default;
    bool initWith(int lotId, const Spec& spec);
    // The panel's words for an ended lot; empty for none.
    virtual std::string endedCaption(const QVAuctItem& lot) const = 0;
    virtual Verdict judge(const QVAuctItem& lot) const = 0;
    // The settle button: the verdict's dialog; yes runs settle.
    void check();
    void settle();

  private:
    bool compRequest(QVReply& reply);
    void post(const char* path);

    Spec spec_;
    int lotId_ = 0;
    eng::Ptr<QVAuctItem> lot_;
    AuctionDisp::Bids bids_;
};
