// The home screen (layer id 1, "ホーム"): the hub's first screen. It shows the current beast with
// its name, level and experience ring; a swipe or an arrow changes the current beast among the
// party (a server request), a tap opens the beast's status screen. Outside the tutorial it carries
// the shortcuts to missions, presents, footprints and the inn, the event banner and the news
// popup. A beast that is away shows a button that leads to where it is. Each time it is shown it
// runs the day check and fetches the mission badge.
#pragma once
#include "core/QVMob.h"
#include "core/QVRequest.h"
#include "eng/LabelTTF.h"
#include "eng/Touch.h"
#include "hub/QVMainLayers.h"
#include "startup/StatusLayerOwner.h"

class QVReply;

class HomeLayer : public QVMainLayers, public StatusLayerOwner {
  public:
    enum class TouchState { Idle = 0, Pressed = 1, Dragging = 2, Cancelled = 3, Changing = 4 };

    // Nodes by tag (depth in the comment).
    static constexpr int kCurrentGroupTag = 30;    // 30; inside a group the beast picture (30)
    static constexpr int kGroundTag = 31;          // 10, inside a group
    static constexpr int kNextGroupTag = 131;      // 30
    static constexpr int kPreviousGroupTag = 132;  // 30
    static constexpr int kPresentBadgeTag = 41;    // 41
    static constexpr int kFootBadgeTag = 42;       // 42
    static constexpr int kMissionBadgeTag = 43;    // 43
    static constexpr int kNameTag = 51;            // 50
    static constexpr int kLevelTag = 52;           // 60
    static constexpr int kLevelPlateTag = 53;      // 50
    static constexpr int kExpRingTag = 54;         // 50
    static constexpr int kPreviousArrowTag = 4999; // 60
    static constexpr int kNextArrowTag = 5001;     // 60
    static constexpr int kBannerDepth = 80;
    static constexpr int kPuffDepth = 45;

    static constexpr int kTouchPriority = 0;
    static constexpr int kButtonPriority = -1;
    // A drag that ends more than this far (design points) from its start changes the beast.
    static constexpr int kSwipeDistance = 300;
    static constexpr int kInnBeasts = 3; // beasts held before the inn opens

    static constexpr const char* kMsgArena =
        "\n闘技場に参加している間は\n幻獣を切り替えることが\nできません。";
    static constexpr const char* kMsgInn =
        "\n\n幻獣を3体所持した\n状態ではない場合、温泉宿を\n利用することはできません。";

    static eng::Ptr<HomeLayer> create();

    // Experience toward the next level in whole percent, 0 to 100 (no beast: 0). The next level
    // takes level x (r + 11) - 3 experience.
    static int getExpParcent(const QVMob* mob);
    int getExpParcent() const;

    // Started by the status screen: the beast's leaving animation, then the transformation or
    // level-cap scene replaces the hub. Nothing while the hub is busy; the hub stays busy.
    void startTrans() override;
    void startUnlimit() override;
    // Asks the server to make the party beast of slot `mp` current.
    void changeMob(int mp);

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchMoved(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    void onTouchCancelled(eng::Touch& touch) override;

    TouchState touchState() const { return state_; }
    int missionCount() const { return missionCount_; }
    const char* kindName() const override { return "HomeLayer"; }

  private:
    HomeLayer();

    // --- building ---
    void build();
    void addBeastPanel();
    void addShortcuts();
    void addArrows();
    void addBanner();
    eng::LabelTTF* badge(int tag) const;
    // Redraws the panel from the current beast.
    void setDisplay();
    // A group of `mob` tagged `tag` at (x, 0): the ground and the beast or its away button.
    void setDisplayMob(const QVMob* mob, int tag, float x);
    void addAwayButton(eng::Node* group, int state);
    // The next and previous party beasts beside the current one.
    void buildNeighbours();
    // Places the groups for a drag of `d` points.
    void placeGroups(int d);
    // Groups back to their places; the neighbours go.
    void actionReset();
    void resetToIdle();
    // The party beast `direction` (-1, 1) slots from the current one, wrapping at the ends.
    eng::Ptr<QVMob> targetFor(int direction) const;
    // The change animation towards `direction` (1: the next beast), ending in the change request
    // of `target`.
    void slideTo(int direction, eng::Ptr<QVMob> target);
    bool beastInArena() const;
    void showArenaDialog();

    // --- actions ---
    void goMission();
    void goPbox();
    void goFoot();
    void goInn();
    void goBanner();
    void goGuild();   // the button of a beast in state 6
    void goDefense(); // the button of a beast in state 4
    void changeMobByArrow(eng::Node* arrow);
    void openStatus();
    void startLeaving(bool trans);
    void goTrans();
    void goUnlimit();
    // Cross-fades from the hub to `scene` (null: nothing).
    void replaceHub(eng::Ptr<eng::Scene> scene);

    // --- requests ---
    void sendMissionRequest();
    // False for a result the request does not know (the data-mismatch message).
    bool compRequest(QVReply& reply);
    bool compRequestMobChange(QVReply& reply);
    // The failures both replies share; true when the reply may be read.
    QVRequest hubRequest(std::string path, std::string fields = {});

    TouchState state_ = TouchState::Idle;
    eng::Vec2 touchStart_;
    int missionCount_ = 0;
};
