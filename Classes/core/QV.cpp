/*
 * Helpers shared by the screens: request texts and server status, positions relative to the screen
 * centre, number and text formatting, and ready-made labels, sprites and overlays. Little state is
 * kept here: the base URL sits in a function-local static, while status values, the last seen day
 * and the tall-screen flag live in the shared QVDM object. Positions are worked out from the
 * director's visible area at the moment of the call. The label and sprite makers can return null,
 * so callers check the result.
 */
#include "core/QV.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/BuildConfig.h"
#include "core/Md5.h"
#include "core/QVDM.h"
#include "core/QVItemNode.h"
#include "core/QVSM.h"
#include "core/ScreenRegistry.h"
#include "core/SmokeObject.h"
#include "eng/Animate.h"
#include "eng/Animation.h"
#include "eng/Clock.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Json.h"
#include "eng/LabelBMFont.h"
#include "eng/LabelTTF.h"
#include "eng/Sprite.h"
#include "eng/SpriteBatchNode.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"

namespace {

std::string& baseUrl() {
    // Created on the first call and handed out by reference, so setBaseURL() affects each later
    // getURL().
    static std::string url(BuildConfig::kBaseUrl);
    return url;
}

// Groups the digits of a decimal text in threes from the right; a leading sign stays in front.
std::string groupDigits(std::string_view text) {
    std::string_view sign;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        sign = text.substr(0, 1);
        text.remove_prefix(1);
    }
    std::string out(sign);
    out.reserve(sign.size() + text.size() + text.size() / 3);
    for (size_t i = 0; i < text.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three. For "-1234567" the
        // sign is set aside, then commas fall before indexes 1 and 4, giving "-1,234,567"; i > 0
        // prevents a leading comma in "123456".
        if (i > 0 && (text.size() - i) % 3 == 0) out += ',';
        out += text[i];
    }
    return out;
}

template <class... A> std::string format(const char* fmt, A... args) {
    char small[128];
    int n = std::snprintf(small, sizeof small, fmt, args...);
    if (n < 0) return {};
    // snprintf returns the full length without the terminator, so up to 127 characters fit in the
    // small buffer. From 128 on the text was cut short and is formatted again below.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // The extra byte holds the terminator that snprintf writes; the resize afterwards drops it.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt, args...);
    big.resize(static_cast<size_t>(n));
    return big;
}

constexpr const char* kFont = "font/C4_Tantalum_H_04.ttf";
constexpr const char* kLevelUpFont = "font/lvup.fnt";

// Alignment 0 makes the label's point its left edge, 2 its right edge, and any other value its
// centre. hAlignFor() must keep the same mapping, or the lines of a text would align to a
// different side than its anchor.
eng::Vec2 anchorFor(int alignment) {
    if (alignment == 0) return {0, 0.5f};
    if (alignment == 2) return {1, 0.5f};
    return {0.5f, 0.5f};
}

eng::TextHAlign hAlignFor(int alignment) {
    if (alignment == 0) return eng::TextHAlign::Left;
    if (alignment == 2) return eng::TextHAlign::Right;
    return eng::TextHAlign::Center;
}

// "folder/<id>.png", else the folder's picture 0, else null.
eng::Ptr<eng::Sprite> spriteOr0(const char* folder, int id) {
    std::string name = std::string(folder) + "/" + std::to_string(id) + ".png";
    if (eng::Ptr<eng::Sprite> s = eng::Sprite::create(name)) return s;
    return eng::Sprite::create(std::string(folder) + "/0.png");
}

// A spinner overlay: a batch of `sheet` holding one sprite that shows cell `firstX` first,
// fades to `opacity` over 0.1 s and then cycles through eight cells of `cell` points.
void addSpinner(eng::Node* layer, const char* sheet, float cell, float firstX, eng::Vec2 at,
                uint8_t opacity) {
    if (!layer) return;
    eng::Ptr<eng::SpriteBatchNode> batch = eng::SpriteBatchNode::create(sheet);
    if (!batch) return;
    eng::Ptr<eng::Sprite> spinner =
        eng::Sprite::createWithTexture(batch->getTexture(), eng::Rect(firstX, 0, cell, cell));
    eng::Ptr<eng::Animation> cells =
        eng::Animation::createWithCells(batch->getTexture(), {cell, cell}, 8, 0.05f);
    if (!spinner) return;
    spinner->setPosition(at);
    spinner->setOpacity(0);
    // finishLoading() looks the spinner up in its batch by this tag 1 to fade it out.
    batch->addChild(spinner.get(), 1, 1);
    spinner->runAction(eng::FadeTo::create(0.1f, opacity));
    // Eight cells of 0.05 s make one turn in 0.4 s. Without the animation the spinner still
    // appears, but stands still.
    if (cells) spinner->runAction(eng::RepeatForever::create(eng::Animate::create(cells.get())));
    layer->addChild(batch.get(), QV::kLoadingDepth, QV::kLoadingTag);
}

eng::Vec2 shifted(float x, float y, float dy, bool when) {
    return QV::cp(x, y + (when ? dy : 0));
}

} // namespace

// --- requests ---

std::string QV::getURL(std::string_view fmt) {
    std::string out(fmt);
    size_t at = out.find("%s");
    // This is a plain replacement of the first "%s", not printf formatting: percent escapes
    // elsewhere in the text stay intact, and a text without "%s" comes back unchanged.
    if (at != std::string::npos) out.replace(at, 2, baseUrl());
    return out;
}

const std::string& QV::getBaseURL() {
    return baseUrl();
}

void QV::setBaseURL(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    baseUrl() = std::move(url);
}

std::string QV::enURL(std::string_view text) {
    // The percent sign must be replaced first; otherwise the "%26" made from "&" would itself turn
    // into "%2526". "a&b%" becomes "a%26b%25".
    std::string out = Replace(text, "%", "%25");
    out = Replace(out, "&", "%26");
    return Replace(out, "+", "%2b");
}

std::string QV::MD5(std::string_view text) {
    return Md5::hex(text);
}

// The checks run in order and the first match decides. An early return leaves the QVDM fields
// further down at their old values: maintenance stores nothing, and a newer app build stores only
// sysVe.
int QV::checkSystem(const eng::JsonValue& sys) {
    if (!sys.isObject()) return kSysNone;
    QVDM* dm = QVDM::sharedDM();
    // A missing "m" counts as 1, so an incomplete status reads as maintenance.
    if (sys.getInt("m", 1) == 1) return kSysMaintenance;
    dm->sysVe = sys.getInt("ve", 0);
    if (sys.getInt("va", 0) > kAppBuild) return kSysNewApp;
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    if (sys.getInt("vr", 0) > settings.getIntegerForKey("current-version-code", 0)) return kSysNewPackage;
    dm->sysEm = sys.getInt("em", 0);
    dm->sysB = sys.getInt("b", 0);
    // Only ever raised from 0 to 1 here; a later status without the flag does not clear it.
    if (sys.getInt("ep", 0) == 1 && dm->sysEp == 0) dm->sysEp = 1;
    dm->sysEs = sys.getInt("es", 0);
    dm->sysEe = sys.getInt("ee", 0);
    dm->sysEn = sys.getInt("en", 0);
    // Tested last, after the fields are stored, so kSysNewPackage from here comes with fresh
    // values, unlike the same result from "vr" above.
    if (sys.getInt("vbp", 0) > settings.getIntegerForKey("current-version-code-bp", 0)) return kSysNewPackage;
    return kSysOk;
}

// --- screen positions ---

eng::Vec2 QV::cp(float x, float y) {
    eng::Director& d = eng::director();
    eng::Vec2 origin = d.getVisibleOrigin();
    eng::Size size = d.getVisibleSize();
    // With a visible area of 640 by 960 at origin (0, 0), cp(0, 45) is (320, 525).
    return {origin.x + size.width / 2 + x, origin.y + size.height / 2 + y};
}

// Takes coordinates laid out for the shorter screen and moves them 88 up on a tall one: cpT(0,
// 400) lies 488 above the centre there. cpTH() moves by half of that.
eng::Vec2 QV::cpT(float x, float y) {
    return shifted(x, y, 88, QVDM::sharedDM()->isTall);
}
eng::Vec2 QV::cpTH(float x, float y) {
    return shifted(x, y, 44, QVDM::sharedDM()->isTall);
}
// The reverse of cpT(): coordinates are given for the tall screen and move down on a shorter one,
// so cpTR(0, 488) lies 400 above the centre there.
eng::Vec2 QV::cpTR(float x, float y) {
    return shifted(x, y, -88, !QVDM::sharedDM()->isTall);
}
// The counterpart for the lower part, moving away from the centre on a tall screen: cpB(210, -430)
// becomes 518 below the centre. cpBH() moves by 44.
eng::Vec2 QV::cpB(float x, float y) {
    return shifted(x, y, -88, QVDM::sharedDM()->isTall);
}
eng::Vec2 QV::cpBH(float x, float y) {
    return shifted(x, y, -44, QVDM::sharedDM()->isTall);
}

eng::Vec2 QV::pFromTL(float x, float y) {
    eng::Director& d = eng::director();
    eng::Vec2 origin = d.getVisibleOrigin();
    // y counts downwards from the top edge: at height 960 and origin 0, y = 40 gives 920.
    return {origin.x + x, origin.y + d.getVisibleSize().height - y};
}

eng::Vec2 QV::convertCp(eng::Vec2 point) {
    eng::Size size = eng::director().getVisibleSize();
    return {point.x - size.width / 2, point.y - size.height / 2};
}

eng::Rect QV::MakeRect(eng::Vec2 corner, float width, float height) {
    return eng::Rect(corner.x, corner.y, width, height);
}

// --- colours ---

eng::Color3B QV::getRareColor(int rarity) {
    static constexpr eng::Color3B kColours[] = {{162, 178, 231}, {54, 182, 232}, {106, 217, 102},
                                                {247, 225, 49},  {236, 182, 40}, {224, 123, 44},
                                                {209, 63, 68},   {218, 61, 149}};
    if (rarity <= 0) return {200, 200, 200};
    if (rarity > 8) return {117, 3, 205};
    // The two checks above leave 1 to 8, which map to entries 0 to 7; a longer table needs the
    // upper check moved along with it.
    return kColours[rarity - 1];
}

eng::Color3B QV::getEquipLvColor(int level) {
    // The thresholds must be tested from the highest down: 17 fails the first test and stops at
    // 15.
    if (level >= 20) return {245, 45, 20};
    if (level >= 15) return {240, 100, 25};
    if (level >= 10) return {245, 150, 45};
    return {130, 195, 0};
}

eng::Color3B QV::getMobTypeColor(int type) {
    switch (type) {
    case 1:
        return {230, 134, 57};
    case 2:
        return {124, 93, 154};
    case 3:
        return {88, 128, 167};
    case 4:
        return {78, 141, 89};
    case 5:
        return {167, 55, 71};
    default:
        return {140, 140, 140};
    }
}

// --- numbers, money and time ---

std::string QV::toS(int n) {
    return std::to_string(n);
}
// There is an overload for each integer type in use because a call with a type that has none, such
// as long, would be ambiguous between the integer and double versions.
std::string QV::toMoney(int n) {
    return groupDigits(std::to_string(n));
}
std::string QV::toMoney(unsigned int n) {
    return groupDigits(std::to_string(n));
}
std::string QV::toMoney(unsigned long n) {
    return groupDigits(std::to_string(n));
}
std::string QV::toMoney(long n) {
    return groupDigits(std::to_string(n));
}
std::string QV::toMoney(long long n) {
    return groupDigits(std::to_string(n));
}

std::string QV::toMoney(double x) {
    // Infinity and NaN would otherwise print as words and get commas between their letters.
    if (!std::isfinite(x)) return "0";
    std::string text = format("%.0f", x);
    // Small negative values such as -0.4 round to "-0".
    if (text == "-0") text = "0";
    return groupDigits(text);
}

// `fmt` goes straight to snprintf, so it must hold exactly the conversions for the arguments
// passed, here one int; the other variants need two ints, three ints or one "%s".
std::string QV::formatCd(const char* fmt, int a) {
    return format(fmt, a);
}
std::string QV::formatCdd(const char* fmt, int a, int b) {
    return format(fmt, a, b);
}
std::string QV::formatCddd(const char* fmt, int a, int b, int c) {
    return format(fmt, a, b, c);
}
std::string QV::formatCs(const char* fmt, std::string_view text) {
    // A string_view need not end in a zero byte, which "%s" relies on.
    std::string copy(text);
    return format(fmt, copy.c_str());
}

std::string QV::toTimeString(int seconds, bool allowLong) {
    // Single precision on purpose: the server-side texts were made that way.
    auto units = [seconds](float unit) {
        // Adding 0.9 before the cut rounds up nearly always: 90 s is 1.5 + 0.9 = 2.4, so 2
        // minutes, but 61 s is about 1.92 and stays at 1.
        return static_cast<int>(static_cast<float>(seconds) / unit + 0.9f);
    };
    // The limits are exclusive: 3600 s still reads as 60 minutes and 60 s as 60 seconds. Without
    // allowLong, 7200 s reads as 120 minutes.
    if (allowLong && seconds > 86400) return std::to_string(units(86400.0f)) + "日";
    if (allowLong && seconds > 3600) return std::to_string(units(3600.0f)) + "時間";
    if (seconds > 60) return std::to_string(units(60.0f)) + "分";
    return std::to_string(seconds) + "秒";
}

int QV::getTime() {
    return static_cast<int>(eng::Clock::get().now());
}
int QV::getDay() {
    return eng::Clock::get().localDayOfMonth();
}

std::string QV::Replace(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search text matches everywhere without moving `from` on, so the loop below would
    // never end.
    if (search.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    // The search resumes behind the match in the source text, so replacements are never searched
    // again.
    for (size_t at; (at = text.find(search, from)) != std::string_view::npos; from = at + search.size()) {
        out.append(text, from, at - from);
        out.append(replacement);
    }
    out.append(text, from);
    return out;
}

size_t QV::countChars(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.size() >= kByteOrderMark.size() && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count) {
        unsigned lead = static_cast<unsigned char>(text[pos]);
        size_t length = 0;
        // In UTF-8 the leading one bits of the first byte give the length of the sequence: 0xE3 is
        // 11100011, so 3 bytes count as one character. The mask drops bits shifted past the byte,
        // which lets the loop end.
        while (lead & 0x80u) {
            ++length;
            lead = (lead << 1) & 0xFFu;
        }
        // ASCII and stray continuation bytes are one byte; a sequence never runs past the end.
        if (length < 2) length = 1;
        pos += std::min(length, text.size() - pos);
    }
    return count;
}

std::string QV::Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

// --- navigation ---

bool QV::checkDate() {
    QVDM* dm = QVDM::sharedDM();
    int today = getDay();
    if (dm->lastDay == today) return true;
    bool first = dm->lastDay == 0;
    dm->lastDay = today;
    return first;
}

void QV::goTitle() {
    QVSM::stopBackgroundMusic();
    eng::Ptr<eng::Node> node = ScreenRegistry::create(ScreenId::Title);
    // `node` keeps the screen alive while `title` is used. If no scene comes back, the current one
    // stays, though its music has already stopped.
    auto* title = dynamic_cast<eng::Scene*>(node.get());
    if (!title) return;
    eng::director().replaceScene(eng::TransitionCrossFade::create(0.3f, title));
}

std::string QV::getQVname(int n) {
    static constexpr const char* kNames[] = {"-=* Q::V *=-",     "創造神",     "運営チーム",
                                             "ログインボーナス", "闘技場",     "友達招待特典",
                                             "狐さま",           "狐の使い魔", "ミッション報酬"};
    // Names are numbered from 1; the 9 must follow the length of the table.
    if (n < 1 || n > 9) return {};
    return kNames[n - 1];
}

// --- nodes: labels, sprites, overlays, effects ---

eng::Ptr<eng::LabelTTF> QV::MakeLabel(std::string_view text, float size, eng::Vec2 point, eng::Color3B colour,
                                      int alignment) {
    eng::Ptr<eng::LabelTTF> label = eng::LabelTTF::create(text, kFont, size, {}, hAlignFor(alignment));
    if (!label) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(anchorFor(alignment));
    label->setPosition(point);
    return label;
}

eng::Ptr<eng::LabelTTF> QV::MakeLabelD(std::string_view text, float size, eng::Vec2 point,
                                       eng::Color3B colour, int alignment) {
    return MakeLabel(text, size, {point.x, point.y + 2}, colour, alignment);
}

eng::Ptr<eng::LabelBMFont> QV::MakeLabelBM(std::string_view text, std::string_view fontFile, eng::Vec2 point,
                                           float width, int alignment) {
    eng::Ptr<eng::LabelBMFont> label = eng::LabelBMFont::create(text, fontFile, width, hAlignFor(alignment));
    if (!label) return nullptr;
    label->setAnchorPoint(anchorFor(alignment));
    label->setPosition(point);
    return label;
}

eng::Ptr<eng::LabelTTF> QV::MakeLabelS(std::string_view text, eng::Vec2 point, float size,
                                       eng::Color3B colour, eng::Color3B strokeColour, float offset,
                                       int alignment) {
    eng::Ptr<eng::LabelTTF> stroked = MakeLabel(text, size, point, colour, alignment);
    eng::Ptr<eng::LabelTTF> plain = eng::LabelTTF::create(text, kFont, size, {}, hAlignFor(alignment));
    // If only the plain copy fails, the caller still gets the first label, without an outline; if
    // the first fails, the result is null.
    if (!stroked || !plain) return stroked;
    stroked->enableOutline(strokeColour, 6);
    plain->setColor(colour);
    plain->setAnchorPoint(anchorFor(alignment));
    // A child is placed from its parent's lower left corner, so the parent's anchor in points is
    // the spot where both texts coincide. The plain copy lies on top of the outlined one, shifted
    // vertically by offset + 5.
    eng::Vec2 own = stroked->getAnchorPointInPoints();
    plain->setPosition(own.x, own.y + offset + 5);
    stroked->addChild(plain.get(), 1);
    return stroked;
}

eng::Ptr<eng::Sprite> QV::spriteMob(int id) {
    return spriteOr0("mob", id);
}
eng::Ptr<eng::Sprite> QV::spriteMobI(int id) {
    return spriteOr0("mbi", id);
}
eng::Ptr<eng::Sprite> QV::spriteEnemy(int id) {
    return spriteOr0("emy", id);
}
eng::Ptr<eng::Sprite> QV::spriteEnemyI(int id) {
    return spriteOr0("emi", id);
}

eng::Ptr<eng::Sprite> QV::spriteItem(const QVItemNode* item) {
    return item ? spriteItem(item->t, item->i) : eng::Sprite::create("itm/0.png");
}

// Kind 3 with id 12 asks for "it3/12.png". The fallback comes from the common "itm" folder, not
// the kind's own, so spriteOr0() does not fit here.
eng::Ptr<eng::Sprite> QV::spriteItem(int kind, int id) {
    std::string name = "it" + std::to_string(kind) + "/" + std::to_string(id) + ".png";
    if (eng::Ptr<eng::Sprite> s = eng::Sprite::create(name)) return s;
    return eng::Sprite::create("itm/0.png");
}

eng::Ptr<eng::Sprite> QV::spriteMyMobI() {
    QVMob* mob = QVDM::sharedDM()->mob.get();
    // No mob at all gives null, whereas a mob without a picture gets the folder's picture 0.
    return mob ? spriteMobI(mob->i) : nullptr;
}

void QV::startLoading(eng::Node* layer) {
    // 2048 is 8 × 256, the left edge of the ninth cell in a row; the small version's 1840 is
    // likewise 8 × 230. Changing the cell size means changing the start with it.
    addSpinner(layer, "sys/000.png", 256, 2048, cp(0, 10), 255);
}

void QV::startLoadingMini(eng::Node* layer) {
    addSpinner(layer, "sys/000m.png", 230, 1840, cpB(210, -430), 230);
}

void QV::finishLoading(eng::Node* layer) {
    if (!layer) return;
    // Gathers owning pointers first, so that the changes below do not depend on the layer's live
    // child list. One call clears the overlays of several startLoading() calls; they are not
    // counted.
    std::vector<eng::Ptr<eng::Node>> overlays;
    for (eng::Node* child : layer->getChildren())
        if (child->getTag() == kLoadingTag) overlays.emplace_back(child);
    for (const eng::Ptr<eng::Node>& overlay : overlays) {
        // The new tag takes a fading overlay out of reach at once: another finishLoading() in
        // these 0.2 s does not fade it again, and a new overlay is not confused with it.
        overlay->setTag(kLoadingLeavingTag);
        if (eng::Node* spinner = overlay->getChildByTag(1)) spinner->runAction(eng::FadeOut::create(0.2f));
        overlay->runAction(eng::Sequence::create({eng::DelayTime::create(0.2f), eng::RemoveSelf::create()}));
    }
}

void QV::tapEffect(eng::Node* layer, eng::Vec2 point) {
    if (!layer) return;
    eng::Ptr<SmokeObject> smoke = SmokeObject::create(point, 6, 0.02f, {140, 140});
    smoke->imageFile = "sys/100.png";
    smoke->setRotation(360);
    layer->addChild(smoke.get(), kTapEffectDepth);
}

eng::Ptr<eng::LabelBMFont> QV::levelupFont(std::string_view text, eng::Vec2 point, float delay) {
    eng::Ptr<eng::LabelBMFont> label = eng::LabelBMFont::create(text, kLevelUpFont);
    if (!label) return nullptr;
    label->setPosition(point);
    label->setOpacity(0);
    // One round lasts 0.2 + 1.0 + 0.3 + 2.5 = 4 s, as a spawn takes as long as its longest part.
    // The last step restores the scale while the label is invisible and so doubles as the pause
    // between rounds.
    eng::Ptr<eng::FiniteTimeAction> once = eng::Sequence::create({
        eng::Spawn::create({eng::JumpBy::create(0.2f, {0, 0}, 30, 1), eng::FadeIn::create(0.2f)}),
        eng::DelayTime::create(1.0f),
        eng::Spawn::create({eng::JumpBy::create(0.2f, {0, 0}, 20, 1), eng::ScaleTo::create(0.2f, 0.1f, 1.5f),
                            eng::FadeOut::create(0.3f)}),
        eng::ScaleTo::create(2.5f, 1.0f),
    });
    // Five rounds take 20 s after the delay. The label then stays on its parent, faded out;
    // nothing here removes it.
    label->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::Repeat::create(once, 5)}));
    return label;
}
