// The frame shared by the two full-screen scenes that use a transformation item on the current
// beast (level-cap release and transformation): the beast on its floor rings, the popup of usable
// items with its list request, the confirmation, the use request, the six-second presentation,
// the congratulation and the return to a new hub. Each scene supplies its texts, its requests,
// its list records, its confirmation and its closing pictures.
#pragma once
#include <functional>
#include <string>

#include "core/ListCell.h"
#include "core/PopupView.h"
#include "core/PopupViewDelegate.h"
#include "core/QVRequest.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/TableViewCell.h"
#include "eng/Touch.h"

class QVMob;
class QVReply;

class FormChangeLayer : public eng::Layer, public PopupViewDelegate {
  public:
    static constexpr int kPopupTag = 120; // also its depth
    static constexpr int kCongratulationTag = 290;
    static constexpr int kTutorialDepth = 295;
    static constexpr int kFloorDepth = 10;
    static constexpr int kCellFrameTag = ListCell::kFrameTag;
    static constexpr int kMusicId = 4;
    static constexpr const char* kMusic = "BG04.m4a";
    static constexpr float kListDelay = 1.0f;      // seconds from the beast's arrival to the list
    static constexpr float kStartDelay = 1.0f;     // seconds from the use reply to the presentation
    static constexpr float kPresentation = 6.0f;   // seconds
    static constexpr float kEndFadeSeconds = 0.5f; // cross-fade back to the hub
    static constexpr int kTutorialListStep = 7;    // the transformation's tutorial shows a fixed list
    static constexpr int kTutorialUseStep = 8;     // the popup stays; every entry is shown
    static constexpr int kTutorialDoneStep = 9;

    // What differs between the twins.
    struct Look {
        const char* background;
        eng::Color3B outerRing; // "sys/020.png"
        eng::Color3B innerRing; // "sys/021.png"
        const char* title;
        const char* listPath;
        const char* listCode;
        const char* emptyText;
        const char* cellFrame; // shown pressed ("x_o.png") while its row is held
        const char* usePath;
        const char* useCode;
        eng::Color3B silhouette;
    };

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Every touch is claimed; after the presentation one inside the upper area congratulates.
    bool onTouchBegan(eng::Touch& touch) override;

    // The list popup and its request.
    virtual void getList();
    // The use request for the chosen entry.
    void sendUse();
    // The presentation; setFinish runs at its end.
    void goStart();
    void setFinish();
    // Leaves for a new hub (goEnd 0.1 s later).
    void goFinish();
    void goEnd();
    // The list popup's close button: refused while a request is out.
    bool tapPopupButton() override;

    bool isRequestOut() const { return requestOut_; }
    bool isFinished() const { return finished_; }
    int chosen() const { return chosen_; }

  protected:
    explicit FormChangeLayer(const Look& look) : look_(look) {}
    bool init() override;

    // --- the twins' own parts ---
    virtual int entryCount() const = 0;
    virtual int entryItem(int idx) const = 0;
    virtual const std::string& entryName(int idx) const = 0;
    // Rebuilds the list from "lst", keeping the entries the player may use.
    virtual void fillList(const eng::JsonValue& lst) = 0;
    virtual void fillCell(eng::TableViewCell* cell, int idx) = 0;
    virtual void pressCell(eng::TableViewCell*, bool /*pressed*/) {}
    // The confirmation of the chosen entry; its last Yes calls sendUse.
    virtual void confirm() = 0;
    virtual void showClosingPictures() = 0;
    // The touch after the presentation.
    virtual void congratulate() = 0;

    // The list popup, empty until showList.
    void openPopup();
    // Builds the table (or the empty text) on the popup from the list.
    void showList();
    // An OK or Yes/No dialog on this layer.
    void addCongratulation(const std::string& message);
    PopupView* popup() const { return popup_.get(); }
    bool tutorialShown_ = false;

  private:
    void addBeastAndFloor();
    QVRequest request(std::string path, std::string fields = {});
    bool compRequest(QVReply& reply);
    void removeList();
    void buildRow(eng::TableViewCell* cell, int idx);
    void pressRow(eng::TableViewCell* cell, bool pressed);
    void choose(int idx);
    // Runs `fn` on this layer `seconds` from now.
    void at(float seconds, std::function<void()> fn);
    // The presentation's parts, started together by goStart; their times are tables.
    void startSounds();
    void sendBeastAway(); // and the floor's rings
    void addWindow();     // the black screen and its window
    void addFlashes();
    void addRushIn(int item); // the item and the two rings
    void addNewForm(const QVMob& mob);

    const Look& look_;
    bool requestOut_ = false;
    bool finished_ = false;
    bool ending_ = false;
    bool arrived_ = false;
    int chosen_ = -1;
    eng::WeakPtr<PopupView> popup_;
    eng::Ptr<eng::Sprite> beast_;
    eng::Ptr<eng::Node> floor_;
    eng::Ptr<eng::Sprite> outerRing_, innerRing_;
};
