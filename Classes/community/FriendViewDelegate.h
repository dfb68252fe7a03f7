// The receiver of the friend picker's choice (the present dialog picks a present's receiver).
#pragma once

class FriendView;
class QVOther;

class FriendViewDelegate {
  public:
    virtual ~FriendViewDelegate() = default;
    // A friend was tapped; the picker stays open until the receiver removes it.
    virtual void friendSelected(FriendView* /*picker*/, QVOther* /*chosen*/) {}
};
