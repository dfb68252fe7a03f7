// One line of the exploration log (an element of a reply's "dog").
#pragma once
#include "eng/Json.h"
#include "eng/Ref.h"

class QVDlog : public eng::Ref {
  public:
    // Missing keys read as 0.
    static eng::Ptr<QVDlog> create(const eng::JsonValue& object);
    // The text row of the log plist for kind k and variant v; -1 when the pair has no text.
    static int textRow(int k, int v);

    int t = 0; // seconds since the event
    int k = 0; // kind of event
    int v = 0; // variant within the kind

  private:
    QVDlog() = default;
};
