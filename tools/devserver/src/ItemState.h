// The items of the development server: each player's held items, equipment, costume wardrobe and
// present box, and the item, present-box and listing requests that change them, so that a use, a
// sale, a present received or a box opened shows in the next list. The hourglasses (special items
// 50 and 51) are the account's own counts, which the dungeon requests spend. The caller holds the
// server's lock.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"
#include "Form.h"
#include "GameReply.h"
#include "RouteTable.h"

namespace qvdev {

class StateArchive;

class ItemState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    // What the replies that carry the current beast need of it.
    struct Beast {
        int level = 1;
        int xp = 0;
        bool exploring = false;
    };

    static const std::vector<std::string_view>& paths();

    // The decision for an item request of `acc` (null: unknown account). The reply's fixture
    // takes the whole answer in the variable json_body.
    GameReply handle(std::string_view path, const Form& form, Account* acc, const Beast& beast);

    // What the market needs of a player's items: money, the user record, the catalogue, what a
    // purchase or a settlement gives back (change objects) and the count of open listings.
    long long& money(const Account& acc) { return player(acc).money; }
    std::string userJson(const Account& acc) { return user(acc, player(acc)); }
    static std::string itemObject(int kind, int id); // "t", "i", "n", "r", "f", "g", "el", "et", "v", "a1"
    static std::string itemName(int kind, int id);
    int pieceItemId(const Account& acc, int serial); // 0 when the piece is not held
    std::vector<std::string> giveItems(Account& acc, int kind, int id, int count);
    void listingEnded(const Account& acc);

  private:
    friend class ShopState; // the shops spend and give the same money and items

    // What the catalogue says of an item, as a reply's item object.
    static std::string detailJson(int kind, int id);
    struct Piece {
        int x = 0, i = 0, l = 0, ma = 0, a = 0, s = 0, fa = 0;
        bool inWardrobe = false;
        void keep(StateArchive& archive);
    };
    struct Present {
        int x = 0, ux = 0;
        std::string un;
        int t = 0, i = 0, c = 0;
        void keep(StateArchive& a);
    };
    struct Player {
        std::map<int, int> counts[4]; // kinds 1 to 3 by id (index 0 unused)
        std::map<int, int> favourites[4];
        std::vector<Piece> pieces;
        std::vector<Present> presents;
        std::map<int, int> sentTo; // presents given, by receiver
        long long money = 500000;  // enough for a bid at the auction, whose prices are thousands
        int grade = 1;
        int listings = 0;
        int nextSerial = 100;
        void keep(StateArchive& a);
    };

    Player& player(const Account& acc);
    static int& held(Player& p, Account& acc, int kind, int id);
    std::string user(const Account& acc, const Player& p) const;
    static std::string beastJson(const Account& acc, const Player& p, const Beast& beast);
    static std::string pieceJson(const Piece& piece);
    static std::string countJson(Player& p, Account& acc, int kind, int id);
    static std::string presentsJson(const Player& p);
    static Piece* findPiece(Player& p, int serial);
    // Adds `count` of an item (equipment: that many new pieces) within the holding limits; the
    // change objects go to `gets`.
    void give(Player& p, Account& acc, int kind, int id, int count, std::vector<std::string>& gets);

    // A request's form, its player, and the kind ("t"), id ("i") and count ("c", 1) it names.
    struct Call {
        const Form& form;
        Player& p;
        Account& a;
        const Beast& beast;
        int kind, id, count;
    };
    using Handler = GameReply (*)(ItemState&, const Call&);
    static const RouteTable<Handler>& routes();
    // The held items of a kind 1 to 3; the pieces in the box or in the wardrobe.
    static std::string countsJson(Player& p, Account& a, int kind);
    static std::string piecesJson(const Player& p, bool wardrobe);
    GameReply sell(const Call& c);
    static GameReply favourite(const Call& c);
    // A listing at the market or, with `auction`, at the auction (which takes a hammer).
    static GameReply putUp(const Call& c, bool auction);
    GameReply send(const Call& c);
    GameReply data(const Form& form, Player& p, Account& acc);
    GameReply use(const Form& form, Player& p, Account& acc, const Beast& beast);
    GameReply equip(const Form& form, Player& p, Account& acc, const Beast& beast);
    GameReply receive(const Form& form, Player& p, Account& acc);

    std::map<std::string, Player, std::less<>> players_; // by account code
};

} // namespace qvdev
