/*
 * Loads the guild's dungeons on first entry, draws one row for each, and sends the beast off once
 * a tap has been confirmed. Both requests come back to compRequest, which tells them apart by the
 * reply's code: a list goes on to setDung, a departure to the wait screen. tapRow leaves its
 * choice in chosenDungeon and setGo reads it after the question, so the two only work in that
 * order.
 */
#include "guild/GuildDung.h"

#include "core/AlertView.h"
#include "core/DungWaitArgs.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "guild/QVGuild.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

eng::Ptr<GuildDung> GuildDung::create() {
    eng::Ptr<GuildDung> layer(new GuildDung());
    return layer->init() ? layer : nullptr;
}

// A beast whose s is not 0 goes straight to the hub's dungeon view, and no list is requested.
void GuildDung::onFirstEnter() {
    if (!guildLayer.get() || !getGuild() || !hub()) return;
    const eng::Ptr<QVMob>& beast = QVDM::sharedDM()->mob;
    if (beast && beast->s != 0) {
        hub()->goDung();
        return;
    }
    QVGuildLayers::post(this, hub(), QVRequest("%s/guildex/dung"), &GuildDung::compRequest);
}

// Dropping the choice here means that a question still open on the hub finds nothing to send:
// setGo stops on a null chosenDungeon.
void GuildDung::onExit() {
    dungeonList.clear();
    chosenDungeon = nullptr;
    QVGuildLayers::onExit();
}

void GuildDung::setDung(const eng::JsonValue& lst) {
    dungeonList.clear();
    // Entries that cannot be built are skipped, so a list made up of such entries also ends in the
    // empty message.
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVGdung> row = QVGdung::create(lst[k])) dungeonList.push_back(row);
    if (dungeonList.empty()) {
        if (auto line = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), kGrey, 1)) addChild(line.get(), 3);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 774 : 598;
    ListTable::Rows rows = ListTable::over(
        dungeonList, {640, 140},
        [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
        [this](const auto& entry, int) { tapRow(entry); });
    rows.pressedFrame = "dun.002.png";
    ListTable::show(this, std::move(rows), {.viewSize = {640, height}, .position = {0, 260}, .depth = 3});
}

void GuildDung::buildRow(eng::TableViewCell* cell, const QVGdung& row) {
    ListCell::addFrame(cell, "dun.002.png", {320, 70});
    eng::Ptr<eng::Sprite> picture = eng::Sprite::create(QV::formatCd("dun/%d.png", row.x));
    if (!picture) picture = eng::Sprite::create("dun/0.png");
    if (picture) {
        // The picture starts transparent at y 108, waits 0.05 s, drops 50 to y 58 while it fades
        // in, then hops 10 high in place.
        picture->setPosition({89, 108});
        picture->setOpacity(0);
        picture->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.05f),
             eng::Spawn::create({eng::FadeIn::create(0.1f), eng::MoveBy::create(0.1f, {0, -50})}),
             eng::JumpBy::create(0.2f, {0, 0}, 10, 1)}));
        cell->addChild(picture.get(), 5);
    }
    if (auto l = QV::MakeLabel(row.n, 38, {135, 80}, {42, 122, 151}, 0)) cell->addChild(l.get(), 6);
    if (auto l = QV::MakeLabel(QV::formatCd("%d分", row.m), 26, {572, 45}, kGrey, 1))
        cell->addChild(l.get(), 6);
    if (auto l = QV::MakeLabel(QV::formatCs("開放残り %s", QV::toTimeString(row.t)), 25, {615, 115},
                               {155, 61, 77}, 2))
        cell->addChild(l.get(), 6);
    // One round takes 0.9 + 0.5 + 2.5 = 3.9 s: the gleam slides from x -100 to 500 while fading
    // out, jumps back unseen, and fades in again at its start.
    if (auto gleam = QVGuildLayers::picture("dun.003.png")) {
        gleam->setPosition({-100, 70});
        gleam->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(0.9f),
             eng::Spawn::create(
                 {eng::FadeOut::create(0.5f),
                  eng::EaseAction::create(eng::EaseKind::Out, eng::MoveBy::create(0.5f, {600, 0}), 2)}),
             eng::Place::create({-100, 70}), eng::FadeIn::create(2.5f)})));
        cell->addChild(gleam.get(), 10);
    }
}

void GuildDung::tapRow(const eng::Ptr<QVGdung>& entry) {
    QVSM::playEffect("SE008.caf");
    chosenDungeon = entry;
    AlertView::ask(hub(), QV::formatCs(kMsgAsk, chosenDungeon->n) + chosenDungeon->un,
                   [self = eng::WeakPtr<GuildDung>(this)] {
                       if (GuildDung* me = self.get()) me->setGo();
                   });
}

void GuildDung::setGo() {
    QVGuild* guild = getGuild();
    // Tested again because the hub may have become busy, or the choice been dropped, while the
    // question was open.
    if (!chosenDungeon || !guild || isBusy(hub())) return;
    QVGuildLayers::post(this, hub(),
                        QVRequest("%s/dung/go", "i=" + QV::toS(chosenDungeon->x) + "&g=" + QV::toS(guild->x)),
                        &GuildDung::compRequest);
}

bool GuildDung::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("DUNG_OK")) {
        dm->setUser(reply["usr"]);
        setDung(reply["lst"]);
    } else if (reply.is("GO_OK")) {
        dm->setMob(reply["mob"]);
        Navigator::open(ScreenId::DungWait, DungWaitArgs{reply["dun"], reply["dog"]}, {.sound = nullptr});
    } else if (reply.is("GO_NG")) {
        AlertView::show(hub(), kMsgClosed);
    } else {
        // False reports a reply that none of these branches handles.
        return false;
    }
    return true;
}
