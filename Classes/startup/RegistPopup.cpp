#include "startup/RegistPopup.h"

#include "startup/RegistScene.h"

namespace {

const NameEntryPopup::Texts kTexts{
    "新規登録",
    550,
    "ニックネームを入力してください。\n2文字 以上 10文字 以内で\n入力してください。",
    190,
    70,
    0,
    RegistPopup::kMsgTooShort,
    RegistPopup::kMsgConfirm,
};

} // namespace

RegistPopup::RegistPopup() : NameEntryPopup(kTexts) {}

eng::Ptr<RegistPopup> RegistPopup::create(RegistScene* owner) {
    eng::Ptr<RegistPopup> p(new RegistPopup());
    if (!p->init())
        return nullptr;
    p->setOwner(owner);
    return p;
}

void RegistPopup::goMake() {
    eng::Ptr<RegistPopup> keep(this);
    if (RegistScene* scene = owner())
        scene->goMake(confirmedName(), "");
    finish();
}
