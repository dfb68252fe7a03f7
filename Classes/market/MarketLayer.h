// The market's top screen (layer id 53): the ids of the items on offer, one kind at a time in an
// icon grid under four kind tabs, narrowed by the filter flags and the name search that the
// market memory keeps, and the filter button that opens the filter pop-up.
#pragma once
#include <memory>
#include <vector>

#include "eng/Json.h"
#include "hub/QVMainLayers.h"
#include "market/MarketStall.h"

class QVReply;
class QVRequestClaim;
class MarketItem;
class SpriteMenu;
class SpriteMenuAtlas;

class MarketLayer : public QVMainLayers {
  public:
    using IdList = std::shared_ptr<const std::vector<int>>;
    static constexpr int kGridTag = MarketStall::kTableTag;

    // One kind of the market reply: the ids in the order to show and their filter classes.
    struct Offered {
        std::vector<int> ids;
        std::vector<int> classes;
        bool hasClasses = false;
        static Offered read(const eng::JsonValue& kindObject);
    };

    // `presetKind` 0: the special tab first.
    static eng::Ptr<MarketLayer> create(int presetKind = 0);

    static const char* replyKey(int kind);
    static std::vector<int> getItem(const eng::JsonValue& array);
    // Each id whose class k has flag k-1 set; every id without classes of the same length. A class
    // the flags do not reach shows its id (the client only filters what it knows).
    static std::vector<int> getFilterItems(const Offered& offered, const std::vector<bool>& flags);
    // Each id of `list`, in its order, once per equal entry of `searchIds`; none without a search.
    static std::vector<int> getSearchItems(const std::vector<int>& list, const std::vector<int>* searchIds);

    void goItemC(eng::Node* = nullptr) { goKind(1); }
    void goItemS(eng::Node* = nullptr) { goKind(2); }
    void goItemT(eng::Node* = nullptr) { goKind(3); }
    void goItemE(eng::Node* = nullptr) { goKind(4); }
    void goKind(int kind);
    void changeLayer(const eng::Ptr<MarketItem>& grid);
    void filter(int kind, bool build);
    void search(int kind, bool build);
    void filterAndSearch(int kind, bool build);
    void makeFilterIcon(bool enable);
    void changeFilterIconImage(const char* picture, const char* pressed);
    void setFilterePopUp(eng::Node* = nullptr);

    int currentKind() const { return current_; }
    const IdList& list(int kind) const;
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    // Gives back the hub's busy flag that the filter pop-up holds while it shows.
    void giveFilterBack();
    MarketItem* grid() const;

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "MarketLayer"; }

  private:
    MarketLayer();
    bool compRequest(QVReply& reply);
    void showGrid(int kind);

    int current_ = 0;
    int previous_ = 0;
    int preset_ = 0;
    IdList lists_[5];
    Offered offered_[5];
    MarketStall::Tabs tabs_;
    eng::WeakPtr<SpriteMenu> filterButton_;
    bool locked_ = false;
    std::shared_ptr<QVRequestClaim> filterClaim_;
};
