// The invitation popup: shows the viewer's friend-search id and shares the server's invitation
// text through LINE. Both come from the server as they are.
#pragma once
#include <memory>

#include "community/QVInvite.h"
#include "widgets/SendOncePopup.h"

class QVRequestClaim;
class MainScene;
class QVReply;

class InviteLayer : public SendOncePopup {
  public:
    static constexpr const char* kText = "友達に検索IDを教えて\n一緒に蒼角紀行２を楽しもう！\n友達検索IDはマ"
                                         "イページの\n友達検索で使用できるよ！";

    static eng::Ptr<InviteLayer> create(MainScene* hub);

    void setView();
    void goLine();
    void goTwitter();
    void goFacebook();
    const QVInvite* invite() const { return invite_.get(); }

    void onClose() override;
    void onExit() override;
    const char* kindName() const override { return "InviteLayer"; }

  private:
    explicit InviteLayer(MainScene* hub);
    std::optional<QVRequest> firstRequest() override;
    bool compFirst(QVReply& reply) override;

    eng::WeakPtr<MainScene> hub_;
    std::shared_ptr<QVRequestClaim> claim_;
    eng::Ptr<QVInvite> invite_;
};
