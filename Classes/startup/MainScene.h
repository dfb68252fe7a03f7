/*
 * Holds the hub layer, which answers to other code through the QVHub interface. Here it only
 * remembers a busy flag, a room id and a failure message; the purchase, push, day-out and coin
 * hooks do nothing.
 */
#pragma once
#include <string>

#include "core/QVHub.h"
#include "eng/Scene.h"

class MainScene : public eng::Layer, public QVHub {
public:
    static constexpr const char* kEventEntry = "EVENT_ENTRY";

    static eng::Ptr<eng::Scene> scene();
    static void postNotificationAll();

    void onEnterTransitionDidFinish() override;

    eng::Node* hubNode() override { return this; }
    bool isBusy() const override { return busy_; }
    void setBusy(bool busy) override { busy_ = busy; }
    eng::Node* getLayer() const override;
    /* -1 is fixed and does not depend on what getLayer finds. */
    int getLayerID() const override { return -1; }
    void finishPurchaseSuccess(const std::string&, const std::string&) override {}
    void finishPurchaseFailed() override {}
    void finishPurchaseFailedWithMessage() override {}
    void setPurchaseFailureMessage(std::string message) override { failureMessage_ = std::move(message); }
    void setPushInfo(std::string_view) override {}
    void setPendingRoomId(int roomId) override { pendingRoomId_ = roomId; }
    int pendingRoomId() const { return pendingRoomId_; }
    void goDayOut() override {}
    void fetchCoin() override {}

private:
    bool busy_ = false;
    /* -1 until setPendingRoomId is called; reading it does not reset it. */
    int pendingRoomId_ = -1;
    std::string failureMessage_;
};
