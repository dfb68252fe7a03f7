// The mission list: a hub screen with the event and the normal missions, each sorted with open
// rewards first. A tap on a mission whose reward is still open asks the server to complete it;
// the reward then waits in the present box.
#pragma once
#include <vector>

#include "community/QVMission.h"
#include "core/QVRequest.h"
#include "eng/TableViewCell.h"
#include "hub/QVMainLayers.h"

class QVReply;

class MissionLayer : public QVMainLayers {
  public:
    enum Tab { kNormal = 0, kEvent = 1 };
    static constexpr int kEventTabTag = 11;
    static constexpr int kNormalTabTag = 12;
    static constexpr int kTableTag = 20;
    static constexpr int kEmptyTag = 21;
    static constexpr float kWaitRelease = 0.2f; // seconds after a completion's dialog
    static constexpr const char* kMsgEmpty = "ミッションはありません";
    static constexpr const char* kMsgDone =
        "\n%s\n\nミッション　達成！\n\n報酬はプレゼントボックスで\n受け取ることができます。";
    static constexpr const char* kMsgNotYet = "\n%s\n\nミッション　未達成";
    static constexpr const char* kMsgLower = "\n\nまだ達成されていない\n下位ミッションがあります。";
    static constexpr const char* kMsgEnded = "\n\nすでに終了している\nミッションです。";

    static eng::Ptr<MissionLayer> create();

    void setMission(const eng::JsonValue& mis);
    void refreshLayer();
    void goMissionEV();
    void goMissionNO();
    void setWaitFalse() { wait_ = false; }

    int tab() const { return tab_; }
    bool isWaiting() const { return wait_; }
    const std::vector<eng::Ptr<QVMission>>& events() const { return event_; }
    const std::vector<eng::Ptr<QVMission>>& normals() const { return normal_; }
    const std::vector<eng::Ptr<QVMission>>& current() const { return tab_ == kEvent ? event_ : normal_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "MissionLayer"; }

  private:
    MissionLayer() : QVMainLayers(kMissionId, "ミッション") {}
    bool send(QVRequest request);
    bool compRequest(QVReply& reply);
    void selectTab(int tab);
    QVMission* missionAt(int idx) const;
    void buildRow(eng::TableViewCell* cell, int idx) const;
    void pressRow(eng::TableViewCell* cell, bool pressed);
    void tapRow(int idx);
    void releaseWaitLater();

    int tab_ = kEvent;
    bool wait_ = false;
    eng::Ptr<QVMission> selected_;
    std::vector<eng::Ptr<QVMission>> event_, normal_;
};
