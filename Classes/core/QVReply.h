// A server reply as a handler of the standard reply frame receives it: the frame has already
// cleared the busy flag and the overlay, parsed the body, run the system check and stored the
// new session token. The handler reads "ret" and the records; the parsed document lives as long
// as this object (records keep copies of what they take).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/QVRequest.h"
#include "eng/Json.h"
#include "eng/Ref.h"

namespace eng {
class Node;
struct HttpResponse;
} // namespace eng

class QVReply {
  public:
    QVReply(eng::Node* layer, const QVRequest& request, const eng::HttpResponse& response);

    // Only for requests with ownFailures: false when the request got no body.
    bool hasBody() const { return hasBody_; }
    // Only for requests with ownFailures: false when the body is no JSON.
    bool readable() const { return readable_; }
    // The system check's result (QV::kSys*); 1 when the request skips the check.
    int system() const { return system_; }
    // The reply's "ret", "ERR" when missing.
    const std::string& ret() const { return ret_; }
    bool is(std::string_view code) const { return ret_ == code; }

    eng::JsonValue root() const { return document_.root(); }
    eng::JsonValue operator[](std::string_view key) const { return root()[key]; }

    // The screen that sent the request; its dialogs go here.
    eng::Node* layer() const { return layer_.get(); }
    const QVRequest& request() const { return request_; }
    const eng::HttpResponse& response() const { return response_; }

    // The outcome's fixed message in an OK dialog on the screen's layer at depth 290.
    void alert(std::string_view message) const;
    void alert(std::string_view message, std::function<void()> onOk) const;

  private:
    friend class QVHttp;
    eng::Ptr<eng::Node> layer_;
    const QVRequest& request_;
    const eng::HttpResponse& response_;
    eng::JsonDocument document_;
    std::string ret_ = "ERR";
    int system_ = 1;
    bool hasBody_ = false, readable_ = false;
};
