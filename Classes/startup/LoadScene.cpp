/*
 * Drives the startup load as a table of steps run one after another. For each step loadNext sets
 * the bar and the caption, and runStep then does the work and waits for one of three things: a
 * timer, a server reply or a list of packages. Whichever it is schedules loadNext again, so
 * exactly one step is active at a time and step_ alone tells which. A failed reply or package
 * shows a message and leads back to the title. After the last step comes the login bonus if the
 * reply brought one, then the fade into the hub or the adventure screen.
 */
#include "startup/LoadScene.h"

#include "core/BuildConfig.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/SceneHolding.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/HttpClient.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "startup/BonusLayer.h"

namespace {

constexpr const char* kSheet = "int/100.plist";
constexpr const char* kBarPicture = "int/103.png";
constexpr const char* kEventBackground = "evt/w.png";
constexpr float kCaptionSize = 23;
constexpr eng::Color3B kCaptionColour{80, 80, 80};
constexpr float kCaptionFadeIn = 0.3f; // seconds
constexpr float kFinishFade = 0.1f;    // seconds
constexpr float kWarmUpWait = 0.2f;    // seconds; the warm-up's reply is not waited for

// A missing or non-array value leaves the list missing; every element becomes one entry.
std::optional<std::vector<eng::Ptr<QVUrl>>> readPackages(const eng::JsonValue& value) {
    // The empty optional means the reply had no list, as distinct from a list with no entries;
    // packageList turns it into null.
    if (!value.isArray()) return std::nullopt;
    std::vector<eng::Ptr<QVUrl>> list;
    list.reserve(value.size());
    for (size_t k = 0, n = value.size(); k < n; ++k) list.push_back(QVUrl::make(value[k]));
    return list;
}

} // namespace

// The order carries dependencies. The check reply brings both package lists, so it precedes both
// package steps; resource packages are applied before the sheets load, so that updated sheets are
// the ones read. The item request is the one marked to send the token and therefore follows the
// login.
const std::array<LoadScene::Step, LoadScene::kStepTotal> LoadScene::kSteps = {{
    {.caption = "初期化をしています...",
     .next = Next::Timer,
     .delay = kWarmUpWait,
     .work = &LoadScene::resetSession},
    {.caption = "セルフチェック中...",
     .next = Next::Reply,
     .path = "%s/auth/check",
     .fields = &LoadScene::checkFields,
     .awaited = "CHECK_OK",
     .apply = &LoadScene::compCheck},
    {.caption = "リソース取得中...", .next = Next::Packages, .packages = Packages::Resource},
    {.caption = "ユーザデータ取得中...",
     .next = Next::Reply,
     .path = "%s/auth/start",
     .fields = &LoadScene::loginFields,
     .awaited = "OK",
     .apply = &LoadScene::compLogin},
    {.caption = "パラメータ取得中...",
     .next = Next::Reply,
     .path = "%s/item/get",
     .token = true,
     .awaited = "GET_OK",
     .apply = &LoadScene::compItems},
    {.caption = "chatセットアップ中...", .next = Next::Timer},
    {.caption = "リソース展開中(1/6)...",
     .next = Next::Timer,
     .sheets = {"hom/001.plist", "itm/001.plist", "prf/001.plist"}},
    {.caption = "リソース展開中(2/6)...", .next = Next::Timer, .sheets = {"dun/001.plist"}},
    {.caption = "リソース展開中(3/6)...", .next = Next::Timer, .sheets = {"ite/001.plist"}},
    {.caption = "リソース展開中(4/6)...", .next = Next::Timer, .sheets = {"shp/001.plist", "shp/010.plist"}},
    {.caption = "リソース展開中(5/6)...", .next = Next::Timer, .sheets = {"emy/001.plist", "emy/010.plist"}},
    {.caption = "リソース展開中(6/6)...", .next = Next::Timer, .sheets = {"gld/001.plist"}},
    {.caption = "イベント情報取得中...", .next = Next::Packages, .packages = Packages::Event},
}};

eng::Ptr<eng::Scene> LoadScene::scene() {
    return sceneHolding(create());
}

eng::Ptr<LoadScene> LoadScene::create() {
    return eng::initialized(new LoadScene());
}

bool LoadScene::init() {
    if (!eng::Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneStartup;
    // Frames left from earlier scenes are dropped first, so that names resolve to the sheets
    // loaded from here on.
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    addBackground();
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    return true;
}

void LoadScene::addBackground() {
    // An event package may bring its own background; it is looked for where packages unpack.
    const std::string own = eng::FileUtils::getInstance().getWritablePath() + kEventBackground;
    // Three choices in turn: the unpacked event picture, one of the same name on the search path,
    // and finally the launch picture for the screen's shape.
    eng::Ptr<eng::Sprite> picture = eng::Sprite::create(own);
    if (!picture) picture = eng::Sprite::create(kEventBackground);
    if (picture) {
        // White fills whatever the event picture does not cover.
        addChild(eng::LayerColor::create({255, 255, 255, 255}), -1);
        picture->setPosition(QV::cp(0, 0));
        addChild(picture.get(), 0);
        return;
    }
    picture = eng::Sprite::create(QVDM::sharedDM()->isTall ? "Default_640x1136.png" : "Default_640x960.png");
    if (!picture) return;
    picture->setAnchorPoint({0, 0});
    picture->setPosition({0, 0});
    addChild(picture.get(), 0);
}

void LoadScene::onFirstEnter() {
    addProgress();
    scheduleNext(kFirstStepDelay);
}

void LoadScene::onExit() {
    bonus_.reset();
    resources_.reset();
    events_.reset();
    updater_.reset();
    // Only this scene's own sheet is dropped; the sheets the steps loaded stay in the cache for
    // the screens that follow.
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    eng::Layer::onExit();
}

void LoadScene::addProgress() {
    eng::Ptr<eng::Sprite> barPicture = eng::Sprite::create(kBarPicture);
    bar_ = eng::ProgressTimer::create(barPicture.get());
    bar_->setType(eng::ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate of 1 across and 0 up make the bar grow from
    // left to right at full height.
    bar_->setMidpoint({0, 0});
    bar_->setBarChangeRate({1, 0});
    bar_->setPercentage(0);
    bar_->setPosition(QV::cp(0, -390));
    addChild(bar_.get(), 10, kBarTag);

    caption_ = QV::MakeLabel(kCaptionStart, kCaptionSize, QV::cp(-250, -360), kCaptionColour, 0);
    // The load works without a caption, so later uses test the pointer first.
    if (!caption_) return;
    caption_->setOpacity(0);
    caption_->runAction(eng::FadeIn::create(kCaptionFadeIn));
    addChild(caption_.get(), 11, kCaptionTag);
}

// --- the step driver ---

void LoadScene::scheduleNext(float delay) {
    scheduleOnce(
        "loadNext", [this](float) { loadNext(); }, delay);
}

// step_ counts the steps begun, so the running one sits one place lower in the table: step_ 3
// means kSteps[2], the resource packages. Before the first step and after the finish there is
// none, and the result is null.
const LoadScene::Step* LoadScene::currentStep() const {
    if (step_ < 1 || step_ > kStepTotal) return nullptr;
    return &kSteps[static_cast<size_t>(step_ - 1)];
}

// The first call finds step_ 0, shows 0 percent and the caption of kSteps[0], and raises step_ to
// 1, which is what runStep then looks up.
void LoadScene::loadNext() {
    if (step_ > kStepTotal) return;
    // The bar shows the steps done before this one: 0 for the first, 100 at the finish.
    if (bar_) bar_->setPercentage(static_cast<float>(step_) * 100 / kStepTotal);
    if (step_ == kStepTotal) {
        if (caption_) caption_->setString(kCaptionFinish);
        // Moves past the total, so a further call returns at the top and the finish is scheduled
        // only once.
        ++step_;
        scheduleOnce(
            "finish", [this](float) { bonus_ ? startBonus() : goFinish(); }, kStepDelay);
        return;
    }
    if (caption_) caption_->setString(kSteps[static_cast<size_t>(step_)].caption);
    ++step_;
    // The work waits a moment so that the new caption can be drawn before sheet loading holds up
    // the main thread.
    scheduleOnce(
        "work", [this](float) { runStep(); }, kStepDelay);
}

void LoadScene::runStep() {
    const Step* step = currentStep();
    if (!step) return;
    // Work and sheets come before the wait, so a timer step's delay starts once they are done.
    if (step->work) (this->*step->work)();
    for (const char* sheet : step->sheets)
        if (sheet) eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);

    // Each branch must lead to scheduleNext or to a failure message; a new kind that does neither
    // would leave the load standing still.
    switch (step->next) {
    case Next::Timer:
        scheduleNext(step->delay);
        break;
    case Next::Packages:
        startPackages(step->packages);
        break;
    case Next::Reply: {
        // No overlay and no hub: the caption is this scene's progress, and it runs before the hub.
        QVRequest request(step->path, step->fields ? step->fields() : std::string());
        // System results are left to this scene because compRequest and compCheck give maintenance
        // and a new app their own messages and pages.
        request.withoutHubBusy()
            .overlay(QVRequest::Overlay::None)
            .system(QVRequest::SystemCheck::OwnResults)
            .onFailures(QVRequest::Failure::ToTitle);
        // The check and login steps run before there is a session, so they go without the token.
        if (!step->token) request.withoutToken();
        QVHttp::request(this, std::move(request), [this](QVReply& reply) {
            compRequest(reply);
            return true; // every outcome has its own dialog here
        });
        break;
    }
    }
}

// --- step works ---

void LoadScene::resetSession() {
    eng::AssetCatalog::getInstance().clearFileCache();
    QVDM::sharedDM()->releaseAllData();
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sys/001.plist");
    // Wakes the connection up; its reply is of no interest.
    QVHttp::post(QV::getURL("%s/auth/check"), "", this, [](const eng::HttpResponse&) {});
}

std::string LoadScene::checkFields() {
    // Both versions are what finishUpdated stored after the last applied package; with none stored
    // yet 0 is sent, as in ver=0&verbp=0.
    const eng::UserDefault& settings = eng::UserDefault::getInstance();
    return QV::formatCddd("device=%d&ver=%d&verbp=%d", kDevice,
                          settings.getIntegerForKey(kResourceVersionKey, 0),
                          settings.getIntegerForKey(kEventVersionKey, 0));
}

std::string LoadScene::loginFields() {
    // The account code comes from the server and the device token from the platform: neither is
    // typed by the player, and both go in as stored.
    const eng::UserDefault& settings = eng::UserDefault::getInstance();
    return "code=" + settings.getStringForKey("QV_AUTH_CODE") + "&device=" + std::to_string(kDevice) +
           "&dtoken=" + settings.getStringForKey("QV_AUTH_DTOKEN") + "&all=1";
}

// The optional follow-up runs after the change to the title. The callback owns its copy, since it
// runs once the message is closed, long after this call has returned.
void LoadScene::failToTitle(const char* message, std::function<void()> after) {
    QVHttp::error(this, message, [after = std::move(after)] {
        QV::goTitle();
        if (after) after();
    });
}

void LoadScene::compRequest(QVReply& reply) {
    // Maintenance can come in answer to any request step, so it is tested before the step's own
    // code.
    if (reply.system() == QV::kSysMaintenance)
        return failToTitle(kMsgMaintenance, [] { QVGC::openWebView(BuildConfig::kBlogUrl); });
    // Each request step moves on only on its own code; any other is a mismatch.
    const Step* step = currentStep();
    if (!step || step->next != Next::Reply || !reply.is(step->awaited))
        return failToTitle(QVHttp::kMsgMismatch);
    (this->*step->apply)(reply);
}

// Reached only with CHECK_OK; a new app version arrives as a system result beside that code and
// ends the load before any package is read.
void LoadScene::compCheck(QVReply& reply) {
    if (reply.system() == QV::kSysNewApp) {
        storeAddress_ = reply["store"].asString();
        if (storeAddress_.empty()) storeAddress_ = BuildConfig::kBlogUrl;
        // The address is captured by value because the page opens after the scene has been told to
        // leave.
        return failToTitle(kMsgStore, [address = storeAddress_] { QVGC::openURL(address); });
    }
    resources_ = readPackages(reply["url"]);
    events_ = readPackages(reply["urlbp"]);
    scheduleNext(kStepDelay);
}

void LoadScene::compLogin(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    const eng::JsonValue root = reply.root();
    const eng::JsonValue usr = root["usr"];
    // Profile and x are set only on a user that was accepted; without one the load still goes on.
    if (eng::Ptr<QVUser> user = dm->setUser(usr)) {
        if (root.has("prm")) user->setProfile(root["prm"]);
        user->x = usr.getInt("x", 0);
    }
    dm->setCoins(root);
    dm->setFutureCoins(root);

    const eng::JsonValue mob = root["mob"];
    // The reply has two forms: an array with the whole party, where "mp" names the current slot (1
    // if absent), or a single object for the current beast with its form beside it in "mpr".
    if (mob.isArray()) {
        dm->setMobAll(mob, root.getInt("mp", 1));
    } else if (mob.isObject()) {
        eng::Ptr<QVMob> current = dm->setMob(mob);
        if (current && root.has("mpr")) current->setForm(root["mpr"]);
    }
    // Only stored here; the finish looks at it to choose between the bonus and the direct way out.
    bonus_ = root.has("bns") ? QVBonus::make(root["bns"]) : nullptr;
    scheduleNext(kStepDelay);
}

void LoadScene::compItems(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    dm->setItemC(reply["ic"]);
    dm->setItemS(reply["is"]);
    dm->setItemT(reply["it"]);
    dm->setItemE(reply["ie"]);
    scheduleNext(kStepDelay);
}

// --- the package walk ---

LoadScene::PackageList* LoadScene::packageList(Packages kind) {
    // Gives null both for a step without packages and for a list the reply did not bring, so
    // callers need a single test.
    std::optional<PackageList>& list = kind == Packages::Event ? events_ : resources_;
    return kind != Packages::None && list ? &*list : nullptr;
}

void LoadScene::startPackages(Packages kind) {
    // Each package step gets a fresh updater, which replaces that of the step before.
    updater_ = eng::makeRef<AssetUpdate>(this);
    PackageList* list = packageList(kind);
    if (!list || list->empty()) {
        // Packages of earlier runs stay unpacked and must still come first.
        updater_->setSearchPath();
        scheduleNext(kStepDelay);
        return;
    }
    packageIndex_ = 0;
    startPackage();
}

void LoadScene::startPackage() {
    // The list is looked up anew for each package from the running step, so the resource and event
    // steps share this walk.
    const Step* step = currentStep();
    PackageList* list = step ? packageList(step->packages) : nullptr;
    if (!list || packageIndex_ >= static_cast<int>(list->size())) return;
    if (caption_)
        caption_->setString(QV::formatCdd(kCaptionPackage, packageIndex_, static_cast<int>(list->size())));
    const QVUrl& url = *(*list)[static_cast<size_t>(packageIndex_)];
    if (url.p.empty()) return finishUpdated(false); // nothing to download is no package applied
    updater_->start(url.p.c_str());
}

// Takes the result of the package at packageIndex_. With two packages, the first success stores
// its version and starts index 1; the second raises the index to 2, the list's size, and the next
// step is scheduled.
void LoadScene::finishUpdated(bool ok) {
    // A result that comes after the scene has been left must neither store a version nor start
    // another download.
    if (!isRunning()) return;
    const Step* step = currentStep();
    PackageList* list = step ? packageList(step->packages) : nullptr;
    if (!list || packageIndex_ >= static_cast<int>(list->size())) return;
    if (!ok) return failToTitle(kMsgUpdateFailed);

    // Stored at once, so that a later failure asks again from this package on.
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    // The two kinds keep separate versions, so an event package never changes the resource version
    // sent with the next check.
    settings.setIntegerForKey(step->packages == Packages::Event ? kEventVersionKey : kResourceVersionKey,
                              (*list)[static_cast<size_t>(packageIndex_)]->v);
    settings.flush();
    ++packageIndex_;
    if (packageIndex_ < static_cast<int>(list->size()))
        startPackage();
    else
        scheduleNext(kStepDelay);
}

// --- the finish ---

void LoadScene::startBonus() {
    eng::Ptr<BonusLayer> layer = BonusLayer::create();
    // A bonus layer that cannot be created does not hold up the way into the hub.
    if (!layer) return goFinish();
    layer->owner = this;
    addChild(layer.get(), kBonusDepth);
}

void LoadScene::goFinish() {
    // A second call would otherwise restart the fades and schedule the change of scene again.
    if (finishing_) return;
    finishing_ = true;
    if (caption_) caption_->runAction(eng::FadeOut::create(kFinishFade));
    if (bar_) bar_->runAction(eng::FadeOut::create(kFinishFade));
    scheduleOnce(
        "goMain", [this](float) { goMain(); }, kMainDelay);
}

void LoadScene::goMain() {
    // The nodes go before the cross-fade starts, so the outgoing scene shows only its background.
    if (caption_) removeChild(caption_.get());
    if (bar_) removeChild(bar_.get());
    caption_ = nullptr;
    bar_ = nullptr;

    QVDM* dm = QVDM::sharedDM();
    const bool adventure = dm->sysVe == 3 && dm->user && dm->user->g > 1;
    // If the adventure screen cannot be opened, control falls through to the hub, as it does when
    // the user is missing or g is 1 or less.
    if (adventure && Navigator::open(ScreenId::AdventureGame)) return;
    eng::Ptr<eng::Scene> hub = MainScene::scene();
    if (hub) eng::director().replaceScene(eng::TransitionCrossFade::create(kMainCrossFade, hub));
}
