/*
 * Turns a stage file's text into a list of live objects plus one node that holds their pictures,
 * and undoes the links when the stage goes. Building runs from createFromText through Object::read
 * to addObject, which needs the container to exist before the first object arrives. The list holds
 * the objects, the container holds their sprites, and each object points back here without owning,
 * so detachAll clears those pointers before it drops the list.
 */
#include "minigames/AdventureGameObjectManager.h"

#include <algorithm>

#include "core/QV.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Json.h"
#include "minigames/AdventureGameObject.h"

namespace {

constexpr int kBlockPicture = 20;
constexpr int kDeadlyPicture = 21;
constexpr int kFallingPicture = 30;
constexpr int kLowDepth = 25; // traps sit under the blocks
constexpr int kDepth = 30;
constexpr float kPixelScale = 2;
constexpr float kBobHeight = -15;
constexpr float kBobSeconds = 4;

} // namespace

eng::Ptr<AdventureGame::ObjectManager> AdventureGame::ObjectManager::create() {
    return eng::Ptr<ObjectManager>(new ObjectManager());
}

AdventureGame::ObjectManager::~ObjectManager() {
    detachAll();
}

void AdventureGame::ObjectManager::detachAll() {
    // An object still referenced elsewhere outlives the list, so its back pointer and flag are
    // cleared first; otherwise it would keep the address of a manager that is gone.
    for (const eng::Ptr<Object>& o : objects_) {
        o->manager = nullptr;
        o->listed = false;
    }
    objects_.clear();
}

void AdventureGame::ObjectManager::reset() {
    startX = startY = 0;
    container_.reset();
    detachAll();
}

eng::Ptr<AdventureGame::ObjectManager> AdventureGame::ObjectManager::createFromText(std::string_view text) {
    if (text.empty()) return nullptr;
    eng::JsonDocument doc;
    if (!doc.parse(text)) return nullptr;
    const eng::JsonValue root = doc.root();
    eng::Ptr<ObjectManager> manager = create();
    manager->reset();
    const eng::JsonValue start = root.getObject("p");
    if (!start.isMissing()) {
        manager->startX = start.getInt("x", 0);
        manager->startY = start.getInt("y", 0);
    }
    // addObject ignores everything while there is no container, so the node has to exist before
    // the loop starts.
    manager->container_ = eng::Node::create();
    const eng::JsonValue list = root.getArray("m");
    for (size_t k = 0, n = list.size(); k < n; ++k) {
        eng::Ptr<Object> object = Object::create();
        if (object->read(list[k]) && object->type != Object::kInert) manager->addObject(object.get());
    }
    return manager;
}

void AdventureGame::ObjectManager::addObject(Object* object) {
    if (!object || !container_) return;
    object->manager = this;
    object->listed = true;
    objects_.emplace_back(object);

    int depth = kDepth;
    // Blocks and traps override a picture number read from the file. The other types keep theirs,
    // and a number of 0 or less leaves the object listed but without a sprite.
    switch (object->type) {
    case Object::kDecoy:
    case Object::kSolid:
    case Object::kFake:
        object->pictureNumber = kBlockPicture;
        break;
    case Object::kDeadly:
        object->pictureNumber = kDeadlyPicture;
        depth = kLowDepth;
        break;
    case Object::kFalling:
        object->pictureNumber = kFallingPicture;
        depth = kLowDepth;
        break;
    default:
        break;
    }
    if (object->pictureNumber <= 0) return;
    eng::Ptr<eng::Sprite> picture = eng::Sprite::create(QV::formatCd("adv/0%d.png", object->pictureNumber));
    if (!picture) return;
    // Pixel art drawn at twice its size keeps its hard pixels.
    if (eng::Texture* texture = picture->getTexture()) texture->setFilter(eng::TextureFilter::Nearest);
    picture->setScale(kPixelScale);
    picture->setPosition(object->position);
    // For scenery `next` picks a variant: 1 mirrors the picture, 2 makes it dip 15 points and come
    // back every 4 seconds without end.
    if (object->type == Object::kScenery && object->next == 1) picture->setFlipX(true);
    if (object->type == Object::kScenery && object->next == 2)
        picture->runAction(
            eng::RepeatForever::create(eng::JumpBy::create(kBobSeconds, eng::Vec2(0, 0), kBobHeight, 1)));
    container_->addChild(picture.get(), depth, object->id);
    object->picture = picture.get();
}

void AdventureGame::ObjectManager::removeObject(Object* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [object](const eng::Ptr<Object>& o) { return o.get() == object; });
    if (it == objects_.end()) return;
    // The list may hold the last reference; this one keeps the object alive until the erase is
    // over.
    eng::Ptr<Object> keep(object);
    object->listed = false;
    objects_.erase(it);
}

AdventureGame::Object* AdventureGame::ObjectManager::getObject(int id) const {
    if (id <= 0) return nullptr;
    for (const eng::Ptr<Object>& o : objects_)
        if (o->id == id) return o.get();
    return nullptr;
}

eng::Vec2 AdventureGame::ObjectManager::getStartPosition() const {
    // Start tile (2, 1) gives x = 2 * 32 + 16 = 80 and y = 1 * 32 + 16 + 120 = 168.
    return eng::Vec2(static_cast<float>(startX) * Object::kTile + Object::kTile / 2,
                     static_cast<float>(startY) * Object::kTile + Object::kTile / 2 + Object::kGridBottom);
}
