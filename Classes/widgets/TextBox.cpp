/*
 * Makes an edit box from a Spec, leaving the box's own defaults wherever the Spec sets no limit,
 * priority or text.
 */
#include "widgets/TextBox.h"

eng::Ptr<eng::EditBox> TextBox::create(const Spec& spec) {
    eng::Ptr<eng::EditBox> box = eng::EditBox::create(spec.size, "gld/002.png");
    if (!box) return nullptr;
    box->setPosition(spec.at);
    box->setFontColor(spec.colour);
    if (spec.maxLength > 0) box->setMaxLength(spec.maxLength);
    // Tests whether a priority was given, not its value, so an explicit 0 is still applied.
    if (spec.priority) box->setTouchPriority(*spec.priority);
    box->setInputMode(spec.mode);
    box->setReturnType(eng::EditBox::ReturnType::Done);
    if (!spec.text.empty()) box->setText(spec.text);
    box->setDelegate(spec.delegate);
    return box;
}
