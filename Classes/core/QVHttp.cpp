#include "core/QVHttp.h"

#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHub.h"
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
    eng::WeakPtr<eng::Node> busyHub;
    if (request.hubBusy()) {
        if (QVHub* hub = QVHub::current()) {
            if (hub->isBusy()) return false;
            hub->setBusy(true);
            busyHub = hub->hubNode();
        }
    }
    eng::Node* overlayNode = request.overlayNode() ? request.overlayNode() : layer;
    if (request.overlay() == QVRequest::Overlay::Large) QV::startLoading(overlayNode);
    if (request.overlay() == QVRequest::Overlay::Mini) QV::startLoadingMini(overlayNode);
    if (!request.hasScreen()) request.screen(layer);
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
         [weakLayer, keepLayer, keepScreen, busyHub, mustRun, request = std::move(request),
          handler = std::move(handler)](const eng::HttpResponse& r) {
             if (eng::Node* hubNode = busyHub.get())
                 if (auto* hub = dynamic_cast<QVHub*>(hubNode)) hub->setBusy(false);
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
    case QVRequest::Failure::Dialog: error(layer, message); break;
    case QVRequest::Failure::ToTitle: error(layer, message, [] { QV::goTitle(); }); break;
    case QVRequest::Failure::Close: error(layer, message, request.close()); break;
    case QVRequest::Failure::Silent:
    case QVRequest::Failure::Handler: break;
    }
}

void QVHttp::runFrame(eng::Node* layer, const QVRequest& request, bool mustRun,
                      const eng::HttpResponse& response, const ReplyHandler& handler) {
    eng::Node* overlayNode = request.overlayNode() ? request.overlayNode() : layer;
    if (request.overlay() != QVRequest::Overlay::None && overlayNode) QV::finishLoading(overlayNode);
    QVReply reply(layer, request, response);
    // A screen that has left the stage gets no handler and no dialog, and leads nowhere.
    const bool dropped = !request.runsAnyway() && screenLeft(request, mustRun);

    reply.hasBody_ = response.hasBody();
    if (!reply.hasBody_) {
        if (dropped) return;
        if (request.noBody() == QVRequest::Failure::Handler) handler(reply);
        else fail(layer, request, request.noBody(), kMsgConnection);
        return;
    }
    reply.readable_ = reply.document_.parse(response.body);
    if (!reply.readable_) {
        if (dropped) return;
        if (request.unreadable() == QVRequest::Failure::Handler) handler(reply);
        else fail(layer, request, request.unreadable(), kMsgSystem);
        return;
    }

    eng::JsonValue root = reply.root();
    if (dropped) {
        // The session goes on: a new token is kept even when nobody reads the rest.
        eng::JsonValue token = root["token"];
        if (token.isString()) QVDM::sharedDM()->token = token.asString();
        return;
    }
    if (request.system() != QVRequest::SystemCheck::Skip) {
        reply.system_ = QV::checkSystem(root["sys"]);
        bool goOn = reply.system_ == QV::kSysOk;
        switch (request.system()) {
        case QVRequest::SystemCheck::OwnResults: goOn = reply.system_ != QV::kSysNone; break;
        case QVRequest::SystemCheck::GoOnAtPackage: goOn = goOn || reply.system_ == QV::kSysNewPackage; break;
        case QVRequest::SystemCheck::HandOn: goOn = true; break;
        default: break;
        }
        if (!goOn) {
            if (request.failed()) request.failed()();
            QV::goTitle();
            return;
        }
    }

    QVDM* dm = QVDM::sharedDM();
    eng::JsonValue token = root["token"];
    if (token.isString()) dm->token = token.asString();
    eng::JsonValue ret = root["ret"];
    if (ret.isString()) reply.ret_ = ret.asString();

    if (!handler(reply)) error(layer, kMsgMismatch);
}

void QVHttp::error(eng::Node* layer, std::string_view message) { error(layer, message, nullptr); }

bool QVHttp::expectOrRetry(eng::Node* layer, const QVReply& reply, std::string_view code,
                           std::function<void()> retry) {
    if (reply.hasBody() && reply.readable() && reply.is(code)) return true;
    const char* message = !reply.hasBody() ? kMsgConnection : !reply.readable() ? kMsgSystem : kMsgMismatch;
    error(layer, message, std::move(retry));
    return false;
}

void QVHttp::error(eng::Node* layer, std::string_view message, std::function<void()> onOk) {
    if (!layer) return;
    eng::Ptr<AlertView> alert = AlertView::create(message, std::move(onOk));
    if (alert) layer->addChild(alert.get(), kDialogDepth);
}
