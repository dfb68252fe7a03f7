/*
 * Shows the picture book in the hub: the first entry asks the server for the list, setBook turns
 * the reply's "lst" into books_, and an IconTable displays it. The table gets its count, icons and
 * taps from this class by index into books_, so that vector is filled before the table is created.
 * The sprite sheet is loaded in init and dropped in onExit.
 */
#include "community/BookLayer.h"

#include "community/BinfoLayer.h"
#include "community/UserOnReply.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "eng/IntervalActions.h"
#include "eng/SpriteFrameCache.h"
#include "hub/MainScene.h"

eng::Ptr<BookLayer> BookLayer::create() {
    eng::Ptr<BookLayer> layer(new BookLayer());
    return layer->init() ? layer : nullptr;
}

bool BookLayer::init() {
    if (!QVMainLayers::init()) return false;
    // tableIconAtIndex looks its frames up by name in this cache, so the sheet is loaded before a
    // grid can exist.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    return true;
}

void BookLayer::onFirstEnter() {
    if (auto background = eng::Sprite::create("bok/000.png")) {
        background->setPosition(QV::cp(0, 0));
        background->setOpacity(0);
        background->runAction(eng::FadeIn::create(0.7f));
        addChild(background.get(), 1);
    }
    MainScene* hub = getHub();
    // Without a hub there is nothing to lay the overlay on, so no request goes out and only the
    // background shows.
    if (!hub) return;
    QVHttp::request(this, QVRequest("%s/media/book").overlayOn(hub).applies(takeUserOn("BOOK_OK")),
                    [this](QVReply& r) { return compRequest(r); });
}

void BookLayer::onExit() {
    QVMainLayers::onExit();
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
}

bool BookLayer::compRequest(QVReply& reply) {
    if (!reply.is("BOOK_OK")) return false;
    setBook(reply["lst"]);
    return true;
}

std::string BookLayer::rateText(int found, int total) {
    // Also keeps the division below from running with a total of zero.
    if (total <= 0) return {};
    // Single precision, as the rate was always shown.
    const int percent = static_cast<int>(static_cast<float>(found) / static_cast<float>(total) * 100.0f);
    // The cast drops the fraction: 199 of 200 gives 99.5 and shows as 99%.
    return QV::formatCddd("図鑑達成度 %d/%d (%d%%)", found, total, percent);
}

void BookLayer::setBook(const eng::JsonValue& lst) {
    // A missing list leaves the earlier grid and rate standing, while a present but empty one
    // clears both and adds nothing.
    if (lst.isMissing()) return;
    removeChildByTag(kGridTag);
    removeChildByTag(kRateTag);
    grid_ = nullptr;
    books_.clear();
    int found = 0;
    for (size_t k = 0; k < lst.size(); ++k) {
        // An entry that make turns down is skipped and counts in neither figure of the rate, so an
        // index into books_ can differ from the entry's index in lst.
        if (eng::Ptr<QVBook> book = QVBook::make(lst[k])) {
            if (book->isFound()) ++found;
            books_.push_back(book);
        }
    }
    if (books_.empty()) return;
    const float height = QVDM::sharedDM()->isTall ? 934 : 758;
    grid_ = IconTable::create(this, {kGridWidth, height});
    grid_->columns = kColumns;
    grid_->backgroundFile = "bok/002.png";
    grid_->setPosition(30, 100);
    addChild(grid_.get(), 2, kGridTag);
    grid_->updateTableIcon(false);
    if (auto rate = QV::MakeLabel(rateText(found, static_cast<int>(books_.size())), 25, QV::cpT(300, 355),
                                  {80, 80, 80}, 2))
        addChild(rate.get(), 5, kRateTag);
}

eng::Ptr<eng::Sprite> BookLayer::tableIconAtIndex(IconTable*, int index) {
    if (index < 0 || static_cast<size_t>(index) >= books_.size()) return nullptr;
    const QVBook& book = *books_[static_cast<size_t>(index)];
    // An empty sprite serves as the holder: frame, picture and number are its children at depths
    // 0, 1 and 9, and each may be absent without losing the others.
    eng::Ptr<eng::Sprite> icon = eng::Sprite::create();
    if (auto frame = eng::Sprite::createWithSpriteFrameName(QV::formatCd("bok.02%d.png", book.c))) {
        frame->setPosition(2, 0);
        icon->addChild(frame.get(), 0);
    }
    eng::Ptr<eng::Sprite> picture =
        book.isFound() ? QV::spriteMobI(book.i) : eng::Sprite::createWithSpriteFrameName("bok.002.png");
    if (picture) {
        picture->setPosition(2, 0);
        icon->addChild(picture.get(), 1);
    }
    if (auto number = QV::MakeLabelBM(QV::formatCd("No.%d", book.n), "bok/003.fnt", {-58, 55}, 150, 0))
        icon->addChild(number.get(), 9);
    return icon;
}

void BookLayer::tableIconTouched(IconTable*, int index) {
    MainScene* hub = getHub();
    if (!hub || index < 0 || static_cast<size_t>(index) >= books_.size()) return;
    QVSM::playEffect("SE009.caf");
    // The detail receives the whole list with the tapped index, which fits because the grid and
    // books_ share one order.
    if (auto detail = BinfoLayer::create(hub, grid_.get(), books_, index))
        hub->addChild(detail.get(), MainScene::kDetailDepth);
}
