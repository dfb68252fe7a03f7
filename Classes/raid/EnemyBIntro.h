// The battle's opening: bars and a band open like a curtain, the enemy drops in with its level
// and name, four title pictures bounce in, the participants' beasts pass by, and everything closes
// again. Then the intro empties itself, tells the battle to start and leaves. It sends nothing and
// takes no touch.
#pragma once
#include "eng/Scene.h"
#include "eng/Weak.h"

class EnemyBattle;

class EnemyBIntro : public eng::Layer {
  public:
    static eng::Ptr<EnemyBIntro> create();
    void setBattle(EnemyBattle* battle);

    // The title pictures for a random integer in [0, 2^31): one intro in a hundred takes the
    // rare set.
    struct Titles {
        int ids[4];
    };
    static Titles titlesFor(long long random, bool guildWar);
    // Seconds from showing to the battle's start for `participants`.
    static float finishDelay(int participants);

    void setIntro();
    void setIntroS();
    void setIntroM();
    void setFinish(float delay);
    static void playEffect(eng::Node*, void* name);

    void onFirstEnter() override;
    const char* kindName() const override { return "EnemyBIntro"; }

  private:
    EnemyBIntro() = default;
    eng::WeakPtr<EnemyBattle> battle_;
};
