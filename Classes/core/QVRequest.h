// One server request as a screen states it: its path, its own form fields and the departures
// from the standard request and reply frame that its screen needs, e.g.
//   QVRequest("%s/auth/check").withoutToken().system(QVRequest::SystemCheck::OwnResults)
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "eng/Ref.h"

class QVReply;
class QVRequestClaim;
namespace eng {
class Node;
}

class QVRequest {
  public:
    // What the reply frame does with the system check's result.
    enum class SystemCheck {
        Standard,      // any result but 1 returns to the title
        OwnResults,    // 0 returns to the title; 2, 3 and 9 reach the handler (sign-up, loading)
        GoOnAtPackage, // 3 goes on like 1; the rest as Standard (the exploration wait)
        HandOn,        // every result reaches the handler (hand-over, coin refresh with retries)
        Skip,          // not run at all (purchase receipt, arena match result)
    };
    enum class Overlay { Large, Mini, None };
    // What the frame does with a reply that has no body (the connection failed) or is no JSON.
    enum class Failure {
        Dialog,  // the standard message in an OK dialog
        ToTitle, // the message; its OK returns to the title
        Close,   // the message; its OK runs the request's closeWith
        Silent,  // nothing
        Handler, // the handler runs and reads hasBody() / readable()
    };

    // `path` is a format with the base URL's "%s" ("%s/dung/go"); `fields` the screen's own
    // fields, "name=value" joined by "&", typed values already through QV::enURL.
    explicit QVRequest(std::string path, std::string fields = {})
        : path_(std::move(path)), fields_(std::move(fields)) {}

    // No "token=<session token>" before the fields (the auth requests, the purchase receipt).
    QVRequest& withoutToken() {
        token_ = false;
        return *this;
    }
    // Leaves the hub's busy flag alone (requests that the hub's lock guards instead); a claim
    // with an own flag still takes that.
    QVRequest& withoutHubBusy() {
        hubBusy_ = false;
        return *this;
    }
    QVRequest& overlay(Overlay o) {
        overlay_ = o;
        return *this;
    }
    // The overlay goes on `node` (the hub) instead of the request's layer; held weakly.
    QVRequest& overlayOn(eng::Node* node);
    QVRequest& system(SystemCheck s) {
        system_ = s;
        return *this;
    }
    QVRequest& onNoBody(Failure f) {
        noBody_ = f;
        return *this;
    }
    QVRequest& onUnreadable(Failure f) {
        unreadable_ = f;
        return *this;
    }
    QVRequest& onFailures(Failure f) {
        noBody_ = unreadable_ = f;
        return *this;
    }
    // No body and an unreadable body reach the handler instead of the standard dialogs.
    QVRequest& ownFailures() { return onFailures(Failure::Handler); }
    // What a Failure::Close dialog's OK runs (a popup closing itself).
    QVRequest& closeWith(std::function<void()> close) {
        close_ = std::move(close);
        return *this;
    }
    // Runs on each failure path that the frame handles itself (no body, unreadable, the system
    // check's return to the title) while the screen is still there: a wait flag or a frozen
    // picture is put back, also when no handler runs.
    QVRequest& onFailed(std::function<void()> failed) {
        failed_ = std::move(failed);
        return *this;
    }
    // The screen the reply belongs to, when it is not the request's layer (which may be the hub).
    // Held weakly: once it has left the stage, its reply runs no handler and shows no dialog.
    QVRequest& screen(eng::Node* node);
    // The handler runs even after the screen has left (a receipt the player has paid for); the
    // screen and layer are then kept alive until it has run.
    QVRequest& runAnyway() {
        runAnyway_ = true;
        return *this;
    }
    // A screen's own asking as it opens: while another request holds the hub's busy flag, the
    // request waits on its screen and goes once the flag is free, instead of being refused; it
    // is dropped if the screen leaves first.
    QVRequest& waitForHub(bool on = true) {
        waitForHub_ = on;
        return *this;
    }
    // The busy flag and the overlay are held by `claim`, which the screen keeps so that it can
    // give them back when it closes with the request out (a popup's close). The frame takes it
    // at send (refusing, as for a busy hub, while it is held) and gives it back first on every
    // reply path. A claim given back before the reply marks the screen as gone for the reply.
    QVRequest& claim(std::shared_ptr<QVRequestClaim> claim);
    // What the server did, applied to the player's data and to the screens that outlive the
    // request's screen (the hub, a list under a popup). Runs on every reply past the system
    // check, before the handler, and also once the screen has left, when the handler does not;
    // it touches nothing of the request's screen, and what it draws goes on a screen that
    // outlives it (the received goods' dialog on the hub).
    QVRequest& applies(std::function<void(QVReply&)> apply) {
        applies_ = std::move(apply);
        return *this;
    }

    const std::string& path() const { return path_; }
    const std::string& fields() const { return fields_; }
    bool token() const { return token_; }
    bool hubBusy() const { return hubBusy_; }
    Overlay overlay() const { return overlay_; }
    eng::Node* overlayNode() const { return overlayOn_.get(); }
    SystemCheck system() const { return system_; }
    Failure noBody() const { return noBody_; }
    Failure unreadable() const { return unreadable_; }
    bool hasOwnFailures() const { return noBody_ == Failure::Handler && unreadable_ == Failure::Handler; }
    const std::function<void()>& close() const { return close_; }
    const std::function<void()>& failed() const { return failed_; }
    // The screen set by screen(); null when none was set or it is gone.
    eng::Node* screenNode() const { return screen_.get(); }
    bool hasScreen() const { return screenSet_; }
    bool runsAnyway() const { return runAnyway_; }
    bool waitsForHub() const { return waitForHub_; }
    const std::shared_ptr<QVRequestClaim>& claimHeld() const { return claim_; }
    const std::function<void(QVReply&)>& applied() const { return applies_; }

  private:
    std::string path_, fields_;
    bool token_ = true;
    bool hubBusy_ = true;
    Overlay overlay_ = Overlay::Large;
    eng::WeakPtr<eng::Node> overlayOn_;
    SystemCheck system_ = SystemCheck::Standard;
    Failure noBody_ = Failure::Dialog;
    Failure unreadable_ = Failure::Dialog;
    std::function<void()> close_, failed_;
    eng::WeakPtr<eng::Node> screen_;
    bool screenSet_ = false;
    bool runAnyway_ = false;
    bool waitForHub_ = false;
    std::shared_ptr<QVRequestClaim> claim_;
    std::function<void(QVReply&)> applies_;
};
