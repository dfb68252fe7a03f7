// One dungeon as the server offers it (an element of a reply's "dun"), read by the dungeon list,
// its detail, the exploration wait and the result. Texts are the record's own copies.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "eng/Json.h"
#include "eng/Ref.h"
#include "eng/Sprite.h"
#include "eng/Types.h"

class QVDung : public eng::Ref {
  public:
    // Progress states ("pr").
    static constexpr int kNoProgress = 0;
    static constexpr int kInProgress = 1; // a bar of c out of g; the row cannot be chosen
    static constexpr int kWaitingToOpen = 2;

    // A new record from one dungeon object; a value that is no object reads every key as missing.
    static eng::Ptr<QVDung> create(const eng::JsonValue& object);
    // The bracketed id list "[1,2,3]": "," and "]" append the running value, " " and "[" are
    // skipped, any other character is a digit. Overflow wraps instead of being undefined.
    static std::vector<int> parseIdList(std::string_view text);

    // The name colour shared by the detail, the wait and the result: the first of guild, progress,
    // event that applies.
    eng::Color3B nameColor() const;
    // The list's name colour: guild, then event, then progress override in turn (the last wins).
    eng::Color3B listNameColor() const;
    // The large background of the detail and the wait: a loose picture or, when `isFrame`, a
    // sheet frame.
    struct Picture {
        const char* name;
        bool isFrame;
    };
    Picture largeBackground() const;
    // The dungeon picture "dun/<x>.png", else "dun/0.png", else null.
    eng::Ptr<eng::Sprite> createPicture() const;
    // "en" was present but held no text: the result names the dungeon from the stored name.
    bool hasNonTextEn() const { return enPresent && !enIsText; }

    int x = 0;     // dungeon id
    std::string n; // name
    std::string i; // description
    int l = 0;
    int m = 0;    // exploration time, minutes
    int e = 0;    // experience the exploration gives
    int ev = 0;   // event dungeon; 1 adds the event badge
    int wait = 0; // seconds left of a running exploration
    int ex = 0;
    std::string en;
    bool enPresent = false, enIsText = false;
    std::string ei;
    std::vector<int> eid;
    int lg = 0; // exploration-log text set
    std::string un;
    int t = 0;  // seconds until the dungeon opens
    int gd = 0; // guild dungeon
    int px = 0; // departure id
    int pr = 0; // progress state
    int ty = 0; // 1 to 4: the list shows the item icon of kind ty and id x
    int c = 0;  // progress count
    int g = 0;  // progress goal

  private:
    QVDung() = default;
};
