// One server request as a screen states it: its path, its own form fields and the departures
// from the standard request and reply frame that its screen needs, e.g.
//   QVRequest("%s/auth/check").withoutToken().system(QVRequest::SystemCheck::OwnResults)
#pragma once
#include <string>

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

    // `path` is a format with the base URL's "%s" ("%s/dung/go"); `fields` the screen's own
    // fields, "name=value" joined by "&", typed values already through QV::enURL.
    explicit QVRequest(std::string path, std::string fields = {})
        : path_(std::move(path)), fields_(std::move(fields)) {}

    // No "token=<session token>" before the fields (the auth requests, the purchase receipt).
    QVRequest& withoutToken() { token_ = false; return *this; }
    // Leaves the hub's busy flag alone (requests that the hub's lock guards instead).
    QVRequest& withoutHubBusy() { hubBusy_ = false; return *this; }
    QVRequest& overlay(Overlay o) { overlay_ = o; return *this; }
    QVRequest& system(SystemCheck s) { system_ = s; return *this; }
    // No body and an unreadable body reach the handler instead of the standard dialogs.
    QVRequest& ownFailures() { ownFailures_ = true; return *this; }

    const std::string& path() const { return path_; }
    const std::string& fields() const { return fields_; }
    bool token() const { return token_; }
    bool hubBusy() const { return hubBusy_; }
    Overlay overlay() const { return overlay_; }
    SystemCheck system() const { return system_; }
    bool hasOwnFailures() const { return ownFailures_; }

private:
    std::string path_, fields_;
    bool token_ = true;
    bool hubBusy_ = true;
    Overlay overlay_ = Overlay::Large;
    SystemCheck system_ = SystemCheck::Standard;
    bool ownFailures_ = false;
};
