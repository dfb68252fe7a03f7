/*
 * Keeps the panels of one screen in a list and moves them down together. Callers add a row's
 * panels first and call allDown afterwards.
 */
#include "shared/ComicManager.h"

#include "core/QV.h"
#include "eng/LabelTTF.h"

eng::Ptr<ComicManager> ComicManager::create(eng::Node* layer) {
    return eng::Ptr<ComicManager>(new ComicManager(layer));
}

void ComicManager::addComa(const eng::Ptr<SpriteComa>& panel, int z) {
    if (!panel) return;
    panels_.push_back(panel);
    if (layer_) layer_->addChild(panel, z);
}

// Removing a panel from its parent leaves it in panels_, so the loop is not disturbed.
void ComicManager::allDown(float delay, float distance) {
    for (const eng::Ptr<SpriteComa>& panel : panels_) {
        if (panel->getPositionY() > kOffScreenY)
            panel->moveDown(delay, distance);
        else
            panel->removeFromParent();
    }
}

void ComicManager::addTerop(std::string_view text, float delay) {
    eng::Ptr<SpriteComa> panel = SpriteComa::create("bat/014.png");
    if (panel) {
        panel->setPosition(QV::cpTR(0, 700));
        eng::Ptr<eng::LabelTTF> label =
            QV::MakeLabel(text, 26, eng::Vec2(80, 120), eng::Color3B(255, 255, 255));
        label->setDimensions(eng::Size(500, 100));
        panel->addChild(label);
        addComa(panel, kCaptionDepth);
    }
    // Runs even when the caption picture is missing, so the strip still drops by one caption row.
    allDown(delay, kCaptionDrop);
}
