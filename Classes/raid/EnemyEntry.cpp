#include "raid/EnemyEntry.h"

#include "core/QV.h"

eng::Ptr<EnemyEntry> EnemyEntry::create(int roomId) {
    eng::Ptr<EnemyEntry> layer(new EnemyEntry());
    if (!layer->init())
        return nullptr;
    layer->roomId_ = roomId;
    return layer;
}

eng::Ptr<EnemyEntry> EnemyEntry::createGuildWarRoom() {
    eng::Ptr<EnemyEntry> layer = create();
    if (!layer)
        return nullptr;
    layer->setLayerID(kGvgDefenseId);
    layer->setTitle("ギルド対抗戦");
    return layer;
}

bool EnemyEntry::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kEnemyId);
    setTitle(kTitle);
    return true;
}

void EnemyEntry::setRoom(const eng::JsonValue& room) {
    room_ = QVRoom::make(room);
    if (room_)
        roomId_ = room_->x;
}

void EnemyEntry::setActs(const eng::JsonValue& acts) {
    if (acts.isArray() && acts.size() > 0)
        actCount_ = static_cast<int>(acts.size());
}

void EnemyEntry::onEnter() {
    QVMainLayers::onEnter();
    if (built_ || !room_)
        return;
    built_ = true;
    if (eng::Ptr<eng::Sprite> enemy = QV::spriteEnemy(room_->ex)) {
        enemy->setPosition(QV::cp(0, 150));
        addChild(enemy.get(), 30);
    }
    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(room_->en, 32, QV::cp(0, -150), {80, 80, 80}, 1))
        addChild(name.get(), 40);
}
