// The footprint list: a popup over the hub listing the players who left a footprint on the
// viewer's profile, newest as the server orders them, each with the visitor's beast, the kind of
// footprint, the name and how long ago. A row opens that player's profile above the list.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "community/QVFoot.h"
#include "core/PopupView.h"
#include "eng/TableViewCell.h"

class QVRequestClaim;
class MainScene;
class QVReply;

class FootLayer : public PopupView {
  public:
    static constexpr const char* kFrame = "fot.001.png"; // a row's frame, also the kinds' rows
    static constexpr int kProfileDepth = 121;
    static constexpr const char* kKindsFile = "plist/foot.plist";
    static constexpr const char* kMsgEmpty = "現在、足あとの履歴は\nありません。";

    // One footprint kind of the kinds file.
    struct Kind {
        int key;
        std::string value;
    };
    // The kinds file's entries in order; empty when it is missing or malformed.
    static std::vector<Kind> loadKinds();

    static eng::Ptr<FootLayer> create(MainScene* hub);

    // The text of `kind`: the value of the first entry with that key; "" when none.
    std::string getFootType(int kind) const;
    // Rows and table from a "fot" array; a missing or empty one shows the fixed text.
    void setFoot(const eng::JsonValue& fot);
    const std::vector<eng::Ptr<QVFoot>>& rows() const { return rows_; }

    void onClose() override;
    void onFirstEnter() override;
    const char* kindName() const override { return "FootLayer"; }

  private:
    explicit FootLayer(MainScene* hub);
    bool compRequest(QVReply& reply);
    void buildRow(eng::TableViewCell* cell, const QVFoot& row) const;
    void openRow(const QVFoot& row);

    eng::WeakPtr<MainScene> hub_;
    std::shared_ptr<QVRequestClaim> claim_;
    std::vector<Kind> kinds_;
    std::vector<eng::Ptr<QVFoot>> rows_;
};
