// The confirmation before an action that spends a raid coin: the action's own text and one coin
// picture per coin held. OK runs the action once; cancel only closes. It swallows every touch while
// shown and closes only through its buttons. The caller adds it at the dialog depth 290.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/ModalPanel.h"

class EcoinView : public ModalPanel {
  public:
    static constexpr float kCoinStep = 61;    // points between coin pictures
    static constexpr float kFirstCoinX = 146; // frame coordinates

    static eng::Ptr<EcoinView> create(std::string_view text, std::function<void()> onOk);
    template <class T>
    static eng::Ptr<EcoinView> create(std::string_view text, T* target, void (T::*method)()) {
        eng::WeakPtr<T> weak(target);
        return create(text, [weak, method] {
            if (T* t = weak.get()) (t->*method)();
        });
    }

    // The two buttons; only the first tap of either counts.
    void setOK(eng::Node* = nullptr);
    void setCancel(eng::Node* = nullptr);

    const std::string& text() const { return text_; }
    eng::Sprite* frame() const { return panel(); }

    const char* kindName() const override { return "EcoinView"; }

  private:
    EcoinView();
    void buildContent() override;

    std::function<void()> onOk_;
    std::string text_;
};
