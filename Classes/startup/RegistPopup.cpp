/*
 * Gives NameEntryPopup its nickname texts and sends the confirmed name to goMake.
 */
#include "startup/RegistPopup.h"

#include "startup/RegistScene.h"

namespace {

// Held by reference in the base, so it must not be a temporary.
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
    return made(new RegistPopup(), owner);
}

void RegistPopup::sendName(RegistScene& scene, const std::string& name) {
    scene.goMake(name, "");
}
