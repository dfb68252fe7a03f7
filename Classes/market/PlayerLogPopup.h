// A pop-up listing players of a listing or a lot (its buyers, its bidders): a row per player with
// a text and how long ago; a row opens that player's profile. Subclasses give the rows.
#pragma once
#include <string>

#include "core/PopupView.h"
#include "eng/TableView.h"

class PlayerLogPopup : public PopupView {
  public:
    // The pop-up lies at the hub's detail depth; a profile it opens lies just above.
    static constexpr int kProfileDepth = 121;

    void goLog();
    void onClose() override;

    void onFirstEnter() override;

  protected:
    PlayerLogPopup() = default;
    bool initWith(std::string popupTitle);
    virtual bool hasList() const = 0;
    virtual int rows() const = 0;
    virtual std::string rowText(int idx) const = 0;
    virtual int rowAgo(int idx) const = 0;
    virtual int rowPlayer(int idx) const = 0;
    virtual const char* emptyText() const = 0;

  private:
    void buildRow(eng::TableViewCell* cell, int idx);
    void tapRow(int idx);
};
