/*
 * Implements a text field with an optional background, a label and a length limit counted in
 * characters. One box at most holds the keyboard focus, kept in a pointer shared by the whole
 * file, and the keyboard methods do nothing on a box without it. Typed text is filtered, appended,
 * shown in the label and then reported to the delegate, while text set by code is shown without a
 * report. A touch that ends inside takes the focus, and one that begins elsewhere and reaches the
 * box drops it.
 */
#include "eng/EditBox.h"

#include <cstdint>

#include "eng/LabelTTF.h"
#include "eng/Scale9Sprite.h"
#include "eng/Touch.h"
#include "eng/Utf8.h"

namespace eng {

namespace {
// Left inset of the text inside the box (points).
constexpr float kTextPadding = 10;

// Does not own the box, so the destructor and onExit must clear it or it would dangle.
EditBox* gFocused = nullptr;

// Byte length of the first `characters` characters of the text.
size_t prefixBytes(std::string_view text, size_t characters) {
    size_t pos = 0;
    for (size_t n = 0; n < characters && pos < text.size(); ++n) {
        size_t len;
        utf8::decode(text, pos, len);
        pos += len;
    }
    return pos;
}
} // namespace

Ptr<EditBox> EditBox::create(Size size, Scale9Sprite* background) {
    Ptr<EditBox> b = makeRef<EditBox>();
    return b->initWithSize(size, background) ? b : nullptr;
}

Ptr<EditBox> EditBox::create(Size size, std::string_view backgroundPicture) {
    Ptr<Scale9Sprite> bg = Scale9Sprite::create(backgroundPicture);
    return create(size, bg.get());
}

bool EditBox::initWithSize(Size size, Node* background) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    // The default font is half the box height: a height of 40 gives size 20, with the label's left
    // edge centred at (10, 20).
    fontSize_ = size.height / 2;
    if (background) {
        background_ = background;
        // The picture may already hang in another tree, and it must leave that parent before it is
        // added here.
        background->removeFromParent(false);
        background->setContentSize(size);
        background->setAnchorPoint({0.5f, 0.5f});
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, -1);
    }
    label_ = LabelTTF::create("", fontName_, fontSize_);
    label_->setAnchorPoint({0, 0.5f});
    label_->setPosition(kTextPadding, size.height / 2);
    addChild(label_.get(), 1);
    refreshLabel();
    return true;
}

EditBox::~EditBox() {
    if (gFocused == this) gFocused = nullptr;
}

EditBox* EditBox::focused() {
    return gFocused;
}

// Counts decoded characters rather than bytes: "aé" takes three bytes but counts as two. The loop
// ends only because decode moves forward by at least one byte each time.
size_t EditBox::characterCount(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) {
        size_t len;
        utf8::decode(text, pos, len);
        pos += len;
    }
    return n;
}

// --- text and looks ---

void EditBox::setText(std::string_view utf8) {
    // Cuts on a character boundary, so a multibyte character is never split. The inputMode_ filter
    // is not applied here, only in insertText.
    if (maxLength_ > 0) utf8 = utf8.substr(0, prefixBytes(utf8, static_cast<size_t>(maxLength_)));
    text_ = utf8;
    refreshLabel();
}

void EditBox::setPlaceHolder(std::string_view utf8) {
    placeholder_ = utf8;
    refreshLabel();
}

void EditBox::setFont(std::string_view fontName, float fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}

void EditBox::setFontName(std::string_view fontName) {
    fontName_ = fontName;
    label_->setFontName(fontName);
}

void EditBox::setFontSize(float fontSize) {
    fontSize_ = fontSize;
    label_->setFontSize(fontSize);
}

void EditBox::setFontColor(Color3B c) {
    fontColor_ = c;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(Color3B c) {
    placeholderColor_ = c;
    refreshLabel();
}

void EditBox::setMaxLength(int characters) {
    // Zero or a negative value means no limit.
    maxLength_ = characters;
    // Applies a lower limit to the present text at once. The copy keeps setText from assigning
    // text_ from a view of its own buffer.
    setText(std::string(text_));
}

void EditBox::refreshLabel() {
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setColor(empty ? placeholderColor_ : fontColor_);
}

// --- keyboard ---

bool EditBox::allows(char32_t c) const {
    switch (inputMode_) {
    case InputMode::Numeric:
        return c >= '0' && c <= '9';
    case InputMode::PhoneNumber:
        return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+';
    case InputMode::Any:
        // Any differs from SingleLine only in taking a newline; both refuse the other control
        // characters, such as tab (0x09).
        if (c == '\n') return true;
        [[fallthrough]];
    case InputMode::SingleLine:
        return c >= 0x20 && c != 0x7F;
    }
    return false;
}

void EditBox::insertText(std::string_view utf8) {
    if (gFocused != this) return;
    size_t room = SIZE_MAX;
    if (maxLength_ > 0) {
        size_t have = characterCount(text_);
        // The comparison keeps the unsigned subtraction from wrapping when the text is already
        // full.
        room = have < static_cast<size_t>(maxLength_) ? static_cast<size_t>(maxLength_) - have : 0;
    }
    bool changed = false;
    for (size_t pos = 0; pos < utf8.size() && room > 0;) {
        size_t len;
        char32_t c = utf8::decode(utf8, pos, len);
        // A replacement from the decoder stands for malformed bytes; a real U+FFFD is 3 bytes.
        bool malformed = c == utf8::kReplacement && len == 1;
        // Refused characters use up no room. In SingleLine mode with room for two, "a\nbc" adds
        // "a" and "b": the newline is skipped and "c" no longer fits.
        if (!malformed && allows(c)) {
            text_.append(utf8.substr(pos, len));
            --room;
            changed = true;
        }
        pos += len;
    }
    if (changed) notifyChanged();
}

void EditBox::deleteBackward() {
    if (gFocused != this || text_.empty()) return;
    // UTF-8 characters vary in length, so the walk from the front finds where the last one starts.
    // For "aé" the starts are 0 and 1, and erasing from 1 leaves "a".
    size_t last = 0;
    for (size_t pos = 0; pos < text_.size();) {
        size_t len;
        utf8::decode(text_, pos, len);
        last = pos;
        pos += len;
    }
    text_.erase(last);
    notifyChanged();
}

void EditBox::pressReturn() {
    if (gFocused != this) return;
    // The delegate may release the last reference to the box during either callback, so this one
    // holds it until the method returns.
    Ptr<EditBox> keep(this);
    dropFocus();
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::notifyChanged() {
    // The label is updated before the delegate runs. A setText from that callback does not come
    // back here, so it starts no loop.
    refreshLabel();
    if (!delegate_) return;
    Ptr<EditBox> keep(this);
    const std::string text = text_; // the delegate may set the text while it reads this
    delegate_->editBoxTextChanged(this, text);
}

void EditBox::takeFocus() {
    if (gFocused == this) return;
    Ptr<EditBox> keep(this);
    // The old box reports its end before this one reports its beginning.
    if (gFocused) gFocused->dropFocus();
    gFocused = this;
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::dropFocus() {
    if (gFocused != this) return;
    // Cleared before the callback, so focused() returns null while the delegate handles the end of
    // editing.
    gFocused = nullptr;
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

// --- touches ---

void EditBox::setTouchPriority(int priority) {
    priority_ = priority;
    // While the box is not registered the priority is only stored, and onEnter uses it.
    if (isTouchRegistered()) Node::setTouchPriority(priority);
}

void EditBox::onEnter() {
    Node::onEnter();
    registerTouch(priority_, true);
}

void EditBox::onExit() {
    unregisterTouch();
    if (gFocused == this) gFocused = nullptr; // the delegate may be leaving too: no events
    Node::onExit();
}

bool EditBox::isInside(const Touch& touch) const {
    Size s = Node::getContentSize();
    return Rect(0, 0, s.width, s.height).contains(convertToNodeSpace(touch.location));
}

bool EditBox::onTouchBegan(Touch& touch) {
    if (!isRunning()) return false;
    for (const Node* n = this; n; n = n->realParent())
        if (!n->isVisible()) return false;
    if (isInside(touch)) return true;
    // A touch elsewhere that reaches the box ends its editing; it stays free for other handlers.
    Ptr<EditBox> keep(this);
    dropFocus();
    return false;
}

void EditBox::onTouchEnded(Touch& touch) {
    // Focus waits for the release, so a finger that slides off the box before lifting does not
    // start editing.
    if (isInside(touch)) takeFocus();
}

} // namespace eng
