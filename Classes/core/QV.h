// Static helpers every screen uses: request building and the system check, screen positions
// that follow the tall layout, label and sprite factories, colours, number, money and time
// texts, the loading overlays, the tap effect, the day check and the return to the title.
// QV keeps no state of its own beyond the run-time base URL and the title-scene factory.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "eng/LabelBMFont.h"
#include "eng/LabelTTF.h"
#include "eng/Ref.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/TableView.h"
#include "eng/Types.h"

namespace eng {
class JsonValue;
} // namespace eng

class QVItemNode;

class QV {
  public:
    QV() = delete;

    // --- requests ---
    // `format` with its single "%s" replaced by the base URL ("%s/dung/go").
    static std::string getURL(std::string_view format);
    // The base URL in use: the build's, unless the host set another one.
    static const std::string& getBaseURL();
    static void setBaseURL(std::string url);
    // Form escaping of typed text: "%" -> "%25", then "&" -> "%26", then "+" -> "%2b".
    static std::string enURL(std::string_view text);
    // RFC 1321 digest of the bytes of `text`, as 32 lower-case hexadecimal characters.
    static std::string MD5(std::string_view text);
    // System check of a reply's "sys" object (missing when the reply has none); stores the
    // system values in QVDM. Returns one of the kSys* results.
    static int checkSystem(const eng::JsonValue& sys);
    static constexpr int kSysNone = 0;
    static constexpr int kSysOk = 1;
    static constexpr int kSysMaintenance = 2;
    static constexpr int kSysNewPackage = 3;
    static constexpr int kSysNewApp = 9;
    // This app's build number: a "va" above it means a newer app in the store.
    static constexpr int kAppBuild = 45;

    // --- screen positions (design points) ---
    // Measured from the centre of the visible area.
    static eng::Vec2 cp(float x, float y);
    static eng::Vec2 cpT(float x, float y);  // 88 up when tall
    static eng::Vec2 cpTH(float x, float y); // 44 up when tall
    static eng::Vec2 cpTR(float x, float y); // 88 down when not tall
    static eng::Vec2 cpB(float x, float y);  // 88 down when tall
    static eng::Vec2 cpBH(float x, float y); // 44 down when tall
    // Measured from the top-left corner of the visible area, y downward.
    static eng::Vec2 pFromTL(float x, float y);
    static eng::Vec2 convertCp(eng::Vec2 point);
    static eng::Rect MakeRect(eng::Vec2 corner, float width, float height);

    // --- labels ---
    // Alignment 0 left (anchor (0, 0.5)), 1 centre, 2 right (anchor (1, 0.5)).
    static eng::Ptr<eng::LabelTTF> MakeLabel(std::string_view text, float size, eng::Vec2 point,
                                             eng::Color3B colour, int alignment = 0);
    // As MakeLabel, 2 points higher.
    static eng::Ptr<eng::LabelTTF> MakeLabelD(std::string_view text, float size, eng::Vec2 point,
                                              eng::Color3B colour, int alignment);
    static eng::Ptr<eng::LabelBMFont> MakeLabelBM(std::string_view text, std::string_view fontFile,
                                                  eng::Vec2 point, float width, int alignment);
    // A label with a 6-point stroke carrying an unstroked copy raised by offset + 5 points.
    static eng::Ptr<eng::LabelTTF> MakeLabelS(std::string_view text, eng::Vec2 point, float size,
                                              eng::Color3B colour, eng::Color3B strokeColour, float offset,
                                              int alignment);

    // --- sprites by id: the picture of id 0 of the same folder when the file is missing; null
    // when that is missing too ---
    static eng::Ptr<eng::Sprite> spriteMob(int id);
    static eng::Ptr<eng::Sprite> spriteMobI(int id);
    static eng::Ptr<eng::Sprite> spriteEnemy(int id);
    static eng::Ptr<eng::Sprite> spriteEnemyI(int id);
    static eng::Ptr<eng::Sprite> spriteItem(const QVItemNode* item);
    static eng::Ptr<eng::Sprite> spriteItem(int kind, int id);
    // The icon of the current beast; null when there is none.
    static eng::Ptr<eng::Sprite> spriteMyMobI();

    // --- colours ---
    static eng::Color3B getRareColor(int rarity);
    static eng::Color3B getEquipLvColor(int level);
    static eng::Color3B getMobTypeColor(int type);

    // --- numbers, money and time ---
    static std::string toC(int n) { return toS(n); }
    static std::string toS(int n);
    // Decimal text with "," before every further group of three digits; a minus sign goes
    // before the digits.
    static std::string toMoney(int n);
    static std::string toMoney(unsigned int n);
    static std::string toMoney(unsigned long n);
    static std::string toMoney(long n);
    static std::string toMoney(long long n);
    static std::string toMoney(double x); // rounded to the nearest whole number
    // printf-style formatting of built-in formats.
    static std::string formatCd(const char* format, int a);
    static std::string formatCdd(const char* format, int a, int b);
    static std::string formatCddd(const char* format, int a, int b, int c);
    static std::string formatCs(const char* format, std::string_view text);
    // "%d日", "%d時間" (those two only with allowLong), "%d分" or "%d秒"; a tenth of a unit
    // or more counts as a whole unit.
    static std::string toTimeString(int seconds, bool allowLong = true);
    // Whole seconds since the epoch, from the engine's clock.
    static int getTime();
    // Local day of the month, 1 to 31.
    static int getDay();
    // Every occurrence of `search` replaced; an empty `search` leaves the text as it is.
    static std::string Replace(std::string_view text, std::string_view search, std::string_view replacement);
    // Without leading and trailing blanks, tabs, carriage returns and line feeds.
    static std::string Trim(std::string_view text);
    // Characters of a typed text: UTF-8 code points, each counted at its first byte (a lead
    // byte's leading one-bits give its length, cut at the end of the text; a stray continuation
    // byte is one); a byte-order mark opening a text of three or more bytes is not counted.
    static size_t countChars(std::string_view text);

    // --- overlays, effects and navigation ---
    static constexpr int kLoadingTag = 285;
    static constexpr int kLoadingDepth = 285;
    static constexpr int kLoadingLeavingTag = 286;
    static constexpr int kTapEffectDepth = 284;
    // Large spinner in the middle of `layer`.
    static void startLoading(eng::Node* layer);
    // Small spinner near the bottom right.
    static void startLoadingMini(eng::Node* layer);
    // Fades every overlay of `layer` out over 0.2 s and removes it; null does nothing.
    static void finishLoading(eng::Node* layer);
    static void tapEffect(eng::Node* layer, eng::Vec2 point);
    // A level-up letter, transparent until it plays after `delay` seconds; the caller adds it.
    static eng::Ptr<eng::LabelBMFont> levelupFont(std::string_view text, eng::Vec2 point, float delay);
    // False once when the local day differs from the last one seen (which it then stores).
    static bool checkDate();
    // Stops the music and cross-fades to the title scene (ScreenId::Title) over 0.3 s.
    static void goTitle();
    // Display name of a system sender of presents (1 to 9); empty for any other number.
    static std::string getQVname(int n);

    // Game logic writes no log.
    template <class... A> static void Log(A&&...) {}
};
