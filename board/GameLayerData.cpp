/*
 * Holds the one shared game state object and moves the saved board between memory and the settings
 * store as a line of text. Saving reads the blocks and preview from the live board and formats
 * them; loading splits the text again, turns it into records and lets only usable ones into the
 * saved lists. The game layer is tracked by a small watcher node added as its child, which clears
 * the pointer when the layer exits or the watcher dies. Loading must come before asking whether a
 * saved game exists, since that answer uses the loaded members.
 */
#include "board/GameLayerData.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "board/BoardGeometry.h"
#include "board/BoardLinks.h"
#include "board/GameBoard.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Node.h"

GameLayerData* GameLayerData::_instance = nullptr;

namespace {
constexpr const char* kGameInfoKey = "gameInfo";
constexpr const char* kGuidedKey = "toturialGuided";

int nowSeconds() {
    return static_cast<int>(eng::Clock::get().nowWholeSeconds());
}

// Splits at `separator`, keeping empty fields; a separator at the very end adds no field.
std::vector<std::string> split(const std::string& text, char separator) {
    // "a;;b;" gives "a", an empty field and "b".
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// A decimal number as `atoi` reads it (sign, leading digits, 0 when none), held to the int
// range: a damaged store reads as out of range rather than wrapping.
int readNumber(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The text holds six numbers per record, so span is copied from width and fallRow from row.
// "2&4&0&3&5&0" becomes width 2, colour 4, row 0, columns 3 up to but not including 5, specific 0.
// Pieces with fewer than six numbers are skipped and extra numbers are ignored.
void readRecords(const std::string& field, std::vector<CellParam>& out) {
    for (const std::string& piece : split(field, ',')) {
        std::vector<std::string> numbers = split(piece, '&');
        if (numbers.size() < 6)
            continue;
        CellParam p;
        p.width = p.span = readNumber(numbers[0]);
        p.colour = readNumber(numbers[1]);
        p.row = p.fallRow = readNumber(numbers[2]);
        p.headCol = readNumber(numbers[3]);
        p.endCol = readNumber(numbers[4]);
        p.specific = readNumber(numbers[5]);
        out.push_back(p);
    }
}

// Watches the game layer from inside: leaving the scene or dying forgets it.
class LayerWatch : public eng::Node {
public:
    static LayerWatch* create() { return eng::makeAutoreleased<LayerWatch>(); }
    void onExit() override {
        eng::Node::onExit();
        forget();
    }
    ~LayerWatch() override { forget(); }
    // Asks for the existing instance so that a dying node never creates a new one. Clearing the
    // pointer makes the report happen once, though both exit and destruction call this.
    void forget() {
        if (watched && GameLayerData::existingInstance())
            GameLayerData::existingInstance()->forgetGameLayer(watched);
        watched = nullptr;
    }
    const eng::Node* watched = nullptr;
};
}  // namespace

namespace board {
namespace {
// Returns the first rule a record breaks, or null. The row is not tested here because preview
// records share this check and need no place on the grid.
const char* shapeError(const CellParam& p) {
    if (p.width < 1 || p.width > kMaxWidth || p.span != p.width)
        return "width";
    if (p.specific != SPECIFIC_NORMAL && p.specific != SPECIFIC_RAINBOW)
        return "kind";
    if (p.colour < 1 || p.colour > kRainbowColour)
        return "colour";
    // The head is bounded first, so head + span cannot overflow.
    if (p.headCol < 0 || p.headCol > kColumns - p.span || p.endCol != p.headCol + p.span)
        return "columns";
    return nullptr;
}
}  // namespace

// Marks the places of the records already held, then tests the new ones in order and marks each
// accepted one at once, so the first of two overlapping records wins. The records already in
// `blocks` and `preview` index the tables unchecked and must be valid on entry.
std::vector<std::string> keepUsableRecords(std::vector<CellParam>& blocks,
                                           const std::vector<CellParam>& newBlocks,
                                           std::vector<CellParam>& preview,
                                           const std::vector<CellParam>& newPreview) {
    std::vector<std::string> dropped;
    char buffer[48];
    Grid grid = {};
    for (const CellParam& p : blocks)
        for (int c = p.headCol; c < p.endCol; ++c)
            grid[p.row][c] = p.width;
    for (size_t i = 0; i < newBlocks.size(); ++i) {
        const CellParam& p = newBlocks[i];
        const char* error = shapeError(p);
        // The row is tested before the grid is read, and the loop below stops on an error, so a
        // bad record never indexes the grid.
        if (!error && (p.row < 0 || p.row >= kRows))
            error = "row";
        for (int c = p.headCol; !error && c < p.endCol; ++c)
            if (grid[p.row][c] != 0)
                error = "overlap";
        if (error) {
            std::snprintf(buffer, sizeof buffer, "block %zu: %s", i, error);
            dropped.emplace_back(buffer);
            continue;
        }
        for (int c = p.headCol; c < p.endCol; ++c)
            grid[p.row][c] = p.width;
        blocks.push_back(p);
    }
    // The preview is a single row, so its records can only collide by column.
    int previewRow[kColumns] = {};
    for (const CellParam& p : preview)
        for (int c = p.headCol; c < p.endCol; ++c)
            previewRow[c] = p.width;
    for (size_t i = 0; i < newPreview.size(); ++i) {
        const CellParam& p = newPreview[i];
        const char* error = shapeError(p);
        for (int c = p.headCol; !error && c < p.endCol; ++c)
            if (previewRow[c] != 0)
                error = "overlap";
        if (error) {
            std::snprintf(buffer, sizeof buffer, "preview %zu: %s", i, error);
            dropped.emplace_back(buffer);
            continue;
        }
        for (int c = p.headCol; c < p.endCol; ++c)
            previewRow[c] = p.width;
        preview.push_back(p);
    }
    return dropped;
}
}  // namespace board

GameLayerData* GameLayerData::getInstance() {
    if (!_instance)
        _instance = new GameLayerData();
    return _instance;
}

void GameLayerData::purgeInstance() {
    if (_instance) {
        // Takes the watcher off the layer first; it would otherwise stay there after the instance
        // it reports to is gone.
        _instance->setGameLayer(nullptr);
        _instance->release();
        _instance = nullptr;
    }
}

// Only the guided flag is read from the store here; the saved board waits for loadGameInfo.
GameLayerData::GameLayerData()
    : isToturialGuided(eng::UserDefault::getInstance().getBoolForKey(kGuidedKey, false)),
      historyTime(nowSeconds()) {}

GameLayerData::~GameLayerData() = default;

void GameLayerData::setGameLayer(eng::Node* layer) {
    // Setting the same layer again must not add a second watcher.
    if (layer == gameLayer)
        return;
    if (layerWatch) {
        auto* watch = static_cast<LayerWatch*>(layerWatch);
        // Cleared before the removal, so an exit caused by it has nothing to report.
        watch->watched = nullptr;
        layerWatch = nullptr;
        watch->removeFromParent();
    }
    gameLayer = layer;
    if (layer) {
        auto* watch = LayerWatch::create();
        watch->watched = layer;
        layer->addChild(watch);
        layerWatch = watch;
    }
}

// Ignores a layer that is no longer the current one, so a late report cannot clear its successor.
// The watcher is a child of the layer and needs no removal here.
void GameLayerData::forgetGameLayer(const eng::Node* layer) {
    if (layer && layer == gameLayer) {
        gameLayer = nullptr;
        layerWatch = nullptr;
    }
}

void GameLayerData::setIsToturialGuided(bool guided) {
    isToturialGuided = guided;
    eng::UserDefault::getInstance().setBoolForKey(kGuidedKey, guided);
}

// Writes score, blocks, preview and flag in the order loadGameInfo reads them. Score 120 with one
// block and one preview record gives "120;2&4&0&3&5&0;1&6&-1&0&1&0;0". The ';' after the blocks
// comes with the last block, so an empty block list writes none.
std::string GameLayerData::formatGameInfo(int score, const std::vector<CellParam>& blocks,
                                          const std::vector<CellParam>& preview, bool over) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d;", score);
    std::string s = buffer;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const CellParam& p = blocks[i];
        std::snprintf(buffer, sizeof buffer, "%d&%d&%d&%d&%d&%d%c", p.width, p.colour, p.row, p.headCol,
                      p.endCol, p.specific, i + 1 == blocks.size() ? ';' : ',');
        s += buffer;
    }
    for (size_t i = 0; i < preview.size(); ++i) {
        const CellParam& p = preview[i];
        std::snprintf(buffer, sizeof buffer, "%d&%d&%d&%d&%d&%d", p.width, p.colour, p.row, p.headCol,
                      p.endCol, p.specific);
        s += buffer;
        if (i + 1 != preview.size())
            s += ',';
    }
    std::snprintf(buffer, sizeof buffer, ";%d", over ? 1 : 0);
    s += buffer;
    return s;
}

void GameLayerData::saveGameInfo() {
    // Without a board the text stored earlier stays as it is, and the log line appears once per
    // run.
    if (!gameBoard) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            eng::log("GameLayerData::saveGameInfo without a board: nothing saved");
        }
        return;
    }
    std::vector<CellParam> blocks;
    for (Cell* cell : gameBoard->cellList())
        blocks.push_back(cell->getCellParam());
    eng::UserDefault::getInstance().setStringForKey(
        kGameInfoKey, formatGameInfo(board::player::getCurScoreNum(), blocks,
                                     gameBoard->getRandomCellsParam(), isGameOver));
}

void GameLayerData::loadGameInfo() {
    std::string s = eng::UserDefault::getInstance().getStringForKey(kGameInfoKey, "");
    if (s.empty())
        return;
    std::vector<std::string> fields = split(s, ';');
    // Four fields are needed. A save without blocks has only three and is left unloaded, with the
    // members unchanged.
    if (fields.size() <= 3)
        return;
    std::vector<CellParam> blocks;
    std::vector<CellParam> preview;
    readRecords(fields[1], blocks);
    readRecords(fields[2], preview);
    // A damaged store must not reach the board index: records outside the grid or on top of
    // another (also one an earlier load left, since loading appends) are dropped, the rest kept.
    const std::vector<std::string> dropped =
        board::keepUsableRecords(savedCells, blocks, savedPreview, preview);
    if (!dropped.empty()) {
        std::string reasons;
        for (const std::string& reason : dropped)
            reasons += (reasons.empty() ? "" : ", ") + reason;
        eng::log("GameLayerData::loadGameInfo dropped %zu damaged record(s) of the saved board (%s)",
                 dropped.size(), reasons.c_str());
    }
    savedGameScore = readNumber(fields[0]);
    isGameOver = readNumber(fields[3]) != 0;
    historyTime = nowSeconds();
}

// Also resets the revive values kept by board::player, so they do not carry over into the next
// game. The tutorial step and the guided flag stay.
void GameLayerData::cleanGameInfo() {
    savedGameScore = 0;
    isGameOver = false;
    savedCells.clear();
    savedPreview.clear();
    eng::UserDefault::getInstance().setStringForKey(kGameInfoKey, "");
    board::player::setHasLoadVedioAds(false);
    board::player::setReviveBeforeScore(0);
    board::player::setReviveLaterAddScore(0);
    board::player::setUseReviveTimes(0);
    historyTime = nowSeconds();
}

// A loaded board with score 0 does not count as a game to resume.
bool GameLayerData::hasGameSaveStatus() const {
    return !savedCells.empty() && savedGameScore > 0 && !isGameOver;
}
