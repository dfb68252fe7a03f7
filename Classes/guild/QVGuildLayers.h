// Base of every guild sub-screen: a plain layer that knows the guild screen showing it, and
// through it the player's guild record, power and the hub. Also the few steps every guild
// screen shares: the page slide, pictures by name, the hub's dialogs.
#pragma once
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/QVHttp.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/Json.h"
#include "eng/Ref.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"

class GuildLayer;
class MainScene;
class QVGuild;

class QVGuildLayers : public eng::Layer {
  public:
    static constexpr int kPageTag = 50;
    static constexpr int kLeavingPageTag = 49;
    static constexpr eng::Color3B kGrey{80, 80, 80};

    // The guild screen that shows this sub-screen; null for one placed by other means.
    eng::WeakPtr<GuildLayer> guildLayer;
    // The hub; taken from the guild screen when the sub-screen enters, or set by the creator.
    eng::WeakPtr<MainScene> hubScene;

    // The guild screen's record, or null.
    QVGuild* getGuild() const;
    // The record's "pw"; 0 without a guild screen or record.
    int getMyPower() const;
    // Hands a reply's guild object to the guild screen; nothing without one.
    void setGuild(const eng::JsonValue& obj);
    MainScene* hub() const { return hubScene.get(); }

    void onEnter() override;
    const char* kindName() const override { return "QVGuildLayers"; }

    // --- shared steps ---
    // Sends `request` through the standard reply frame with its dialogs on `layer`; the reply goes
    // to screen->*handler while the screen is on stage (the frame runs no handler for a screen
    // that has left, only the request's applies). False when the hub is busy and nothing was sent.
    template <class T>
    static bool post(T* screen, eng::Node* layer, QVRequest request, bool (T::*handler)(QVReply&)) {
        request.screen(screen);
        return QVHttp::request(layer, std::move(request),
                               [screen, handler](QVReply& reply) { return (screen->*handler)(reply); });
    }
    // A row of tab buttons on `host` at depth 100, the k-th at QV::cpT(x, y); a tap on one calls
    // onTap with its index.
    struct Tab {
        const char* frame;
        const char* pressed;
        float x;
    };
    static std::vector<eng::Ptr<SpriteMenuAtlas>> addTabs(eng::Node* host, std::initializer_list<Tab> tabs,
                                                          float y, std::function<void(int)> onTap);
    // Slides `page` in from the right as `host`'s child tagged kPageTag, and the page shown out.
    static void slidePage(eng::Node* host, eng::Node* page);
    // A loose picture for a name with "/", else a sheet frame; null when missing.
    static eng::Ptr<eng::Sprite> picture(std::string_view name);
    // The hint panel's entrance: it opens vertically in 0.4 s (back-in), then for ever waits
    // 0.4 s and hops 10 points over 2 s.
    static void openPanel(eng::Node* panel);
    // True while the hub's request is out (or there is no hub).
    static bool isBusy(const MainScene* hub);

  protected:
    QVGuildLayers() = default;
};
