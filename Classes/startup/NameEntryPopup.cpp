#include "startup/NameEntryPopup.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "eng/LabelTTF.h"
#include "startup/RegistScene.h"
#include "eng/Weak.h"

namespace {

constexpr eng::Color3B kTextColour{80, 80, 80};
constexpr eng::Color3B kNoteColour{155, 61, 77};
constexpr eng::Size kBoxSize{450, 80};
constexpr const char* kBoxPicture = "gld/002.png";
constexpr const char* kNote = "※ 絵文字は表示されません ※";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

bool NameEntryPopup::init() {
    if (!PopupView::init())
        return false;
    title = texts_.title;
    buttonType = 0;
    popupHeight = texts_.height;
    touchPriority = -131;
    return true;
}

void NameEntryPopup::setOwner(RegistScene* owner) {
    owner_ = eng::WeakPtr<RegistScene>(owner);
}

RegistScene* NameEntryPopup::owner() const {
    return owner_.get();
}

size_t NameEntryPopup::nameLength(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    return eng::EditBox::characterCount(text);
}

void NameEntryPopup::onEnter() {
    const bool first = !box_;
    PopupView::onEnter();
    if (first)
        scheduleOnce(
            "content", [this](float) { buildContent(); }, kOpenSeconds);
}

void NameEntryPopup::buildContent() {
    if (getChildByTag(kContentTag))
        return;
    eng::Ptr<eng::Layer> content = eng::Layer::create();
    if (eng::Ptr<eng::LabelTTF> hint =
            QV::MakeLabel(texts_.hint, 30, QV::cp(0, texts_.hintY), kTextColour, 1))
        content->addChild(hint.get());
    box_ = eng::EditBox::create(kBoxSize, kBoxPicture);
    box_->setPosition(QV::cp(0, texts_.boxY));
    box_->setFontColor(kTextColour);
    box_->setMaxLength(kMaxLength);
    box_->setTouchPriority(kBoxPriority);
    box_->setInputMode(eng::EditBox::InputMode::SingleLine);
    box_->setReturnType(eng::EditBox::ReturnType::Done);
    content->addChild(box_.get());
    if (eng::Ptr<eng::LabelTTF> note = QV::MakeLabel(kNote, 26, QV::cp(0, texts_.noteY), kNoteColour, 1))
        content->addChild(note.get());
    addChild(content.get(), kContentDepth, kContentTag);
}

void NameEntryPopup::onClose() {
    if (!box_)
        return; // the content is not built yet
    const std::string text = box_->getText();
    box_->setText(text);
    if (nameLength(text) < static_cast<size_t>(kMinLength)) {
        AlertView::show(owner() ? static_cast<eng::Node*>(owner()) : this, texts_.tooShort);
        return;
    }
    name_ = text;
    AlertView::ask(this, QV::formatCs(texts_.confirm, name_), eng::weakCall(this, &NameEntryPopup::goMake));
}

void NameEntryPopup::finish() {
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
