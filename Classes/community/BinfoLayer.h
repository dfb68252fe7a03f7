// The details of one species of the picture book: a full-screen layer above the hub with the
// beast's picture, name, class, three rate gauges, description and a halo in the type's colour;
// a toggle between details and picture only, and arrows to the previous and next found species.
#pragma once
#include <memory>
#include <vector>

#include "community/QVBook.h"
#include "community/QVMobInfo.h"
#include "eng/Scene.h"
#include "eng/Touch.h"

class QVRequestClaim;
class IconTable;
class MainScene;
class QVReply;

class BinfoLayer : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -140;
    static constexpr int kPreviousTag = 999;
    static constexpr int kNextTag = 1001;
    static constexpr int kDetailsTag = 1000;
    static constexpr int kPictureTag = 1050;
    static constexpr int kHaloTag = 1051;
    static constexpr float kPresentationSeconds = 0.75f;
    static constexpr float kToggleSeconds = 0.9f;

    static eng::Ptr<BinfoLayer> create(MainScene* hub, IconTable* grid,
                                       const std::vector<eng::Ptr<QVBook>>& books, int index);

    void setMob(const eng::JsonValue& prm);
    void toggleView();
    void changeInfo(eng::Node* arrow);
    void goBack();
    // Gives the hub back the busy flag the presentation took.
    void endAnimation();

    // The found entry `step` away from `from` (wrapping), or `from` itself when no other is found.
    static int stepFound(const std::vector<eng::Ptr<QVBook>>& books, int from, int step);
    // The grid's offset that puts the row of `index` at the top: 0 or below.
    static float gridOffsetFor(float viewHeight, float contentHeight, float gridWidth, int columns,
                               int index);

    const QVMobInfo* info() const { return info_.get(); }
    int index() const { return index_; }
    bool showsDetails() const { return view_ == 1; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "BinfoLayer"; }

  private:
    BinfoLayer() = default;
    bool compRequest(QVReply& reply);
    bool hubBusy() const;
    // Holds the hub's busy flag for `seconds` through an action of the hub, so that it ends even
    // when this layer has gone.
    void holdBusy(float seconds);

    eng::WeakPtr<MainScene> hub_;
    eng::WeakPtr<IconTable> grid_;
    std::vector<eng::Ptr<QVBook>> books_;
    int index_ = 0;
    int picture_ = 0;
    int view_ = 1;
    eng::Ptr<QVMobInfo> info_;
    std::shared_ptr<QVRequestClaim> hold_;
};
