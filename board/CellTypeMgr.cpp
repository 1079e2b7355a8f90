/*
 * Parses JSON tables into memory and draws a weighted random group of block widths for a score. A
 * generation file goes through init, initWithFile and initWithData into idGroups, levels and
 * forces; fixed rows take their own path through readFixedSort into fixedRows. A draw matches the
 * score to a range and hands its weights to getRandomIds, which uses the winning weight's position
 * as the index into idGroups, so weights and groups must keep the same order. The data loaders
 * append to the tables.
 */
#include "board/CellTypeMgr.h"

#include <rapidjson/document.h>

#include "board/BoardGeometry.h"
#include "board/BoardLinks.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {
// A missing member, a string, a fraction or a number too large for int reads as 0. A level without
// "max" therefore ends at 0; an explicit -1 is needed for no limit.
int intMember(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

bool boolMember(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsTrue();
}

// Elements that are not ints are dropped without leaving a gap, so later values move forward: [3,
// "x", 5] gives {3, 5}, and the 5 becomes the weight of group 1.
std::vector<int> intArray(const rapidjson::Value& object, const char* name) {
    std::vector<int> out;
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsArray())
        return out;
    for (const auto& element : it->value.GetArray())
        if (element.IsInt())
            out.push_back(element.GetInt());
    return out;
}

int weightAt(const std::vector<int>& weights, size_t i) {
    return i < weights.size() ? weights[i] : -1;
}

// Why a fixed row cannot be placed on the grid, or null when it can.
const char* fixedRowProblem(const std::vector<FixedCell>& row) {
    int occupied[board::kColumns] = {};
    int filled = 0;
    for (const FixedCell& cell : row) {
        if (cell.width < 1 || cell.width > board::kMaxWidth)
            return "width";
        if (cell.span != cell.width)
            return "span";
        // endCol is exclusive, so headCol 5 with width 3 must give endCol 8 and just fits in 8
        // columns, while headCol 6 is refused.
        if (cell.headCol < 0 || cell.headCol + cell.width > board::kColumns ||
            cell.endCol != cell.headCol + cell.width)
            return "columns";
        if (cell.specific != SPECIFIC_NORMAL && cell.specific != SPECIFIC_RAINBOW)
            return "kind";
        if (cell.colour < 1 || cell.colour > board::kRainbowColour)
            return "colour";
        for (int c = cell.headCol; c < cell.headCol + cell.width; ++c) {
            if (occupied[c])
                return "overlap";
            occupied[c] = 1;
            ++filled;
        }
    }
    // Overlaps have been refused by now, so filled counts distinct columns. A row needs at least
    // one gap: two blocks of width 4 fill 8 columns, and the reader then drops the second.
    return filled >= board::kColumns ? "full row" : nullptr;
}
}  // namespace

CellTypeMgr* CellTypeMgr::getInstance() {
    static CellTypeMgr* instance = new CellTypeMgr();
    return instance;
}

const std::vector<int>& CellTypeMgr::safeWidths() {
    static const std::vector<int> widths = {1, 2, 3};
    return widths;
}

void CellTypeMgr::clear() {
    fixedRows.clear();
    idGroups.clear();
    levels.clear();
    forces.clear();
    path.clear();
    version = 0;
    loaded = false;
}

// Fixed rows stay as they were, and so does the version until a file supplies one. loaded is set
// and the callback runs even when the file is absent, so they report that init finished.
void CellTypeMgr::init(const char* file) {
    idGroups.clear();
    levels.clear();
    forces.clear();
    // Kept so that getCanRandomIds can try the file again when no levels are in memory.
    path = file ? file : "";
    initWithFile(path.c_str());
    loaded = true;
    if (loadFinishCallback)
        loadFinishCallback();
}

void CellTypeMgr::initWithFile(const char* file) {
    auto& files = eng::FileUtils::getInstance();
    if (!file || !files.isFileExist(file))
        return;
    initWithData(files.getStringFromFile(file));
}

void CellTypeMgr::initWithData(const std::string& data) {
    rapidjson::Document doc;
    doc.Parse(data.c_str(), data.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        eng::log("CellTypeMgr::initWithData cannot parse the generation table");
        return;
    }
    auto groups = doc.FindMember("id_groups");
    if (groups != doc.MemberEnd() && groups->value.IsArray()) {
        for (const auto& group : groups->value.GetArray()) {
            if (!group.IsArray())
                continue;
            std::vector<int> ids;
            for (const auto& id : group.GetArray())
                if (id.IsInt())
                    ids.push_back(id.GetInt());
            // Pushed even when empty, because the position in idGroups is what a weight refers to.
            idGroups.push_back(std::move(ids));
        }
    }
    auto levelList = doc.FindMember("levels");
    if (levelList != doc.MemberEnd() && levelList->value.IsArray()) {
        for (const auto& level : levelList->value.GetArray()) {
            if (!level.IsObject())
                continue;
            levels.push_back(
                {intMember(level, "min"), intMember(level, "max"), intArray(level, "group_weights")});
        }
    }
    auto forceList = doc.FindMember("force");
    if (forceList != doc.MemberEnd() && forceList->value.IsArray()) {
        for (const auto& force : forceList->value.GetArray()) {
            if (!force.IsObject())
                continue;
            ForceInfo info;
            auto desc = force.FindMember("desc");
            if (desc != force.MemberEnd() && desc->value.IsString())
                info.desc = desc->value.GetString();
            info.needRevive = boolMember(force, "need_revive");
            info.needReviveTimes = intMember(force, "need_revive_times");
            info.isAll = boolMember(force, "is_all");
            info.min = intMember(force, "min");
            info.max = intMember(force, "max");
            info.groupWeights = intArray(force, "group_weights");
            forces.push_back(std::move(info));
        }
    }
    auto v = doc.FindMember("version");
    if (v != doc.MemberEnd() && v->value.IsInt())
        version = v->value.GetInt();
}

void CellTypeMgr::readFixedSort(const char* file) {
    auto& files = eng::FileUtils::getInstance();
    if (!file || !files.isFileExist(file))
        return;
    readFixedSortData(files.getStringFromFile(file));
}

void CellTypeMgr::readFixedSortData(const std::string& data) {
    rapidjson::Document doc;
    doc.Parse(data.c_str(), data.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        eng::log("CellTypeMgr::readFixedSortData cannot parse the fixed rows");
        return;
    }
    auto list = doc.FindMember("fixed_groups");
    if (list == doc.MemberEnd() || !list->value.IsArray())
        return;
    size_t index = 0;
    for (const auto& element : list->value.GetArray()) {
        if (!element.IsObject())
            continue;
        auto group = element.FindMember("group_id");
        if (group == element.MemberEnd())
            continue;
        std::vector<FixedCell> row;
        if (group->value.IsArray()) {
            for (const auto& entry : group->value.GetArray()) {
                if (!entry.IsArray())
                    continue;
                int n[8];
                int count = 0;
                // Reading stops at the eighth number or at the first value that is not an int.
                // Extra values are ignored, and an entry left with fewer than 8 is skipped.
                for (const auto& number : entry.GetArray()) {
                    if (count == 8)
                        break;
                    if (!number.IsInt())
                        break;
                    n[count++] = number.GetInt();
                }
                if (count < 8)
                    continue;
                FixedCell cell{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
                // The candidate is checked together with the blocks accepted so far, on a copy, so
                // a refusal leaves row as it was.
                std::vector<FixedCell> probe = row;
                probe.push_back(cell);
                if (const char* problem = fixedRowProblem(probe)) {
                    eng::log("CellTypeMgr::readFixedSortData fixed row %zu: entry skipped (%s)", index,
                             problem);
                    continue;
                }
                row.push_back(cell);
            }
        }
        fixedRows.push_back(std::move(row));
        ++index;
    }
}

// Weighted draw by subtraction. With weights {10, 30, 60} the sum is 100; a draw of 35 passes the
// first weight and leaves 25, which 30 covers, so group 1 is returned. A weight of 0 is never
// picked because r is at least 1.
std::vector<int> CellTypeMgr::getRandomIds(const std::vector<int>& weights) {
    long sum = 0;
    for (int w : weights)
        sum += w;
    if (sum <= 0)
        return {};
    int r = eng::random::uniformInt(1, static_cast<int>(sum));
    const int drawn = r;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] < r) {
            r -= weights[i];
            continue;
        }
        // With more weights than groups, any later index is out of range as well, so the draw ends
        // empty.
        if (i < idGroups.size()) {
            eng::log("CellTypeMgr::getRandomIds rand_weight:%d, toindex:%d", drawn, static_cast<int>(i));
            return idGroups[i];
        }
        eng::log("config error !!!");
    }
    return {};
}

// Ranges include both ends and are tried in table order, so a score of 100 with ranges 0 to 100
// and 100 to -1 tries the first one first. When its draw comes back empty, the search goes on to
// the next match.
std::vector<int> CellTypeMgr::getCanRandomIds(int score) {
    if (levels.empty()) {
        if (path.empty()) {
            eng::log("CellTypeMgr:getCanRandomIds error!!!!!!!");
            return {};
        }
        initWithFile(path.c_str());
        board::links::doAlert("Current Version: " + std::to_string(version));
    }
    for (const LevelInfo& level : levels) {
        if (level.min <= score && (level.max >= score || level.max == -1)) {
            std::vector<int> ids = getRandomIds(level.groupWeights);
            if (!ids.empty()) {
                const auto& w = level.groupWeights;
                eng::log(
                    "CellTypeMgr.getCanRandomIds cur_score:%d, range:(%d, %d), weights(%d, %d, %d ,%d, %d)",
                    score, level.min, level.max, weightAt(w, 0), weightAt(w, 1), weightAt(w, 2),
                    weightAt(w, 3), weightAt(w, 4));
                return ids;
            }
        }
    }
    return idGroups.empty() ? std::vector<int>{} : idGroups[0];
}

std::vector<int> CellTypeMgr::getForceRandomIds(int alredyScore, int newScore, int retainReviveTime) {
    for (const ForceInfo& force : forces) {
        // A rule with needReviveTimes 1 is passed over at retainReviveTime 0. At exactly 2, rules
        // with needRevive set are passed over too.
        if (retainReviveTime < force.needReviveTimes || (retainReviveTime == 2 && force.needRevive))
            continue;
        // With alredyScore 500 and newScore 20, an isAll rule tests 520 and any other rule tests
        // 20.
        int test = newScore + (force.isAll ? alredyScore : 0);
        if (force.min <= test && (force.max >= test || force.max == -1)) {
            std::vector<int> ids = getRandomIds(force.groupWeights);
            if (!ids.empty()) {
                const auto& w = force.groupWeights;
                eng::log(
                    "CellTypeMgr.getForceRandomIds alredyScore:%d, newScore:%d, retainReviveTime:%d, "
                    "range:(%d, %d), "
                    "weights(%d, %d, %d, %d, %d)",
                    alredyScore, newScore, retainReviveTime, force.min, force.max, weightAt(w, 0),
                    weightAt(w, 1), weightAt(w, 2), weightAt(w, 3), weightAt(w, 4));
                return ids;
            }
        }
    }
    // Unlike getCanRandomIds there is no default group; empty means that no forced range gave one.
    return {};
}
