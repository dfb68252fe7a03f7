// Signed server requests and the standard reply frame. Every request is one POST of a form whose
// first field "key" signs it (MD5 of API key + session token + salt); every reply handler runs
// through the frame written here, so that a screen states only its result codes and effects:
//
//   QVHttp::request(this, QVRequest("%s/dung/go", "d=" + QV::toS(id)),
//                   [this](QVReply& r) {
//                       if (!r.is("GO_OK")) return false; // -> data-mismatch message
//                       QVDM::sharedDM()->setMob(r["mob"]);
//                       return true;
//                   });
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/QVReply.h"
#include "core/QVRequest.h"

namespace eng {
class Node;
class Ref;
struct HttpResponse;
} // namespace eng

class QVHttp {
  public:
    QVHttp() = delete;

    static constexpr int kConnectTimeout = 10; // seconds
    static constexpr const char* kMsgConnection =
        "\n\n通信エラーが発生しました。\n通信状態をご確認ください。";
    static constexpr const char* kMsgSystem =
        "\n\nシステムエラーが発生しました。\nアプリの再起動をお試しください。";
    static constexpr const char* kMsgMismatch = "\nエラーが発生しました。\nデータの整合性がとれていません。\n"
                                                "再発する場合にはアプリの再起動をお試しください。";

    using ResponseHandler = std::function<void(const eng::HttpResponse&)>;
    // Returns true for a code the request knows (its effects done); false shows the
    // data-mismatch message.
    using ReplyHandler = std::function<bool(QVReply&)>;

    // The signature of the current session token: 32 lower-case hexadecimal characters.
    static std::string signature();
    // "key=" + signature + "&" + form.
    static std::string body(std::string_view form);
    // Signs and posts `form` to `url` and returns at once. `target` is kept alive until `handler`
    // has run on the main thread with the reply (no body on a failed connection).
    static void post(const std::string& url, std::string_view form, eng::Ref* target,
                     ResponseHandler handler);

    // The standard request and reply frame. From the hub, refuses (false) while the hub is busy
    // or the request's claim is held. Shows the overlay on `layer`, posts, and on the reply gives
    // the claim back first, then runs the frame's steps before `handler`. `layer` (where dialogs
    // go) and the request's screen (`layer` unless set) are held weakly: once the screen has left
    // the stage (or gave its claim back) the reply still runs the system check, keeps the token
    // and runs the request's `applies`, but no handler and no dialog, unless it runs anyway.
    static bool request(eng::Node* layer, QVRequest request, ReplyHandler handler);

    // An OK dialog with `message` on `layer` at depth 290; `onOk` runs when OK is tapped.
    static void error(eng::Node* layer, std::string_view message);
    static void error(eng::Node* layer, std::string_view message, std::function<void()> onOk);

    // For a reply that must be had: any failure (no body, unreadable, a code other than `code`)
    // shows its message with `retry` on OK. True when the reply is `code`.
    static bool expectOrRetry(eng::Node* layer, const QVReply& reply, std::string_view code,
                              std::function<void()> retry);

  private:
    // True when the request's screen is gone or off the stage.
    static bool screenLeft(const QVRequest& request, bool mustRun);
    static void fail(eng::Node* layer, const QVRequest& request, QVRequest::Failure failure,
                     std::string_view message);
    static void runFrame(eng::Node* layer, const QVRequest& request, bool mustRun,
                         const eng::HttpResponse& response, const ReplyHandler& handler);
};
