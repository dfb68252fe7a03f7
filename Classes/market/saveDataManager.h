// The market's memory while the player moves between its screens (all of layer id 53): per kind
// the filter flags, the ids of the last name search and its text, and the grid's scroll position.
// Memory only; dropped once the hub shows a screen of another layer id.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class saveDataManager {
  public:
    static constexpr float kUnsetPosition = 1.0f;

    static saveDataManager* getInstance();
    static void destroy();
    static bool exists();

    // Number of filter flags of a kind: 2 nine, 3 six, 4 three; 0 for others.
    static int flagCount(int kind);

    // Now flag `index` of kind 2, 3 or 4; true for anything out of range.
    bool getFlag(int kind, int index) const;
    const std::vector<bool>& flags(int kind) const;
    // Toggles a now flag with its sound; nothing when `locked` is false or the flag does not exist.
    void changeFilterValue(int index, bool locked, int kind);
    void NowToOld(int kind);
    // Whether any now flag differs from the copy NowToOld took.
    bool flagsChanged(int kind) const;
    void resetFilterData(int kind);

    // The ids of the last search of a kind; null: no search.
    const std::vector<int>* getJsonItemId(int kind) const;
    void setJsonItemId(std::optional<std::vector<int>> ids, int kind);
    const std::string& getItemName(int kind) const;
    void setItemName(std::string_view text, int kind);

    float tablePosY = kUnsetPosition;
    void resetTablePosY() { tablePosY = kUnsetPosition; }

  private:
    saveDataManager();
    static bool validKind(int kind) { return kind >= 1 && kind <= 4; }

    std::vector<bool> now_[5];
    std::vector<bool> old_[5];
    std::optional<std::vector<int>> searchIds_[5];
    std::string names_[5];
};
