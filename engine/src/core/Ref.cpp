#include "eng/Ref.h"

namespace eng {

Ref::~Ref() {
    if (life_) {
        life_->alive = false;
        if (--life_->weakRefs == 0) delete life_;
    }
}

Ref::Life* Ref::life() {
    if (!life_) life_ = new Life();
    return life_;
}

} // namespace eng
