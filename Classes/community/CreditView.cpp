/*
 * Draws the fixed credits from a table of lines once the popup has opened, and removes them before
 * the popup's own closing runs.
 */
#include "community/CreditView.h"

#include "core/QV.h"

namespace {

struct Line {
    const char* text;
    float y;
    bool header;
};
// Each y is an offset passed to QV::cp, so adding a line means choosing its height by hand.
constexpr Line kLines[] = {
    {"【グラフィック】", 200, true},       {"qv2 graphics team", 150, false},
    {"qv2 illustrators", 110, false},      {"【サウンド】", 30, true},
    {"qv2 sound team", -20, false},        {"【開発・運営】", -120, true},
    {"qv2 development team", -170, false},
};

} // namespace

eng::Ptr<CreditView> CreditView::create() {
    eng::Ptr<CreditView> view(new CreditView());
    return view->init() ? view : nullptr;
}

void CreditView::onOpened() {
    setView();
}

void CreditView::setView() {
    // A repeated call keeps the content already there instead of stacking a second copy; onClose
    // removes it, which allows a new build.
    if (getChildByTag(kContentTag)) return;
    eng::Ptr<eng::Layer> content = eng::Layer::create();
    for (const Line& line : kLines)
        if (auto label =
                QV::MakeLabel(line.text, line.header ? 32 : 30, QV::cp(0, line.y),
                              line.header ? eng::Color3B{42, 122, 151} : eng::Color3B{80, 80, 80}, 1))
            content->addChild(label.get());
    addChild(content.get(), kContentDepth, kContentTag);
}

void CreditView::onClose() {
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
