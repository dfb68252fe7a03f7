// What the auction's lot tables share: one row per lot of a shared list (or a message when it is
// empty), the pressed row picture, and the touched lot handed to the table that knows where it
// leads.
#pragma once
#include "eng/Scene.h"
#include "eng/TableView.h"
#include "eng/Weak.h"
#include "market/QVAuctItem.h"

class MainScene;

class AuctionLotTable : public eng::Layer {
  public:
    void setHub(MainScene* hub);

    void onFirstEnter() override;

  protected:
    // Where the table sits and how its rows read; design points.
    struct Layout {
        float tallHeight = 740;
        float shortHeight = 564;
        float y = 100;
        int rowKind = 0;        // the kind badge and picture of every row; 0: each lot's own
        bool endedText = false; // an ended lot reads "オークション終了"
    };
    AuctionLotTable() = default;
    // `shown` false: the table shows nothing at all.
    void setLots(QVAuctItems lots, const Layout& layout, bool shown);
    virtual const char* emptyText() const = 0;
    virtual void lotTouched(const QVAuctItem& lot) = 0;
    MainScene* hub() const { return hub_.get(); }

  private:
    const QVAuctItem* lot(int idx) const;
    void tapRow(int idx);

    QVAuctItems lots_;
    Layout layout_;
    bool shown_ = false;
    eng::WeakPtr<MainScene> hub_;
};
