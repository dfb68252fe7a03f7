/*
 * Asks for a name, checks its length and has the player confirm it before the popup closes. The
 * button calls onClose, a Yes calls goMake, and that hands the name to the subclass's sendName and
 * then finishes.
 */
#include "startup/NameEntryPopup.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "eng/LabelTTF.h"
#include "eng/Weak.h"
#include "startup/RegistScene.h"
#include "widgets/TextEntryBody.h"

namespace {

constexpr eng::Color3B kTextColour{80, 80, 80};
constexpr eng::Color3B kNoteColour{155, 61, 77};
constexpr eng::Size kBoxSize{450, 80};
constexpr const char* kNote = "※ 絵文字は表示されません ※";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

NameEntryPopup::NameEntryPopup(const Texts& texts)
    : PopupView({.title = texts.title, .height = texts.height, .buttonType = 0, .touchPriority = -131}),
      texts_(texts) {}

void NameEntryPopup::setOwner(RegistScene* owner) {
    owner_ = eng::WeakPtr<RegistScene>(owner);
}

RegistScene* NameEntryPopup::owner() const {
    return owner_.get();
}

// The mark's three bytes would count as a character: mark plus "ab" must give 2, not 3.
size_t NameEntryPopup::nameLength(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    return eng::EditBox::characterCount(text);
}

void NameEntryPopup::buildContent() {
    // A second call must not stack another text box over the first.
    if (getChildByTag(kContentTag)) return;
    TextEntryBody::Built body = TextEntryBody::create({
        .hint = texts_.hint,
        .hintY = texts_.hintY,
        .box = {.size = kBoxSize, .colour = kTextColour, .maxLength = kMaxLength, .priority = kBoxPriority},
        .boxY = texts_.boxY,
    });
    eng::Ptr<eng::Layer> content = body.layer;
    box_ = body.box;
    if (eng::Ptr<eng::LabelTTF> note = QV::MakeLabel(kNote, 26, QV::cp(0, texts_.noteY), kNoteColour, 1))
        content->addChild(note.get());
    addChild(content.get(), kContentDepth, kContentTag);
}

void NameEntryPopup::onClose() {
    if (!box_) return; // the content is not built yet
    const std::string text = box_->getText();
    box_->setText(text);
    if (nameLength(text) < static_cast<size_t>(kMinLength)) {
        // Without a living owner the dialog falls back to the popup itself.
        AlertView::show(owner() ? static_cast<eng::Node*>(owner()) : this, texts_.tooShort);
        return;
    }
    // Kept for goMake, which takes no argument and runs only after the Yes.
    name_ = text;
    AlertView::ask(this, QV::formatCs(texts_.confirm, name_), eng::weakCall(this, &NameEntryPopup::goMake));
}

void NameEntryPopup::goMake() {
    // Holds the popup until finish has run, even if sendName drops the last other reference.
    eng::Ptr<NameEntryPopup> keep(this);
    if (RegistScene* scene = owner()) sendName(*scene, name_);
    finish();
}

void NameEntryPopup::finish() {
    removeChildByTag(kContentTag);
    // The base version by name: this class's own onClose would ask again.
    PopupView::onClose();
}
