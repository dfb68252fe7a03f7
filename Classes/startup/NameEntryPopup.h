// The base of the sign-up's name popups: one text box for a name of 2 to 10 characters, a hint
// above and a note below it, and a single button that asks for confirmation. The popup cannot be
// closed without a confirmed name; the subclass says what a confirmed name does.
#pragma once
#include <string>

#include "core/PopupView.h"
#include "eng/EditBox.h"

class RegistScene;

class NameEntryPopup : public PopupView {
  public:
    static constexpr int kMinLength = 2;  // characters
    static constexpr int kMaxLength = 10; // characters
    static constexpr int kBoxPriority = -131;

    // What differs between the popups; positions through QV::cp.
    struct Texts {
        const char* title;
        float height;
        const char* hint;
        float hintY;
        float boxY;
        float noteY;
        const char* tooShort; // OK dialog on the owner
        const char* confirm;  // Yes/No dialog on the popup, with one "%s" for the name
    };

    // The scene that opened the popup; it gets the confirmed name. Not owned.
    void setOwner(RegistScene* owner);
    // The box once the content is built (0.2 s after entry); null before.
    eng::EditBox* nameBox() const { return box_.get(); }
    // Characters of a typed name, a leading byte-order mark not counted.
    static size_t nameLength(std::string_view text);

    // The single button: checks the name and asks for confirmation; never closes by itself.
    void onClose() override;
    // The Yes of the confirmation: the confirmed name to the owner, then the popup closes.
    void goMake();

  protected:
    explicit NameEntryPopup(const Texts& texts);
    // A subclass's create(): the popup once initialised, with its owner.
    template <class Popup> static eng::Ptr<Popup> made(Popup* fresh, RegistScene* owner) {
        eng::Ptr<Popup> popup = eng::initialized(fresh);
        if (popup) popup->setOwner(owner);
        return popup;
    }
    // What a confirmed name does on the owner.
    virtual void sendName(RegistScene& owner, const std::string& name) = 0;
    void onOpened() override { buildContent(); }

  private:
    RegistScene* owner() const;
    // Removes the content and closes with the base popup's closing.
    void finish();
    void buildContent();

    const Texts& texts_;
    eng::WeakPtr<RegistScene> owner_;
    eng::Ptr<eng::EditBox> box_;
    std::string name_;
};
