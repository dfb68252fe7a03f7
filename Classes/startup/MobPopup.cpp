#include "startup/MobPopup.h"

#include "startup/RegistScene.h"

namespace {

const NameEntryPopup::Texts kTexts{
    "幻獣のなまえ",
    400,
    "幻獣のなまえを入力してください。\n2文字 以上 10文字 以内で\n入力してください。",
    100,
    -20,
    -90,
    MobPopup::kMsgTooShort,
    MobPopup::kMsgConfirm,
};

} // namespace

MobPopup::MobPopup() : NameEntryPopup(kTexts) {}

eng::Ptr<MobPopup> MobPopup::create(RegistScene* owner) {
    eng::Ptr<MobPopup> p(new MobPopup());
    if (!p->init())
        return nullptr;
    p->setOwner(owner);
    return p;
}

void MobPopup::goMake() {
    eng::Ptr<MobPopup> keep(this);
    if (RegistScene* scene = owner())
        scene->goMakeMob(confirmedName());
    finish();
}
