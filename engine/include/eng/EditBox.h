// A one-box text field. A tap on it takes the keyboard focus; the host sends the keyboard's
// input to the focused box (focused(), insertText, deleteBackward, pressReturn). A tap elsewhere
// that reaches the box, or the return key, drops the focus. The text, or the placeholder while
// it is empty, shows in a label child.
#pragma once
#include <string>
#include <string_view>

#include "eng/Node.h"

namespace eng {

class EditBox;
class LabelTTF;
class Scale9Sprite;

// Not owned by the box. Programmatic setText tells nothing.
class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    // After each typed change, with the whole new text.
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    // After the return key, once editing has ended.
    virtual void editBoxReturn(EditBox* box) = 0;
};

class EditBox : public Node {
  public:
    // What the keyboard may type. Any allows line breaks; SingleLine none; Numeric the digits
    // 0-9; PhoneNumber the keys of a phone pad (0-9, *, #, +). Control characters never enter.
    enum class InputMode { Any, SingleLine, Numeric, PhoneNumber };
    // The label of the keyboard's return key; the host shows it, the box only keeps it.
    enum class ReturnType { Default, Done, Send, Search, Go };

    // `size` in design points; the background is stretched to it. A null background or a missing
    // picture leaves the box without one. Anchored at its centre.
    static Ptr<EditBox> create(Size size, Scale9Sprite* background);
    static Ptr<EditBox> create(Size size, std::string_view backgroundPicture);

    // Cut to the maximum length; tells the delegate nothing.
    void setText(std::string_view utf8);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(std::string_view utf8);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // Font file ("" for the backend's default) and size in points (default half the box height).
    void setFont(std::string_view fontName, float fontSize);
    void setFontName(std::string_view fontName);
    void setFontSize(float fontSize);
    void setFontColor(Color3B c);
    Color3B getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(Color3B c);
    Color3B getPlaceholderFontColor() const { return placeholderColor_; }
    // In characters (UTF-8 code points, not bytes); 0 or less: no limit. A longer text is cut.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode m) { inputMode_ = m; }
    InputMode getInputMode() const { return inputMode_; }
    void setReturnType(ReturnType t) { returnType_ = t; }
    ReturnType getReturnType() const { return returnType_; }
    void setDelegate(EditBoxDelegate* d) { delegate_ = d; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // The box registers while on stage, swallowing. Hides Node::setTouchPriority so that the
    // value set before the box enters is the one it registers with. Default 0.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }

    // --- keyboard input; each is ignored unless this box has the focus ---
    // The box with the keyboard focus, or null. A box leaving the stage gives it up silently.
    static EditBox* focused();
    // Keeps the characters the input mode allows, up to the maximum length; malformed bytes are
    // dropped. Tells the delegate when the text changed.
    void insertText(std::string_view utf8);
    // Removes the last character.
    void deleteBackward();
    // Ends editing (editBoxEditingDidEnd), then editBoxReturn.
    void pressReturn();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    const char* kindName() const override { return "EditBox"; }
    ~EditBox() override;

    // Characters (code points) in a UTF-8 text; each malformed byte counts as one.
    static size_t characterCount(std::string_view utf8);

  private:
    bool initWithSize(Size size, Node* background);
    bool allows(char32_t c) const;
    bool isInside(const Touch& touch) const;
    void takeFocus();
    void dropFocus();
    void refreshLabel();
    void notifyChanged();

    Ptr<Node> background_;
    Ptr<LabelTTF> label_;
    std::string text_, placeholder_, fontName_;
    float fontSize_ = 0;
    Color3B fontColor_ = colors::kWhite;
    Color3B placeholderColor_{166, 166, 166};
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::Any;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    int priority_ = 0;
};

} // namespace eng
