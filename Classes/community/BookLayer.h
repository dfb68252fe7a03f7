// The picture book: a hub screen with every beast species as a grid of four icons a row, each with
// its number and class, a placeholder for species not yet found, and the completion rate. A tap
// on a found species opens its details.
#pragma once
#include <vector>

#include "community/QVBook.h"
#include "core/IconTable.h"
#include "core/IconTableDelegate.h"
#include "hub/QVMainLayers.h"

class QVReply;

class BookLayer : public QVMainLayers, public IconTableDelegate {
  public:
    static constexpr int kGridTag = 10;
    static constexpr int kRateTag = 11;
    static constexpr int kColumns = 4;
    static constexpr float kGridWidth = 600;
    static constexpr const char* kSheet = "bok/001.plist";

    static eng::Ptr<BookLayer> create();

    // The list and the grid from a "lst" array; nothing when it is missing.
    void setBook(const eng::JsonValue& lst);
    // "図鑑達成度 found/total (percent%)", the percentage truncated; empty for an empty list.
    static std::string rateText(int found, int total);

    IconTable* grid() const { return grid_.get(); }
    const std::vector<eng::Ptr<QVBook>>& books() const { return books_; }

    int tableIconMaxCount() override { return static_cast<int>(books_.size()); }
    eng::Ptr<eng::Sprite> tableIconAtIndex(IconTable* grid, int index) override;
    void tableIconTouched(IconTable* grid, int index) override;
    void scrollViewDidScroll(eng::ScrollView*) override {}
    void scrollViewDidZoom(eng::ScrollView*) override {}

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "BookLayer"; }

  private:
    BookLayer() : QVMainLayers(kBookId, "幻獣大図鑑") {}
    bool init() override;
    bool compRequest(QVReply& reply);

    eng::Ptr<IconTable> grid_;
    std::vector<eng::Ptr<QVBook>> books_;
};
