/*
 * Gives NameEntryPopup its beast-name texts and sends the confirmed name to goMakeMob.
 */
#include "startup/MobPopup.h"

#include "startup/RegistScene.h"

namespace {

// The base keeps a reference to this, so it must outlive the popup.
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
    return made(new MobPopup(), owner);
}

void MobPopup::sendName(RegistScene& scene, const std::string& name) {
    scene.goMakeMob(name);
}
