// The loading sequence between the title (or sign-up) and the hub: thirteen steps, one at a time,
// under a caption and a progress bar: version check, resource packages, login, item lists, the
// hub's sprite sheets and event packages. Then the login bonus, when the server granted one, and
// the hub, or the platform mini-game during the adventure event. Every failure ends in a dialog
// whose OK returns to the title; the sequence never goes back a step.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/QV.h"
#include "eng/LabelTTF.h"
#include "eng/ProgressTimer.h"
#include "eng/Scene.h"
#include "startup/AssetUpdate.h"
#include "startup/AssetUpdateDelegate.h"
#include "startup/QVBonus.h"
#include "startup/QVUrl.h"

class QVReply;

class LoadScene : public eng::Layer, public AssetUpdateDelegate {
  public:
    static constexpr int kStepTotal = 13;
    static constexpr int kCaptionTag = 1; // depth 11
    static constexpr int kBarTag = 2;     // depth 10
    static constexpr int kBonusDepth = 100;
    static constexpr float kFirstStepDelay = 0.3f; // seconds from entering to the first step
    static constexpr float kStepDelay = 0.05f;     // seconds between a step's end and the next
    static constexpr float kMainDelay = 0.2f;      // seconds from goFinish to the hub
    static constexpr float kMainCrossFade = 0.4f;  // seconds
    static constexpr int kDevice = 2;              // the platform code the server knows
    static constexpr const char* kResourceVersionKey = "current-version-code";
    static constexpr const char* kEventVersionKey = "current-version-code-bp";

    static constexpr const char* kCaptionStart = "読込み処理を開始しています...";
    static constexpr const char* kCaptionFinish = "ゲーム開始中...";
    static constexpr const char* kCaptionPackage = "リソース取得中(%d/%d)...";
    static constexpr const char* kMsgMaintenance =
        "\n\n現在メンテナンス中です。\n\n詳しくは公式ブログを\nご確認ください。";
    static constexpr const char* kMsgStore =
        "\n\n最新バージョンがストアにて\n配信されています。\n\nアップデートをお願いします。";
    static constexpr const char* kMsgUpdateFailed =
        "\nアップデートが正常に\n完了できませんでした。\n\n一度タイトルに戻ります。";

    // A new scene whose only child is a new loading layer.
    static eng::Ptr<eng::Scene> scene();
    static eng::Ptr<LoadScene> create();

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "LoadScene"; }

    // Steps begun: 0 before the first, 13 while the last runs, 14 once the finish has begun.
    int stepCount() const { return step_; }
    // Index in the current package list of the package downloading (packages already applied).
    int packageIndex() const { return packageIndex_; }
    const std::string& storeAddress() const { return storeAddress_; }

    // The login bonus of the start reply, or null.
    QVBonus* bonus() const { return bonus_.get(); }
    void setBonus(eng::Ptr<QVBonus> bonus) { bonus_ = std::move(bonus); }

    // Shows the login-bonus presentation, which ends the sequence once the player has taken it.
    void startBonus();
    // Ends the sequence: fades the caption and bar, and the hub follows 0.2 s later. Only the
    // first call counts.
    void goFinish();
    bool isFinishing() const { return finishing_; }

    // One package of the current list has been applied (true) or not.
    void finishUpdated(bool ok) override;

  private:
    using PackageList = std::vector<eng::Ptr<QVUrl>>;
    // How a step hands over to the next one.
    enum class Next {
        Timer,    // by itself, `delay` seconds after its work
        Reply,    // on its request's reply with the awaited code
        Packages, // after its package list has been applied
    };
    enum class Packages { None, Resource, Event };
    // One row of the sequence. Work runs in field order: `work`, the sheets, then the request or
    // the package walk.
    struct Step {
        const char* caption;
        Next next;
        float delay = kStepDelay;
        void (LoadScene::*work)() = nullptr;
        std::array<const char*, 3> sheets{};
        const char* path = nullptr;                   // Reply: the request's path
        std::string (*fields)() = nullptr;            // Reply: its form fields
        bool token = false;                           // Reply: "token=" first
        const char* awaited = nullptr;                // Reply: the code that moves on
        void (LoadScene::*apply)(QVReply&) = nullptr; // Reply: the effects of that code
        Packages packages = Packages::None;
    };
    static const std::array<Step, kStepTotal> kSteps;

    bool init() override;
    void addBackground();
    void addProgress();

    // The step driver: bar, caption and the next step's work, or the finish after the last.
    void loadNext();
    void runStep();
    void scheduleNext(float delay);
    const Step* currentStep() const;

    // Step works and reply effects.
    void resetSession();
    static std::string checkFields();
    static std::string loginFields();
    void compCheck(QVReply& reply);
    void compLogin(QVReply& reply);
    void compItems(QVReply& reply);
    void compRequest(QVReply& reply);
    // A dialog whose OK returns to the title, then runs `after` (may be empty).
    void failToTitle(const char* message, std::function<void()> after = nullptr);

    // The package walk of the current step.
    void startPackages(Packages kind);
    void startPackage();
    PackageList* packageList(Packages kind);

    void goMain();

    int step_ = 0;
    int packageIndex_ = 0;
    eng::Ptr<eng::ProgressTimer> bar_;
    eng::Ptr<eng::LabelTTF> caption_;
    eng::Ptr<QVBonus> bonus_;
    std::string storeAddress_;
    eng::Ptr<AssetUpdate> updater_;
    // Null until the version check names the list (a missing "url" or "urlbp" leaves it null).
    std::optional<PackageList> resources_;
    std::optional<PackageList> events_;
    bool finishing_ = false;
};
