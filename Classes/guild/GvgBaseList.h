// What the two guild-war base lists (an area's bases, the guild's own) share: hub layer 80 with
// the war music and a back button, the bases of a reply's "base" in a table of 640 x 140 rows (or
// a text when there are none), and the row press and tap.
#pragma once
#include <vector>

#include "eng/Json.h"
#include "eng/TableView.h"
#include "guild/QVGvgData.h"
#include "hub/QVMainLayers.h"

class GvgBaseList : public QVMainLayers {
  public:
    virtual void goBack() = 0;
    const std::vector<eng::Ptr<QVGvgData>>& bases() const { return bases_; }

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "GvgBaseList"; }

  protected:
    GvgBaseList();
    // The bases of `array` in the table, or `emptyText` sliding in when there is none.
    void showBases(const eng::JsonValue& array, const char* emptyText);
    // The base of a row tapped while the hub is free.
    virtual void openBase(const QVGvgData& base) = 0;
    // The row's background picture (its frame) and what the list draws on it.
    virtual const char* backgroundOf(const QVGvgData& base) const = 0;
    virtual void buildRow(eng::TableViewCell* cell, const QVGvgData& base) = 0;
    // The base of row `idx`, or null.
    QVGvgData* baseAt(int idx) const;

  private:
    // "SE008.caf" also while the hub is busy; the base opens only when it is not.
    void tapRow(int idx);
    std::vector<eng::Ptr<QVGvgData>> bases_;
};
