// The dungeon detail: a popup above the hub (depth 120) that takes every touch, shows one dungeon
// and, after a confirmation, sends the current beast on its exploration. On success the hub
// switches to the exploration wait.
#pragma once
#include "dungeon/QVDung.h"
#include "eng/Scene.h"

class MainScene;
class QVReply;

class DungDetail : public eng::Layer {
  public:
    static constexpr int kGuideStep = 3; // the tutorial points at the departure button
    static constexpr const char* kMsgDepart = "\n\n「%s」\nに出発しますか？";
    static constexpr const char* kMsgEnded = "\n既にダンジョンが\n終了しています。";

    static eng::Ptr<DungDetail> create(MainScene* hub, QVDung* dung);

    void setBack(eng::Node* = nullptr);
    void setCheck(eng::Node* = nullptr);
    // The departure: stores the slot's settings and posts; nothing while the hub is busy.
    void setGo();
    QVDung* dung() const { return dung_.get(); }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "DungDetail"; }

  private:
    DungDetail() = default;
    bool compRequest(QVReply& reply);

    eng::WeakPtr<MainScene> hub_;
    eng::Ptr<QVDung> dung_; // held: the list may be released while the detail shows
};
