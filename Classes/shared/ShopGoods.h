// The goods popup of the trade shops, written once for every shop that trades goods for money
// and items: the goods' picture, name, rarity and (for equipment) its values, the money cost and
// the items the trade takes with the counts held, and the trade button with the money and
// holding-limit checks. Added to the hub at depth 120 with its goods set; it takes the hub from
// its parent unless the opener set it. A shop's departures are its Options.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/QVItemD.h"
#include "core/QVRequest.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "eng/TableView.h"
#include "widgets/ListTable.h"

class MainScene;
class QVReply;

class ShopGoods : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -130;
    static constexpr int kButtonPriority = -131;
    static constexpr int kCostPanelTag = 30;
    static constexpr int kTradeButtonTag = 31;
    static constexpr const char* kMsgShortOfMoney =
        "\nトレードできません！\n\n交換に必要な費用が\n不足しています！";
    static constexpr const char* kMsgAskTrade =
        "\nアイテムをトレードしますか？\n\n※ Tips "
        "※\n交換しない大切な装備アイテムは\nちゃんと装備をしておこう！";
    static constexpr const char* kMsgTradeFailed =
        "\nアイテムトレードが\n失敗しました。\n交換アイテムが不足　または\n『お気に入り』に設定中である\n可能"
        "性があります。";

    // What a price is paid in: the unit after the amount, and the player's balance.
    struct Currency {
        const char* unit = "qv";
        std::function<double()> balance; // empty: the user record's money
    };
    // Depths of the card's parts on the popup.
    struct Depths {
        int name = 10, frame = 40, rays = 2, icon = 13, stars = 8, plate = 22, badge = 5, skill = 23,
            trade = 20;
    };
    struct Options {
        // The overlay while the costs are asked for.
        QVRequest::Overlay dispOverlay = QVRequest::Overlay::Mini;
        Currency currency;
        // Fields the trade form adds after the goods id ("&l=1"); empty: none.
        std::string tradeFields = {};
        // A failed system check closes the popup without a message instead of going to the title.
        bool failedCheckCloses = false;
        // An unknown result leaves the popup open under the data-mismatch message.
        bool staysOnMismatch = false;
        Depths depths = {};
    };

    static eng::Ptr<ShopGoods> create();
    static eng::Ptr<ShopGoods> create(Options options);

    // Set by the opener. The goods record is held, so a shop that replaces its list cannot free it.
    eng::Ptr<QVItemD> goods;
    eng::WeakPtr<MainScene> hubScene;
    std::vector<eng::Ptr<QVItemD>> costList;
    eng::Ptr<ListTable> costTable;

    // The refusal message of the trade checks for `goods` with `money` held (money first, then
    // the holding limit of the goods' kind, reached by what is held now), or none when the trade
    // may be asked for.
    static std::optional<std::string> refusal(const QVItemD& goods, double money);
    // The player's balance in the popup's currency.
    double balance() const;

    void setDisp(const eng::JsonValue& trd);
    void checkTrade();
    void goTrade();
    // Closes the popup; ignored while the hub is busy.
    void goBack();

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "ShopGoods"; }

  protected:
    ShopGoods() = default;
    virtual bool compRequest(QVReply& reply);
    MainScene* hub() const { return hubScene.get(); }
    void close();

    Options options_;

  private:
    // A trade reply's effects on the player's data (money, the items it took and the one it
    // gave) and the received dialog on `hub`; also once the popup has closed.
    static void applyTrade(QVReply& reply, MainScene* hub);
    static constexpr const char* kDispAskKey = "dispAsk";
    // False, and nothing sent, while the hub is busy.
    bool post(const char* path, QVRequest::Overlay overlay, bool trade);
};
