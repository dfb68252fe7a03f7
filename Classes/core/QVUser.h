// The player's user record, as the server last sent it in a reply's "usr" object.
// Members are named after their reply keys; every text is the record's own copy.
#pragma once
#include <string>

#include "eng/Json.h"
#include "eng/Ref.h"

class QVUser : public eng::Ref {
  public:
    // Reads every key of "usr" except "x" (the login sets it) and the profile members; a missing
    // key sets its member to the default.
    void set(const eng::JsonValue& usr);
    // Profile text and hand-over id from a reply's "prm" object ("p", "c"; empty when missing).
    void setProfile(const eng::JsonValue& prm);

    // Money "m" in qv: a JSON number is taken as a whole number (64-bit, never truncated to 32),
    // a JSON text is read as a decimal number, anything else gives 0.
    static double readMoney(const eng::JsonValue& m);

    int x = 0;     // player id
    std::string n; // player name
    int s = 0;
    double m = 0; // money in qv
    int p = 0;    // premium points (Zpt)
    int g = 0;    // grade
    int i = 0;
    int f = 0;  // new footprints waiting
    int pb = 0; // presents waiting in the present box
    int gx = 0; // guild id; 0 when in no guild
    std::string ex;
    std::string exv;
    std::string prmP; // profile text ("prm" "p")
    std::string prmC; // hand-over id ("prm" "c")
};
