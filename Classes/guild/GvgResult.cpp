/*
 * Shows the guild war's outcome in a popup with two views, the own score and a guild ranking,
 * switched by one toggle button. The first entry asks the server for the score; compRequest turns
 * the reply's status into a view, a dialog or a further request, and a claimed reward leads to a
 * fresh score request. setDisp stores the reply's data before setScore draws it, and both views
 * begin with clearViews, which finds the old parts by their tags. Closing or leaving the popup
 * releases the claim on its request.
 */
#include "guild/GvgResult.h"

#include "core/AlertView.h"
#include "core/GetitemView.h"
#include "core/ListCell.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "core/SpriteMenu.h"
#include "eng/IntervalActions.h"
#include "guild/GvgCommon.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

namespace {

// Indexed in step with Score::bases: both hold six entries, so a change to one needs the same
// change in the other.
constexpr const char* kAreaLines[] = {"獣エリア：%d", "魔エリア：%d", "霊エリア：%d",
                                      "地エリア：%d", "龍エリア：%d", "無エリア：%d"};
constexpr eng::Color3B kBlue{42, 122, 151};
constexpr eng::Color3B kRankGrey{140, 140, 140};
constexpr int kToggleWait = -132;

// The reward picture of states 1 and the no-result views: it fades to a faint 100.
void faintIn(eng::Node* node) {
    if (!node) return;
    // FadeTo starts from the opacity the node has, so the node must be invisible first; 100 of 255
    // leaves it about 39 percent opaque.
    node->setOpacity(0);
    node->runAction(eng::FadeTo::create(0.2f, 100));
}

void fadeIn(eng::Node* node) {
    GvgCommon::fadeIn(node, 0, 0.2f);
}

} // namespace

GvgResult::GvgResult() : PopupView({.title = kTitleScore, .height = 700}) {}

eng::Ptr<GvgResult> GvgResult::create() {
    return eng::initialized(new GvgResult());
}

eng::Ptr<GvgResult> GvgResult::open(MainScene* hub) {
    if (!hub) return nullptr;
    eng::Ptr<GvgResult> popup = create();
    if (!popup) return nullptr;
    // The hub is set before the popup joins it, because onFirstEnter sends through hub() and would
    // ask nothing without one.
    popup->hubScene = eng::WeakPtr<MainScene>(hub);
    hub->addChild(popup, MainScene::kDetailDepth);
    return popup;
}

// Null once the hub is gone, since the popup holds only a weak reference; send and tapRow then do
// nothing.
MainScene* GvgResult::hub() const {
    return hubScene.get();
}

void GvgResult::onFirstEnter() {
    PopupView::onFirstEnter();
    send("%s/gvg/score");
}

void GvgResult::onExit() {
    endRequest();
    ranking_.clear();
    PopupView::onExit();
}

bool GvgResult::send(const char* path) {
    MainScene* h = hub();
    if (!h || h->isBusy() || closing_) return false;
    // Each request gets a claim of its own. The popup shares it with the request, so endRequest
    // can let go at any time.
    claim_ = std::make_shared<QVRequestClaim>();
    QVRequest request(path);
    // A reward the server handed out while the popup closed still reaches the player's items;
    // the closed popup itself gets no reply and no failure dialog.
    request.claim(claim_)
        .overlay(QVRequest::Overlay::Mini)
        .overlayOn(this)
        .screen(this)
        .applies([](QVReply& reply) {
            // Captures nothing of the popup, so it does not depend on the popup still being there.
            if (reply.is("GET_OK")) QVDM::sharedDM()->setItemCounts(reply["get"]);
        });
    return QVHttp::request(h, std::move(request), [this](QVReply& reply) { return compRequest(reply); });
}

void GvgResult::endRequest() {
    // Null before the first request. The claim is kept after its release, so onClose followed by
    // onExit can release the same one twice.
    if (claim_) claim_->release();
}

// The three score statuses differ only in the reward state they pass on: OK gives 1, REWARD_OK 2
// and REWARD_NG 3. An unknown status draws nothing and returns false.
bool GvgResult::compRequest(QVReply& reply) {
    if (reply.is("OK"))
        setDisp(reply, 1);
    else if (reply.is("REWARD_OK"))
        setDisp(reply, 2);
    else if (reply.is("REWARD_NG"))
        setDisp(reply, 3);
    else if (reply.is("NO_ENTRY"))
        setNg(1);
    else if (reply.is("STATUS_NG"))
        setNg(2);
    else if (reply.is("STATUS_NG_2")) {
        AlertView::show(hub(), kMsgRewardOver);
        onClose();
    } else if (reply.is("GET_OK")) {
        const eng::JsonValue got = reply["get"];
        // The reward comes as one object or as an array. The view shows just the first element,
        // while the item counts are taken from the whole value.
        const eng::JsonValue first = got.isArray() ? got[0] : got;
        if (first.isObject())
            if (eng::Ptr<GetitemView> view = GetitemView::create(first); view && hub())
                hub()->addChild(view, AlertView::kDialogDepth);
        // Asking for the score again redraws the view with the reward state the server now
        // reports, in place of the claim button.
        send("%s/gvg/score");
    } else if (reply.is("NG")) {
        AlertView::show(hub(), kMsgReceived);
        send("%s/gvg/score");
    } else {
        return false;
    }
    return true;
}

// setScore reads score_ and rewardState_, so it has to come last, after both are filled.
void GvgResult::setDisp(QVReply& reply, int state) {
    QVDM::sharedDM()->setUser(reply["usr"]);
    setList(reply["area"]);
    const eng::JsonValue base = reply["base"];
    score_ = Score{};
    score_.gn = base["gn"].asString("");
    // The reply numbers the areas from 1, the array from 0: key "6" fills bases[5]. A missing key
    // gives 0.
    for (size_t k = 0; k < score_.bases.size(); ++k)
        score_.bases[k] = base["a"][std::to_string(k + 1)].asInt(0);
    score_.p = base["p"].asInt(0);
    score_.r = base["r"].asInt(0);
    rewardState_ = state;
    setScore();
}

void GvgResult::setList(const eng::JsonValue& area) {
    // A reply without an area list keeps the ranking already held.
    if (area.isMissing()) return;
    ranking_ = GvgCommon::makeAll<QVResult>(area);
}

void GvgResult::clearViews() {
    // Each part that a view adds carries one of these tags. A part with a new tag must be listed
    // here too, or it would stay on under the next view.
    for (int tag : {kTableTag, kTextTag, kRewardTag, kToggleTag, kNoteTag}) removeChildByTag(tag);
}

// The two pictures change places between the views: setScore passes 171 as the normal one,
// setRanking 172.
void GvgResult::addToggle(const char* normal, const char* pressed) {
    eng::Ptr<SpriteMenu> toggle = SpriteMenu::create(
        normal, pressed, [this](eng::Node*) { changeMode(); }, kToggleWait);
    fadeIn(GvgCommon::place(this, toggle, QV::cp(220, 420), kToggleTag, kToggleTag));
}

void GvgResult::setScore() {
    clearViews();
    mode_ = 0;
    addToggle("gvg/171.png", "gvg/172.png");
    eng::Ptr<eng::Node> texts = eng::Node::create();
    auto line = [&](const std::string& text, float y) {
        GvgCommon::place(texts.get(), QV::MakeLabel(text, 32, {0, 0}, GvgCommon::kGrey, 1), QV::cp(0, y), 1);
    };
    line(QV::formatCs("「%s」", score_.gn), 250);
    line("【所持陣地】", 200);
    // The lines step down by 30: the first stands at y 170, the sixth at 170 - 150 = 20, clear of
    // the score line at -30.
    for (size_t k = 0; k < score_.bases.size(); ++k)
        line(QV::formatCd(kAreaLines[k], score_.bases[k]), 170 - 30.0f * static_cast<float>(k));
    line(QV::formatCd("獲得スコア：%d", score_.p), -30);
    line(QV::formatCd("全体順位：%d位", score_.r), -80);
    addChild(texts, kTextTag, kTextTag);
    // Only state 2 gives a button, the one that claims the reward. States 1 and 3 show a plain
    // picture, other values nothing.
    switch (rewardState_) {
    case 1:
        faintIn(GvgCommon::place(this, eng::Sprite::create("gvg/175.png"), QV::cp(-130, -150), kRewardTag,
                                 kRewardTag));
        break;
    case 2:
        fadeIn(
            GvgCommon::place(this,
                             SpriteMenu::create(
                                 "gvg/173.png", "gvg/173_o.png", [this](eng::Node*) { getReward(); }, -132),
                             QV::cp(0, -250), kRewardTag, kRewardTag));
        break;
    case 3:
        fadeIn(GvgCommon::place(this, eng::Sprite::create("gvg/174.png"), QV::cp(0, -250), kRewardTag,
                                kRewardTag));
        break;
    default:
        break;
    }
}

void GvgResult::setRanking() {
    clearViews();
    mode_ = 1;
    addToggle("gvg/172.png", "gvg/171.png");
    if (ranking_.empty()) {
        // The message takes the table's tag, so that clearViews removes it just as it would a
        // table.
        GvgCommon::place(this, QV::MakeLabel(kMsgNoRanking, 28, {0, 0}, GvgCommon::kGrey, 1), QV::cp(0, 50),
                         1, kTableTag);
        return;
    }
    ListTable::Rows rows = ListTable::over(
        ranking_, {kRowWidth, kRowHeight},
        [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
        [this](const auto& entry, int) { tapRow(entry); });
    rows.pressedFrame = "shp.091.png";
    ListTable::fillPopup(this, std::move(rows), kTableTag);
}

void GvgResult::changeMode() {
    // A score reply redraws the score view without touching the title, so the view must not change
    // while a request is out.
    if (QVGuildLayers::isBusy(hub())) return;
    QVSM::playEffect("SE009.caf");
    if (mode_ == 0) {
        changeTitle(kTitleRanking);
        setRanking();
    } else {
        changeTitle(kTitleScore);
        setScore();
    }
}

// Kind 1 tells of a war without a reward, other kinds of a display period that is over. No toggle
// is added, so neither view can be reached from here. The two texts of kind 1 carry different
// tags, so clearViews covers both.
void GvgResult::setNg(int kind) {
    clearViews();
    auto text = [this](const char* message, float y, int tag) {
        fadeIn(GvgCommon::place(this, QV::MakeLabel(message, 38, {0, 0}, GvgCommon::kGrey, 1), QV::cp(0, y),
                                tag, tag));
    };
    if (kind == 1) {
        text("今回の対抗戦で\n獲得できる報酬は\nありません…。", 50, kTextTag);
        text("次回頑張ってください！", -100, kNoteTag);
    } else {
        text("結果の表示期間が\n終了しました。", 50, kNoteTag);
    }
    faintIn(GvgCommon::place(this, eng::Sprite::create("gvg/175.png"), QV::cp(-130, -150), kRewardTag,
                             kRewardTag));
}

void GvgResult::getReward() {
    if (QVGuildLayers::isBusy(hub())) return;
    send("%s/gvg/reward");
}

void GvgResult::onClose() {
    if (closing_) return;
    // Set before the claim is released, so that send refuses from here on; a second close returns
    // above.
    closing_ = true;
    // Only a request of this popup holds the busy flag it lets go of.
    endRequest();
    clearViews();
    PopupView::onClose();
}

void GvgResult::buildRow(eng::TableViewCell* cell, const QVResult& row) {
    // Positions lie in a cell of 500 by 140, so y 70 is its middle; at the right the rank stands
    // above the points.
    ListCell::addFrame(cell, "shp.091.png", {250, 70}, 1);
    GvgCommon::place(cell, QV::spriteMobI(row.mi), {67, 70}, 2, 2);
    GvgCommon::place(cell, QV::MakeLabel(QV::formatCs("「%s」", row.gn), 29, {0, 0}, GvgCommon::kGrey, 0),
                     {130, 70}, 4, 4);
    GvgCommon::place(cell, QV::MakeLabel(QV::toS(row.p) + "pt", 32, {0, 0}, kBlue, 2), {480, 30}, 5, 5);
    GvgCommon::place(cell, QV::MakeLabel(QV::toS(row.r) + "位", 44, {0, 0}, kRankGrey, 2), {490, 115}, 5, 5);
}

void GvgResult::tapRow(const eng::Ptr<QVResult>& entry) {
    MainScene* h = hub();
    if (!h) return;
    QVSM::playEffect("SE009.caf");
    // Above the popup, also while a request is out.
    eng::Ptr<eng::Node> profile = Navigator::create(
        ScreenId::OtherLayer, OtherLayerArgs{.otherId = entry->ux, .searchId = {}, .ownProfile = false});
    if (profile) h->addChild(profile, kProfileDepth);
}
