// The receiver of the friend picker's choice: the present dialog picks a present's receiver with it.
// The picker (community) is opened through the navigator with its receiver as the argument.
#pragma once

class FriendView;
class QVOther;

class FriendViewDelegate {
  public:
    virtual ~FriendViewDelegate() = default;
    // A friend was tapped; the picker stays open until the receiver removes it.
    virtual void friendSelected(FriendView* /*picker*/, QVOther* /*chosen*/) {}
};
