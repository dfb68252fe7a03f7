// What the item detail lets the player do with an item, and when: the action buttons of each kind
// and listing rule, and the guard of every action (ignored, refused with a message, or allowed).
// Pure rules over a snapshot of the item, the player and the hub, so that each kind's table can
// be read and tested on its own.
#pragma once
#include <string>
#include <vector>

class ItemActionRules {
  public:
    ItemActionRules() = delete;

    enum class Action { Send, Market, Auction, Sell, Use, Equip, Favorite, Costume };

    static constexpr int kHammerId = 70;     // the auction hammer, a special item
    static constexpr int kSendGrade = 3;     // grade needed to give an item
    static constexpr int kListGrade = 2;     // grade needed to list on the market or the auction
    static constexpr int kWardrobePlace = 5; // "d" of a piece kept in the wardrobe
    static constexpr int kListNeither = 3;   // "exm": neither market nor auction

    static constexpr const char* kMsgSendGrade = "\n\nアイテムをプレゼントするには\nGradeが 3 以上必要です。";
    static constexpr const char* kMsgWorn = "\n\nこのアイテムは装備中です。";
    static constexpr const char* kMsgFavorite = "\n\nこのアイテムは\n『お気に入り』設定中です。";
    static constexpr const char* kMsgMarketGrade =
        "\n\nマーケットにアイテムを\n出品するには\nGradeが 2 以上必要です。";
    static constexpr const char* kMsgAuctionGrade =
        "\n\nオークションにアイテムを\n出品するには\nGradeが 2 以上必要です。";
    static constexpr const char* kMsgNoHammer =
        "\n\nオークションにアイテムを\n出品するには\n『オークションの槌』が必要です。";
    static constexpr const char* kMsgNotForSale = "\n\nこのアイテムは売却できません。";
    static constexpr const char* kMsgNotNow =
        "\n創造神のことば\n\n「%s よ！\nこういうものには\nつかいどきが あるのじゃ！」";
    static constexpr const char* kMsgLevel = "\n幻獣のLvが必要Lvに\n達していません。\n装備できませんでした。";
    static constexpr const char* kMsgAway = "\n幻獣の外出中に\n装備アイテムの変更は\nできません。";
    static constexpr const char* kMsgStoreFull = "\n\nアイテム倉庫がいっぱいで\n移動できません。";

    // What the guard sees.
    struct Context {
        bool hubBusy = false;
        bool hasRecord = true; // the list record is still there
        int kind = 0;          // the list record's kind
        int worn = 0;          // equipment: "s" of the list record
        int favorite = 0;      // equipment: "fa" of the list record
        int grade = 0;         // the player's grade
        std::string userName;
        int hammers = 0;       // held count of the first auction hammer record
        int price = 0;         // detail record "m"
        int detailKind = 0;    // detail record "t"
        int held = 0;          // detail record "c"
        int useType = 0;       // detail record "st"
        int place = 0;         // detail record "d"
        int needLevel = 0;     // detail record "el"
        bool hasBeast = false; // a current beast exists
        int beastLevel = 0;
        int beastState = 0;    // 0 at home
        int equipmentHeld = 0; // pieces in the equipment list
    };

    enum class Verdict {
        Ignore, // nothing happens, no sound
        Refuse, // the click sound (unless `silent`) and the message
        Go,     // the click sound, then the action
    };
    struct Result {
        Verdict verdict = Verdict::Ignore;
        std::string message;
        bool silent = false;
    };

    static Result check(Action action, const Context& c);

    // One button of the action menu of kinds 1 to 3: its sheet frame, x and action. The market
    // button opens the market-or-auction chooser.
    struct Button {
        const char* frame;
        float x;
        Action action;
    };
    // The menu of a kind-1 to 3 item for listing rule `exm` and its "-nom" flag.
    static std::vector<Button> menuButtons(int kind, int exm, bool notForMarket);

    // Which listing buttons the chooser keeps for `exm`: 1 market only, 2 auction only.
    static bool chooserHasMarket(int exm) { return exm != 2; }
    static bool chooserHasAuction(int exm) { return exm != 1; }
};
