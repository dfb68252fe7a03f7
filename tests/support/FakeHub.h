// A hub that records what the framework asks of it, for tests of the framework's callers.
#pragma once
#include <string>
#include <vector>

#include "core/QVHub.h"
#include "eng/Scene.h"

class FakeHub : public eng::Layer, public QVHub {
  public:
    // A scene holding a new hub at kHubTag; sets the scene kind of QVDM to the hub's.
    static eng::Ptr<eng::Scene> scene(FakeHub** hub);

    eng::Node* hubNode() override { return this; }
    bool isBusy() const override { return busy; }
    void setBusy(bool b) override { busy = b; }
    eng::Node* getLayer() const override { return layer.get(); }
    int getLayerID() const override { return layerId; }
    void finishPurchaseSuccess(const std::string& receipt, const std::string& signature) override {
        calls.push_back("finishPurchaseSuccess " + receipt + " " + signature);
    }
    void finishPurchaseFailed() override { calls.push_back("finishPurchaseFailed"); }
    void finishPurchaseFailedWithMessage() override {
        calls.push_back("finishPurchaseFailedWithMessage " + failure);
    }
    void setPurchaseFailureMessage(std::string message) override { failure = std::move(message); }
    void setPushInfo(std::string_view text) override { calls.push_back("setPushInfo " + std::string(text)); }
    void setPendingRoomId(int roomId) override { pendingRoomId = roomId; }
    void goDayOut() override { calls.push_back("goDayOut"); }
    void fetchCoin() override { calls.push_back("fetchCoin"); }
    void showTutorialIcon(eng::Vec2) override {}

    bool busy = false;
    int layerId = 1;
    eng::Ptr<eng::Node> layer;
    int pendingRoomId = -1;
    std::string failure;
    std::vector<std::string> calls;
};
