// The raid battle's scene, built from the start request's "GO_OK" reply: the room, the
// participants and the battle log. For now it shows the battle intro and then goes straight to
// the result; the playback of the log between the two comes with the battle itself.
#pragma once
#include <string>
#include <vector>

#include "eng/Json.h"
#include "eng/Scene.h"
#include "raid/QVAct.h"
#include "raid/QVRoom.h"

class EnemyBattle : public eng::Layer {
  public:
    static constexpr int kIntroDepth = 501;
    static constexpr int kResultDepth = 500;
    static constexpr int kSkipDialogTag = 290;

    // The scene of a "GO_OK" reply; null when "rom" is missing or "act" or "bact" is missing or
    // empty.
    static eng::Ptr<eng::Scene> scene(const eng::JsonValue& reply);
    static eng::Ptr<EnemyBattle> create();
    bool setData(const eng::JsonValue& reply);

    // The intro has ended.
    void setStart();
    // Opens the result, once.
    void setResult();

    QVRoom* room() const { return room_.get(); }
    const std::vector<eng::Ptr<QVAct>>& acts() const { return acts_; }
    int logLength() const { return logLength_; }
    int enemyId() const { return room_ ? room_->ex : 0; }
    int enemyLevel() const { return room_ ? room_->el : 0; }
    const std::string& enemyName() const;
    bool isResultShown() const { return resultShown_; }

    void onEnter() override;
    const char* kindName() const override { return "EnemyBattle"; }

  private:
    EnemyBattle() = default;
    bool init() override;

    eng::Ptr<QVRoom> room_;
    std::vector<eng::Ptr<QVAct>> acts_;
    int logLength_ = 0;
    bool entered_ = false;
    bool resultShown_ = false;
};
