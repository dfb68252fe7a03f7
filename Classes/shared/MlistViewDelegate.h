// The receiver of a beast picker's choice.
#pragma once

class MlistViewDelegate {
  public:
    virtual ~MlistViewDelegate() = default;
    // OK was pressed with a row selected; the picker closes right after. The receiver reads the
    // chosen beast from the picker it opened (MlistView::selectedMob) and checks it again.
    virtual void onViewAction() = 0;
};
