/*
 * Shows a fixed picture and one of three endless animations picked at random. init settles the
 * layer id from the beast's state, and the first onEnter adds the pictures, with scene_ recording
 * that this is done. Each scene places its sprites through addPicture and hands the moving one to
 * forever. A loop has to leave its sprite as it found it, or the sprite would drift a little
 * further on each round.
 */
#include "startup/VisitedLayer.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Random.h"

namespace {

using eng::Ptr;

Ptr<eng::ActionInterval> backOut(Ptr<eng::ActionInterval> inner) {
    return eng::EaseAction::create(eng::EaseKind::BackOut, std::move(inner));
}

Ptr<eng::ActionInterval> bounceOut(Ptr<eng::ActionInterval> inner) {
    return eng::EaseAction::create(eng::EaseKind::BounceOut, std::move(inner));
}

// Takes null and does nothing, so the result of addPicture can be passed straight in.
void forever(eng::Node* node, std::vector<Ptr<eng::FiniteTimeAction>> steps) {
    if (node) node->runAction(eng::RepeatForever::create(eng::Sequence::create(std::move(steps))));
}

// One hop of height 40 by (-40, -30).
Ptr<eng::ActionInterval> hop(float seconds) {
    return eng::JumpBy::create(seconds, {-40, -30}, 40, 1);
}

// The squash and turn of scene 2, facing the other way when `flip`.
std::vector<Ptr<eng::FiniteTimeAction>> squashAndTurn(bool flip) {
    // The mirror image is switched at the narrowest point, 0.5 x 1.4, where the change shows
    // least. The steps take 0.15 s together and end at scale 1.
    return {eng::ScaleTo::create(0.05f, 1.2f, 0.8f), eng::ScaleTo::create(0.07f, 0.5f, 1.4f),
            eng::FlipX::create(flip), eng::ScaleTo::create(0.03f, 1)};
}

} // namespace

eng::Ptr<VisitedLayer> VisitedLayer::create() {
    return eng::initialized(new VisitedLayer());
}

int VisitedLayer::layerIdForState(int state) {
    switch (state) {
    case 1:
        return kEnemyId;
    case 2:
    case 3:
        return kDungId;
    case 6:
        return kVisitedAwayId;
    default:
        return kVisitedId;
    }
}

bool VisitedLayer::init() {
    if (!QVMainLayers::init()) return false;
    // Fixed at creation: a state change while the screen shows keeps the id.
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    // Without a beast the state passed is -1, which reaches the default case and gives kVisitedId.
    setLayerID(layerIdForState(mob ? mob->s : -1));
    return true;
}

void VisitedLayer::onEnter() {
    QVMainLayers::onEnter();
    // scene_ is -1 only until the first entry. Later entries stop here, which keeps the same scene
    // and avoids adding the pictures and their loops a second time.
    if (scene_ >= 0) return;
    addPicture("vit/0.png", QV::cp(0, 300), 5);
    scene_ = eng::Random::get().nextInt(kSceneCount);
    switch (scene_) {
    case 0:
        addScene0();
        break;
    case 1:
        addScene1();
        break;
    // Takes scene 2 and any higher number, so a larger kSceneCount also needs a case of its own
    // here.
    default:
        addScene2();
        break;
    }
}

// The pointer returned is not owning: the sprite lives on as a child of this layer, so callers
// must not keep it past its removal.
eng::Sprite* VisitedLayer::addPicture(const char* file, eng::Vec2 point, int depth) {
    Ptr<eng::Sprite> sprite = eng::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(point);
    addChild(sprite.get(), depth);
    return sprite.get();
}

// A figure hops in from the right, waits, and hops off while fading.
void VisitedLayer::addScene0() {
    const eng::Vec2 start = QV::cp(180, -30);
    if (eng::Sprite* walker = addPicture("vit/1.1.png", start, 2)) {
        walker->setOpacity(0);
        // Four hops of (-40, -30) carry the figure 160 left and 120 down. The last one fades it
        // out, so the 1 s MoveTo back to `start` at the head of the next round is unseen; in the
        // first round that step is just a wait.
        forever(walker,
                {eng::MoveTo::create(1, start), eng::Spawn::create({hop(0.3f), eng::FadeIn::create(0.3f)}),
                 hop(0.3f), eng::DelayTime::create(0.8f), hop(0.4f),
                 eng::Spawn::create({hop(0.4f), eng::FadeOut::create(0.4f)})});
    }
    addPicture("vit/1.2.png", QV::cp(-100, -10));
}

// A figure bobs while a balloon pops up and fades.
void VisitedLayer::addScene1() {
    // Up 10 and down 10 cancel out, so the figure keeps its place.
    forever(addPicture("vit/2.1.png", QV::cp(130, -10), 2),
            {backOut(eng::MoveBy::create(2, {0, 10})), backOut(eng::MoveBy::create(2, {0, -10}))});
    addPicture("vit/2.2.png", QV::cp(-70, -50));
    if (eng::Sprite* balloon = addPicture("vit/2.3.png", QV::cp(100, 120))) {
        balloon->setOpacity(0);
        balloon->setScaleY(0.2f);
        // The balloon is squashed back to 0.2 high only after it has faded out, which restores the
        // state set above for the next round. One round lasts 3.6 s.
        forever(balloon,
                {eng::DelayTime::create(0.6f),
                 eng::Spawn::create({bounceOut(eng::ScaleTo::create(0.4f, 1)), eng::FadeIn::create(0.4f)}),
                 eng::DelayTime::create(1.2f), eng::FadeOut::create(0.4f), eng::ScaleTo::create(1, 1, 0.2f)});
    }
}

// A figure squashes, turns round and hops away, then back.
void VisitedLayer::addScene2() {
    if (eng::Sprite* figure = addPicture("vit/3.1.png", QV::cp(55, 0), 2)) {
        std::vector<Ptr<eng::FiniteTimeAction>> steps{eng::DelayTime::create(1.5f)};
        // The first pass flips the figure and moves it 30 left, the second unflips it and moves it
        // 30 right, so it ends where it began. Each pass takes 1.5 + 0.15 + 0.5 + 0.8 = 2.95 s,
        // counting the opening delay.
        for (const bool away : {true, false}) {
            if (!away) steps.push_back(eng::DelayTime::create(1.5f));
            for (Ptr<eng::FiniteTimeAction>& step : squashAndTurn(away)) steps.push_back(std::move(step));
            steps.push_back(eng::DelayTime::create(0.5f));
            steps.push_back(eng::JumpBy::create(0.8f, {away ? -30.f : 30.f, 0}, 10, 2));
        }
        forever(figure, std::move(steps));
    }
    addPicture("vit/3.2.png", QV::cp(0, -80));
}
