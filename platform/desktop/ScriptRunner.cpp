/*
 * Turns script text into actions on the desktop host. A file is read whole into lines, each line
 * is split into words, and one function picks the action by the first word. An action answers a
 * reason string that is empty on success, so the line loop can stop at the first failure, print it
 * with the visible texts and answer 1. Touch commands tell the host before they touch anything and
 * step frames afterwards, so the next line of the script meets a scene that has already reacted.
 */
#include "ScriptRunner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DesktopHost.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/testing/SceneQuery.h"
#include "hub/Navigator.h"
#if __has_include("eng/EditBox.h")
#include "eng/EditBox.h"
#define QV_HAVE_EDITBOX 1
#endif

using eng::test::SceneQuery;

namespace {

// Splits on runs of whitespace, so the spacing inside a text is lost here; commands that take free
// text use restOf() instead.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Text after the command word, as written.
std::string restOf(const std::string& line) {
    // Three searches step over the indent, the command word and the gap. For "  tap-text  OK  go"
    // they land on 2, 10 and 12, which leaves "OK  go". Blanks after the text stay in it, and a
    // command with no argument gives "".
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return {};
    i = line.find_first_of(" \t", i);
    if (i == std::string::npos) return {};
    i = line.find_first_not_of(" \t", i);
    return i == std::string::npos ? std::string() : line.substr(i);
}

// True when strtof consumes the whole string: "1.5" passes, "1.5s" and "" do not. `out` is written
// even on failure, so callers use it only after a true answer.
bool toFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty();
}

// How long the waiting commands wait for a reply's effect before they fail.
constexpr double kReplyBound = 10;

} // namespace

int ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "script: cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return runLines(lines);
}

int ScriptRunner::runLines(const std::vector<std::string>& lines) {
    host_.stepFrame(); // puts the first scene on stage
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        // getline leaves the '\r' of a CRLF file on the line; kept, it would end up in the rest of
        // the line and spoil the text lookups.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // Skipping blank lines here is what lets execute() read w[0] without a check.
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> words = split(line);
        std::string reason = execute(words, restOf(line));
        if (!reason.empty()) {
            // n counts from 0 over all lines, blank and comment lines included, so n + 1 is the
            // line's number in the file.
            std::printf("script: line %zu failed: %s\n  %s\nvisible texts:\n", n + 1, reason.c_str(),
                        line.c_str());
            for (const std::string& t : SceneQuery::visibleTexts()) std::printf("  \"%s\"\n", t.c_str());
            std::fflush(stdout);
            return 1;
        }
    }
    return 0;
}

// Press and release are each followed by a frame, so the scene runs once with the finger down and
// once after it has left. The host hears of the input first, while the old screen still stands.
void ScriptRunner::tapAt(float x, float y) {
    host_.beforeInput();
    auto& d = eng::director().getTouchDispatcher();
    d.touchBegan(0, {x, y});
    host_.stepFrame();
    d.touchEnded(0, {x, y});
    host_.stepFrame();
}

std::string ScriptRunner::execute(const std::vector<std::string>& w, const std::string& rest) {
    const std::string& cmd = w[0];
    // w[0] is the command itself, so n arguments take n + 1 words. For "tap 3", need(2) is false
    // and the || chain stops before w[2] is read.
    auto need = [&](size_t n) { return w.size() >= n + 1; };
    if (cmd == "wait") {
        float s;
        if (!need(1) || !toFloat(w[1], s) || s < 0) return "wait takes seconds";
        host_.wait(s);
        return {};
    }
    if (cmd == "wait-until-text" || cmd == "wait-until-picture") {
        if (rest.empty()) return cmd + " takes a text";
        const bool text = cmd == "wait-until-text";
        // Looks afresh at each call, since the node may come on stage only during the wait.
        auto shown = [&] {
            return (text ? SceneQuery::findText(rest) : SceneQuery::findPicture(rest)) != nullptr;
        };
        if (!host_.waitUntil(shown, kReplyBound))
            return (text ? "no visible text contains \"" : "no visible sprite shows \"") + rest +
                   "\" after " + std::to_string(static_cast<int>(kReplyBound)) + " s";
        return {};
    }
    if (cmd == "wait-idle") {
        if (!host_.waitIdle(kReplyBound, true))
            return "a request is still out after " + std::to_string(static_cast<int>(kReplyBound)) + " s";
        return {};
    }
    if (cmd == "tap") {
        float x, y;
        if (!need(2) || !toFloat(w[1], x) || !toFloat(w[2], y)) return "tap takes X Y";
        tapAt(x, y);
        return {};
    }
    if (cmd == "tap-text" || cmd == "tap-picture") {
        if (rest.empty()) return cmd + " takes a text";
        eng::Node* n = cmd == "tap-text" ? SceneQuery::findText(rest) : SceneQuery::findPicture(rest);
        if (!n) return "nothing visible shows \"" + rest + "\"";
        // The tap is an ordinary touch at the node's centre, not a call on the node, so whatever
        // takes touches at that point gets it.
        eng::Vec2 c = SceneQuery::worldCenter(n);
        tapAt(c.x, c.y);
        return {};
    }
    if (cmd == "drag") {
        float x1, y1, x2, y2, s;
        if (!need(5) || !toFloat(w[1], x1) || !toFloat(w[2], y1) || !toFloat(w[3], x2) ||
            !toFloat(w[4], y2) || !toFloat(w[5], s))
            return "drag takes X1 Y1 X2 Y2 SECONDS";
        host_.beforeInput();
        auto& d = eng::director().getTouchDispatcher();
        // At least one move is sent, even for a drag of 0 seconds. With 4 frames t runs through
        // 0.25, 0.5, 0.75 and 1, so the last move is already at the end point when the touch ends
        // there.
        int frames = std::max(1, static_cast<int>(s / DesktopHost::kFrame));
        d.touchBegan(0, {x1, y1});
        for (int i = 1; i <= frames; ++i) {
            float t = static_cast<float>(i) / frames;
            host_.stepFrame();
            d.touchMoved(0, {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
        }
        d.touchEnded(0, {x2, y2});
        host_.stepFrame();
        return {};
    }
    if (cmd == "type") {
#ifdef QV_HAVE_EDITBOX
        // The command does not give the focus itself; an earlier line has to, for instance by
        // tapping the box.
        eng::EditBox* box = eng::EditBox::focused();
        if (!box) return "no edit box has the focus";
        host_.beforeInput();
        box->insertText(rest);
        host_.stepFrame();
        return {};
#else
        return "this build has no edit boxes";
#endif
    }
    if (cmd == "expect-text") {
        if (!SceneQuery::findText(rest)) return "no visible text contains \"" + rest + "\"";
        return {};
    }
    if (cmd == "expect-no-text") {
        if (SceneQuery::findText(rest)) return "a visible text contains \"" + rest + "\"";
        return {};
    }
    if (cmd == "expect-picture") {
        if (!SceneQuery::findPicture(rest)) return "no visible sprite shows " + rest;
        return {};
    }
    if (cmd == "dump") {
        std::fputs(SceneQuery::dump().c_str(), stdout);
        return {};
    }
    if (cmd == "shot") {
        if (!need(1)) return "shot takes FILE.png";
        if (!host_.window()) return "this build cannot draw screenshots";
        if (!host_.window()->shot(w[1], host_.options().scale)) return "could not write " + w[1];
        return {};
    }
    if (cmd == "background") {
        host_.goBackground();
        return {};
    }
    if (cmd == "foreground") {
        host_.goForeground();
        return {};
    }
    if (cmd == "java") {
        if (!need(1)) return "java takes NAME ARG...";
        // need(1) guarantees two words, so w.begin() + 2 is at most the end, and a name alone
        // gives an empty list.
        std::vector<std::string> args(w.begin() + 2, w.end());
        host_.beforeInput();
        if (!host_.deliverJava(w[1], args)) return "no native named " + w[1];
        host_.stepFrame();
        return {};
    }
    // Full-screen scenes that no screen of the game opens, reached here by name.
    if (cmd == "open") {
        static const std::pair<const char*, ScreenId> kScenes[] = {
            {"EscapeGame", ScreenId::EscapeGame}, {"AdventureGame", ScreenId::AdventureGame}};
        for (const auto& [name, id] : kScenes)
            if (rest == name) {
                if (!Navigator::open(id)) return "the navigator refused " + rest;
                host_.stepFrame();
                return {};
            }
        return "open takes EscapeGame or AdventureGame";
    }
    if (cmd == "clock") {
        float unused;
        if (!need(1) || !toFloat(w[1], unused)) return "clock takes EPOCH_SECONDS";
        // Parsed again as a double: a float near 1.7 billion moves in steps of 128, which would
        // shift the clock by up to about a minute.
        host_.clock().set(std::strtod(w[1].c_str(), nullptr));
        return {};
    }
    return "unknown command " + cmd;
}
