// One grid of one kind on the market top: the icons of the ids on offer over "itm/002.png"; a
// touched icon opens that item's offers.
#pragma once
#include <memory>
#include <vector>

#include "core/IconTableDelegate.h"
#include "eng/Scene.h"

class MainScene;
class MarketLayer;

class MarketItem : public eng::Layer, public IconTableDelegate {
  public:
    static constexpr int kTableTag = 1;
    static constexpr int kEmptyTag = 2;
    static constexpr const char* kMsgEmpty = "現在、出品されているアイテムは\nありません。";

    static eng::Ptr<MarketItem> create(MarketLayer* market, int kind,
                                       std::shared_ptr<const std::vector<int>> ids);

    void setHub(MainScene* hub);
    int kind() const { return kind_; }
    const std::vector<int>& ids() const;

    int tableIconMaxCount() override;
    eng::Ptr<eng::Sprite> tableIconAtIndex(IconTable*, int index) override;
    void tableIconTouched(IconTable* table, int index) override;
    void scrollViewDidScroll(eng::ScrollView*) override {}
    void scrollViewDidZoom(eng::ScrollView*) override {}

    void onFirstEnter() override;
    const char* kindName() const override { return "MarketItem"; }

  private:
    MarketItem() = default;

    eng::WeakPtr<MarketLayer> market_;
    eng::WeakPtr<MainScene> hub_;
    int kind_ = 0;
    std::shared_ptr<const std::vector<int>> ids_;
};
