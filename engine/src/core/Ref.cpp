/*
 * Marks the shared Life record dead on destruction; whoever drops its count to zero deletes it.
 */
#include "eng/Ref.h"

namespace eng {

Ref::~Ref() {
    if (life_) {
        life_->alive = false;
        dropLife(life_);
    }
}

void Ref::dropLife(Life* life) {
    if (--life->weakRefs == 0) delete life;
}

Ref::Life* Ref::life() {
    if (!life_) life_ = new Life();
    return life_;
}

} // namespace eng
