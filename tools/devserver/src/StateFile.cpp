#include "StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "Fixtures.h"
#include "eng/Json.h"

namespace qvdev {

namespace {

constexpr int kFormatVersion = 1;

void appendString(std::string& out, std::string_view key, std::string_view value) {
    out.append("\"").append(key).append("\": \"").append(Fixtures::escapeJson(value)).append("\"");
}

void appendBool(std::string& out, std::string_view key, bool value) {
    out.append("\"").append(key).append("\": ").append(value ? "true" : "false");
}

void appendInt(std::string& out, std::string_view key, long long value) {
    out.append("\"").append(key).append("\": ").append(std::to_string(value));
}

// Reads the optional field `key` of `object` into `out`; false when it is there with another type.
bool readString(const eng::JsonValue& object, const char* key, std::string& out) {
    const eng::JsonValue value = object[key];
    if (value.isMissing())
        return true;
    if (!value.isString())
        return false;
    out = value.asString();
    return true;
}

bool readBool(const eng::JsonValue& object, const char* key, bool& out) {
    const eng::JsonValue value = object[key];
    if (value.isMissing())
        return true;
    if (!value.isBool())
        return false;
    out = value.asBool();
    return true;
}

bool readInt(const eng::JsonValue& object, const char* key, int& out) {
    const eng::JsonValue value = object[key];
    if (value.isMissing())
        return true;
    const int64_t number = value.asInt64(-1);
    if (number < 0 || number > 0x7fffffff)
        return false;
    out = static_cast<int>(number);
    return true;
}

} // namespace

std::string StateFile::toJson(const SavedState& state) {
    std::string out = "{";
    appendInt(out, "version", kFormatVersion);
    out += ", ";
    appendInt(out, "next_player_id", state.nextPlayerId);
    out += ",\n \"accounts\": [";
    for (size_t i = 0; i < state.accounts.size(); ++i) {
        const Account& a = state.accounts[i];
        out += i ? ",\n  {" : "\n  {";
        appendString(out, "code", a.code);
        out += ", ";
        appendInt(out, "player_id", a.playerId);
        out += ", ";
        appendBool(out, "registered", a.registered);
        out += ", ";
        appendString(out, "nickname", a.nickname);
        out += ", ";
        appendBool(out, "has_mob", a.hasMob);
        out += ", ";
        appendString(out, "mob_name", a.mobName);
        out += ", ";
        appendBool(out, "bonus_given", a.bonusGiven);
        out += ", ";
        appendString(out, "handover_id", a.handoverId);
        out += ", ";
        appendInt(out, "sand_t1", a.sandT1);
        out += ", ";
        appendInt(out, "sand_t2", a.sandT2);
        out += ", ";
        appendInt(out, "raid_coins", a.raidCoins);
        out += ", ";
        appendInt(out, "coin_uptime", a.coinUptime);
        out += ", ";
        appendInt(out, "coin_item", a.coinItem);
        out += ", ";
        appendInt(out, "coin_item_m", a.coinItemM);
        out += "}";
    }
    out += state.accounts.empty() ? "]}\n" : "\n ]}\n";
    return out;
}

std::optional<SavedState> StateFile::fromJson(std::string_view text, std::string& error) {
    eng::JsonDocument doc;
    if (!doc.parse(text)) {
        error = "not JSON";
        return std::nullopt;
    }
    const eng::JsonValue top = doc.root();
    if (!top.isObject() || top["version"].asInt64(-1) != kFormatVersion) {
        error = "not a state of version " + std::to_string(kFormatVersion);
        return std::nullopt;
    }
    SavedState state;
    const eng::JsonValue accounts = top.getArray("accounts");
    if (!readInt(top, "next_player_id", state.nextPlayerId) || !accounts.isArray()) {
        error = "no account list";
        return std::nullopt;
    }
    std::set<std::string, std::less<>> codes;
    for (size_t i = 0; i < accounts.size(); ++i) {
        const eng::JsonValue object = accounts[i];
        Account a;
        const bool read = object.isObject() && readString(object, "code", a.code) &&
                          readInt(object, "player_id", a.playerId) &&
                          readBool(object, "registered", a.registered) &&
                          readString(object, "nickname", a.nickname) && readBool(object, "has_mob", a.hasMob) &&
                          readString(object, "mob_name", a.mobName) &&
                          readBool(object, "bonus_given", a.bonusGiven) &&
                          readString(object, "handover_id", a.handoverId) &&
                          readInt(object, "sand_t1", a.sandT1) && readInt(object, "sand_t2", a.sandT2) &&
                          readInt(object, "raid_coins", a.raidCoins) && readInt(object, "coin_uptime", a.coinUptime) &&
                          readInt(object, "coin_item", a.coinItem) && readInt(object, "coin_item_m", a.coinItemM);
        if (!read || a.code.empty() || a.playerId <= 0 || !codes.insert(a.code).second) {
            error = "account " + std::to_string(state.accounts.size() + 1) + " is unreadable or repeated";
            return std::nullopt;
        }
        // Ids handed out later must not repeat a kept one, whatever the file's counter says.
        state.nextPlayerId = std::max(state.nextPlayerId, a.playerId + 1);
        state.accounts.push_back(std::move(a));
    }
    return state;
}

std::optional<SavedState> StateFile::load(std::string& error) const {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec) && !ec)
        return SavedState{};
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        error = path_ + ": cannot be read";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<SavedState> state = fromJson(text, error);
    if (!state)
        error = path_ + ": " + error;
    return state;
}

bool StateFile::save(const SavedState& state, std::string& error) const {
    const std::string text = toJson(state);
    const std::string temp = path_ + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    const bool flushed = written == text.size() && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!flushed || std::rename(temp.c_str(), path_.c_str()) != 0) {
        error = path_ + ": " + std::strerror(flushed ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace qvdev
