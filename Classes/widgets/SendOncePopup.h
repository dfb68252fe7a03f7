// A popup that asks the server once, as it first stands on the stage, and fills itself from the
// reply (a history, a price list, an invitation). The request goes through the standard frame;
// re-entering the stage (a popup over it closing) sends nothing.
#pragma once
#include <optional>

#include "core/PopupView.h"
#include "core/QVRequest.h"

class QVReply;

class SendOncePopup : public PopupView {
  protected:
    SendOncePopup() = default;
    explicit SendOncePopup(const Look& look) : PopupView(look) {}

    // The request; none sends nothing (the hub it would stand on has gone).
    virtual std::optional<QVRequest> firstRequest() = 0;
    // Its reply, past the standard frame's checks; false shows the frame's mismatch message.
    virtual bool compFirst(QVReply& reply) = 0;

    void onFirstEnter() override;
};
