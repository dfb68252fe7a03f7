// What the framework needs of the hub scene, which lives in a later library: its busy flag, the
// screen it shows, and the operations that the Java side's callbacks and the return to the
// foreground start. The hub is the running scene's child tagged kHubTag.
#pragma once
#include <string>
#include <string_view>

#include "eng/Types.h"

namespace eng {
class Node;
}

class QVHub {
  public:
    static constexpr int kHubTag = 100;

    virtual ~QVHub() = default;

    // The hub when it runs: the scene kind of QVDM is 1 and the running scene (not a
    // transition) holds a hub at kHubTag. Null otherwise.
    static QVHub* running();
    // running(), or the hub that a transition is bringing in (its screens send as they enter).
    static QVHub* current();
    // The hub as a node, for scheduling on it.
    virtual eng::Node* hubNode() = 0;

    // While set, the hub's buttons and scheduled refreshes wait and no second request is sent.
    virtual bool isBusy() const = 0;
    virtual void setBusy(bool busy) = 0;
    // The hub screen showing (child tag 50) and its layer id; null and -1 when none.
    virtual eng::Node* getLayer() const = 0;
    virtual int getLayerID() const = 0;

    virtual void finishPurchaseSuccess(const std::string& receipt, const std::string& signature) = 0;
    virtual void finishPurchaseFailed() = 0;
    // Shows the failure text kept by setPurchaseFailureMessage.
    virtual void finishPurchaseFailedWithMessage() = 0;
    virtual void setPurchaseFailureMessage(std::string message) = 0;
    virtual void setPushInfo(std::string_view text) = 0;
    // The raid room that the next successful coin refresh opens; -1 for none.
    virtual void setPendingRoomId(int roomId) = 0;
    // The day-change message that leads back to the title.
    virtual void goDayOut() = 0;
    // Refreshes the raid coins from the server.
    virtual void fetchCoin() = 0;
    // The tutorial's pointing hand at `point` (hub coordinates); it stays until a screen removes it.
    virtual void showTutorialIcon(eng::Vec2 point) = 0;
};
