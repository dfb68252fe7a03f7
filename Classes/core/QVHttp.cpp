#include "core/QVHttp.h"

#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHub.h"
#include "core/QVRequestClaim.h"
#include "eng/HttpClient.h"
#include "eng/Node.h"

std::string QVHttp::signature() {
    std::string input;
    const std::string& token = QVDM::sharedDM()->token;
    input.reserve(BuildConfig::kApiKey.size() + token.size() + BuildConfig::kSignSalt.size());
    input.append(BuildConfig::kApiKey);
    input.append(token);
    input.append(BuildConfig::kSignSalt);
    return QV::MD5(input);
}

std::string QVHttp::body(std::string_view form) {
    std::string out = "key=" + signature() + "&";
    out.append(form);
    return out;
}

void QVHttp::post(const std::string& url, std::string_view form, eng::Ref* target, ResponseHandler handler) {
    eng::HttpClient::get().post(url, body(form), kConnectTimeout,
                                [keep = eng::Ptr<eng::Ref>(target), handler = std::move(handler)](
                                    const eng::HttpResponse& response) { handler(response); });
}

bool QVHttp::request(eng::Node* layer, QVRequest request, ReplyHandler handler) {
    // The busy flag belongs to the hub that runs when the request is sent; a later hub has its own.
    // The flag and the overlay go together into one claim, given back once.
    if (!request.claimHeld()) request.claim(std::make_shared<QVRequestClaim>());
    eng::Node* overlayNode = request.overlayNode() ? request.overlayNode() : layer;
    const QVRequest::Overlay overlay = request.overlay();
    if (overlay == QVRequest::Overlay::None) overlayNode = nullptr;
    const auto kind =
        overlay == QVRequest::Overlay::Mini ? QVRequestClaim::Overlay::Mini : QVRequestClaim::Overlay::Large;
    QVHub* hub = request.hubBusy() ? QVHub::current() : nullptr;
    if (!request.hasScreen()) request.screen(layer);
    if (!request.claimHeld()->take(hub, overlayNode, kind)) {
        eng::Node* waiter = request.screenNode();
        if (!request.waitsForHub() || !hub || !hub->isBusy() || !waiter) return false;
        // Looked at again each frame on the screen's own clock, so that a screen gone takes its
        // request along; nothing is copied until the flag is free.
        std::string key = "qv.waitForHub" + request.path();
        request.waitForHub(false);
        eng::WeakPtr<eng::Node> weakLayer(layer), weakWaiter(waiter);
        waiter->schedule(key, [weakLayer, weakWaiter, key, request, handler](float) {
            eng::Node* l = weakLayer.get();
            eng::Node* w = weakWaiter.get();
            if (!l || !w || !w->isRunning()) return;
            if (QVHub* now = QVHub::current(); now && now->isBusy()) return;
            w->unschedule(key);
            QVHttp::request(l, request, handler);
        });
        return true;
    }
    // A screen not yet on the stage (sending from its factory) has only to be alive for its reply.
    const bool mustRun = request.screenNode() && request.screenNode()->isRunning();

    std::string form;
    if (request.token()) {
        form = "token=" + QVDM::sharedDM()->token;
        if (!request.fields().empty()) form += "&";
    }
    form += request.fields();
    std::string url = QV::getURL(request.path());
    // Held weakly: a reply whose screen has gone touches nothing of it. A request that must run
    // anyway keeps both alive until its handler has run.
    eng::WeakPtr<eng::Node> weakLayer(layer);
    eng::Ptr<eng::Node> keepLayer, keepScreen;
    if (request.runsAnyway()) {
        keepLayer = layer;
        keepScreen = request.screenNode();
    }
    post(url, form, nullptr,
         [weakLayer, keepLayer, keepScreen, mustRun, request = std::move(request),
          handler = std::move(handler)](const eng::HttpResponse& r) {
             runFrame(weakLayer.get(), request, mustRun, r, handler);
         });
    return true;
}

bool QVHttp::screenLeft(const QVRequest& request, bool mustRun) {
    const eng::Node* screen = request.screenNode();
    return !screen || (mustRun && !screen->isRunning());
}

void QVHttp::fail(eng::Node* layer, const QVRequest& request, QVRequest::Failure failure,
                  std::string_view message) {
    if (request.failed()) request.failed()();
    switch (failure) {
    case QVRequest::Failure::Dialog:
        error(layer, message);
        break;
    case QVRequest::Failure::ToTitle:
        error(layer, message, [] { QV::goTitle(); });
        break;
    case QVRequest::Failure::Close:
        error(layer, message, request.close());
        break;
    case QVRequest::Failure::Silent:
    case QVRequest::Failure::Handler:
        break;
    }
}

void QVHttp::runFrame(eng::Node* layer, const QVRequest& request, bool mustRun,
                      const eng::HttpResponse& response, const ReplyHandler& handler) {
    // The claim goes back first, on every path: nothing below may find the flag still held.
    QVRequestClaim* claim = request.claimHeld().get();
    const bool letGo = claim && claim->released();
    if (claim) claim->release();
    QVReply reply(layer, request, response);
    // A screen that has left the stage, or closed and gave its claim back, gets no handler and
    // no dialog; the session and the player's data still take what the server did.
    const bool left = !request.runsAnyway() && (letGo || screenLeft(request, mustRun));

    reply.hasBody_ = response.hasBody();
    if (!reply.hasBody_) {
        if (left) return;
        if (request.noBody() == QVRequest::Failure::Handler)
            handler(reply);
        else
            fail(layer, request, request.noBody(), kMsgConnection);
        return;
    }
    reply.readable_ = reply.document_.parse(response.body);
    if (!reply.readable_) {
        if (left) return;
        if (request.unreadable() == QVRequest::Failure::Handler)
            handler(reply);
        else
            fail(layer, request, request.unreadable(), kMsgSystem);
        return;
    }

    eng::JsonValue root = reply.root();
    if (request.system() != QVRequest::SystemCheck::Skip) {
        reply.system_ = QV::checkSystem(root["sys"]);
        bool goOn = reply.system_ == QV::kSysOk;
        switch (request.system()) {
        case QVRequest::SystemCheck::OwnResults:
            goOn = reply.system_ != QV::kSysNone;
            break;
        case QVRequest::SystemCheck::GoOnAtPackage:
            goOn = goOn || reply.system_ == QV::kSysNewPackage;
            break;
        case QVRequest::SystemCheck::HandOn:
            goOn = true;
            break;
        default:
            break;
        }
        if (!goOn) {
            if (!left && request.failed()) request.failed()();
            QV::goTitle();
            return;
        }
    }

    QVDM* dm = QVDM::sharedDM();
    eng::JsonValue token = root["token"];
    if (token.isString()) dm->token = token.asString();
    eng::JsonValue ret = root["ret"];
    if (ret.isString()) reply.ret_ = ret.asString();

    if (request.applied()) request.applied()(reply);
    if (left) return;
    if (!handler(reply)) error(layer, kMsgMismatch);
}

void QVHttp::error(eng::Node* layer, std::string_view message) {
    error(layer, message, nullptr);
}

bool QVHttp::expectOrRetry(eng::Node* layer, const QVReply& reply, std::string_view code,
                           std::function<void()> retry) {
    if (reply.hasBody() && reply.readable() && reply.is(code)) return true;
    const char* message = !reply.hasBody() ? kMsgConnection : !reply.readable() ? kMsgSystem : kMsgMismatch;
    error(layer, message, std::move(retry));
    return false;
}

void QVHttp::error(eng::Node* layer, std::string_view message, std::function<void()> onOk) {
    AlertView::show(layer, message, std::move(onOk));
}
