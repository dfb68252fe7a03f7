/*
 * Makes a reply handler that owns its copy of the code, so it needs nothing from its caller later.
 */
#include "community/UserOnReply.h"

#include "core/QVDM.h"
#include "core/QVReply.h"

std::function<void(QVReply&)> takeUserOn(std::string code) {
    return [code = std::move(code)](QVReply& reply) {
        if (reply.is(code)) QVDM::sharedDM()->setUser(reply["usr"]);
    };
}
