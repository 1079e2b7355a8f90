#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/CellParam.h"

// A score range and the weights of the width groups in it.
struct LevelInfo {
    int min = 0;
    int max = 0;  // -1: no upper limit
    std::vector<int> groupWeights;
};

// A forced range (kept with the tables; row generation does not use it).
struct ForceInfo {
    std::string desc;
    bool needRevive = false;
    int needReviveTimes = 0;
    bool isAll = false;
    int min = 0;
    int max = 0;
    std::vector<int> groupWeights;
};

// The row-generation tables: which block widths a new row may use at a score, and the fixed
// rows that come before random ones.
class CellTypeMgr {
public:
    static CellTypeMgr* getInstance();

    void init(const char* path);
    void initWithFile(const char* path);
    void initWithData(const std::string& data);
    void readFixedSort(const char* path);
    void readFixedSortData(const std::string& data);

    std::vector<int> getCanRandomIds(int score);
    std::vector<int> getRandomIds(const std::vector<int>& weights);
    std::vector<int> getForceRandomIds(int alredyScore, int newScore, int retainReviveTime);

    const std::function<void()>& getLoadFinishCallback() const { return loadFinishCallback; }
    void setLoadFinishCallback(std::function<void()> callback) { loadFinishCallback = std::move(callback); }

    const std::vector<std::vector<FixedCell>>& getFixedRows() const { return fixedRows; }
    const std::vector<std::vector<int>>& getIdGroups() const { return idGroups; }
    const std::vector<LevelInfo>& getLevels() const { return levels; }
    const std::vector<ForceInfo>& getForces() const { return forces; }
    int getVersion() const { return version; }
    bool isLoaded() const { return loaded; }

    // Empties every table (tests and reloads start from nothing).
    void clear();

    // The group used when the tables cannot give a usable one: widths 1 to 3.
    static const std::vector<int>& safeWidths();

private:
    CellTypeMgr() = default;

    std::vector<std::vector<FixedCell>> fixedRows;
    std::vector<std::vector<int>> idGroups;
    std::vector<LevelInfo> levels;
    std::vector<ForceInfo> forces;
    std::string path;
    int version = 0;
    bool loaded = false;
    std::function<void()> loadFinishCallback;
};
