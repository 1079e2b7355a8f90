/*
 * Keeps typed settings in a map and mirrors each change to an SQLite table, so getters never touch
 * the file. The constructor opens the database, prepares the two write statements and loads the
 * rows; a corrupt file is moved aside and the open tried once more, and other failures fall back
 * to a read-only load followed by memory-only use. Setters go through write(), which updates the
 * map first and the table second. getInstance() creates the shared store lazily from
 * configuredPath(), and destroyInstance() closes it.
 */
#include "engine/base/UserDefault.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// How long a statement waits for another connection's lock before it gives up with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 3000;

// These names are stored in the type column. Changing one makes parseType reject the rows already
// written under the old name, and loadEntries then skips them.
const char* typeName(UserDefault::Type type) {
    switch (type) {
        case UserDefault::Type::Int:
            return "int";
        case UserDefault::Type::Bool:
            return "bool";
        case UserDefault::Type::Float:
            return "float";
        case UserDefault::Type::Double:
            return "double";
        case UserDefault::Type::String:
            return "string";
    }
    return "string";
}

// The inverse of typeName, found by trying each type. A null or unknown name returns false and
// leaves `type` as it was.
bool parseType(const char* text, UserDefault::Type& type) {
    std::string name = text ? text : "";
    for (auto candidate : {UserDefault::Type::Int, UserDefault::Type::Bool, UserDefault::Type::Float,
                           UserDefault::Type::Double, UserDefault::Type::String}) {
        if (name == typeName(candidate)) {
            type = candidate;
            return true;
        }
    }
    return false;
}

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT.
bool isCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// "file:" URI of a path, opened without locks or a -shm file.
std::string immutableUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        // Other bytes are percent-encoded, since a bare '?', '#' or '%' in the path would change
        // how the URI is read. A space, 0x20, becomes %20. The unsigned char keeps bytes above 127
        // valid for isalnum and as indexes into `hex`.
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xf];
        }
    }
    return uri + "?immutable=1";
}

// The default path is worked out at the first call, not during static initialization. The
// reference lets setStorePath assign to it.
std::string& configuredPath() {
    static std::string path = UserDefault::defaultStorePath();
    return path;
}

std::unique_ptr<UserDefault>& instance() {
    static std::unique_ptr<UserDefault> store;
    return store;
}

}  // namespace

UserDefault::UserDefault(const std::string& path) : _path(path) {
    if (_path.empty()) {
        _memoryOnly = true;
        return;
    }
    if (openDatabase() && loadEntries())
        return;

    // The error code has to be read while the handle is still open. Only corruption moves the file
    // aside; a locked or unwritable one stays where it is.
    if (_db && isCorruption(sqlite3_errcode(_db))) {
        quarantineCorruptFile();
        // Drops rows read before the damage was met; the fresh file does not hold them.
        _entries.clear();
        if (openDatabase() && loadEntries())
            return;
    }
    // Copied into a string because the message belongs to the handle closed next.
    std::string reason = _db ? sqlite3_errmsg(_db) : "out of memory";
    closeDatabase();
    _memoryOnly = true;
    // What can still be read is kept, so an unwritable store loses nothing it had.
    bool read = openReadOnly();
    // The handle served only to load the values. Closing it also resets _db, which must not be
    // left pointing at a read-only connection.
    closeDatabase();
    if (read) {
        log("UserDefault: cannot open settings store %s for writing (%s); read its %zu values, changes are "
            "kept in memory only",
            _path.c_str(), reason.c_str(), _entries.size());
    } else {
        log("UserDefault: cannot open settings store %s (%s); settings are kept in memory only",
            _path.c_str(), reason.c_str());
    }
}

UserDefault::~UserDefault() {
    closeDatabase();
}

// On failure the handle may stay open, so that the constructor can read its error; the caller has
// to close it.
bool UserDefault::openDatabase() {
    std::error_code ignored;
    // A bare file name has no parent to create. A folder that cannot be made shows up as a failed
    // open just below.
    fs::path parent = fs::path(_path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ignored);

    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    // Set before the setup statements, as they may already have to wait for another connection.
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // SQLite reads the file lazily, so one that is not a database usually fails here and not at
    // the open. The value column has no declared type and therefore no conversion: the string
    // "007" stays text instead of becoming 7. The table must exist before the statements below can
    // be prepared.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";
    if (sqlite3_exec(_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           &_upsert, nullptr) != SQLITE_OK) {
        return false;
    }
    return sqlite3_prepare_v2(_db, "DELETE FROM settings WHERE key = ?1", -1, &_delete, nullptr) == SQLITE_OK;
}

bool UserDefault::openReadOnly() {
    // A plain read-only open also reads what a killed process left in the write-ahead log, but it
    // needs the -shm index file, which a read-only folder or a full disk may not let it make.
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK && loadEntries())
        return true;
    // A failed open can still leave a handle, which would leak once the next open overwrites _db.
    // Rows from the partial load go as well.
    closeDatabase();
    _entries.clear();
    // Immutable: no locks and no -shm, just the main file (which holds every value a clean exit
    // left: the last connection folds the log into it when it closes).
    if (sqlite3_open_v2(immutableUri(_path).c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK &&
        loadEntries()) {
        return true;
    }
    _entries.clear();
    return false;
}

// Adds the rows to _entries and returns true only when the last one was reached. After an error
// part way the rows already read remain, so callers clear them before another attempt.
bool UserDefault::loadEntries() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, type, value FROM settings", -1, &select, nullptr) != SQLITE_OK) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        Entry entry;
        // A row without a usable key or type is skipped but stays in the file; it does not fail
        // the load.
        if (!key || !parseType(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)), entry.type)) {
            log("UserDefault: skipping a malformed row in %s", _path.c_str());
            continue;
        }
        switch (entry.type) {
            case Type::Int:
            case Type::Bool:
                entry.integer = sqlite3_column_int64(select, 2);
                break;
            case Type::Float:
            case Type::Double:
                entry.real = sqlite3_column_double(select, 2);
                break;
            case Type::String: {
                const unsigned char* text = sqlite3_column_text(select, 2);
                // SQLite owns the column text only until the next step, so it is copied here. A
                // NULL value reads as an empty string.
                entry.text = text ? reinterpret_cast<const char*>(text) : "";
                break;
            }
        }
        _entries[key] = std::move(entry);
    }
    // An unfinalized statement would make sqlite3_close refuse to close the connection.
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

// Renames the file with a local time stamp, closing the connection first so that nothing still
// uses it.
void UserDefault::quarantineCorruptFile() {
    closeDatabase();
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string moved = _path + ".corrupt-" + stamp;
    std::error_code ec;
    // A second quarantine within the same second gets -1, then -2 and so on; the rename could
    // otherwise replace the earlier copy.
    for (int n = 1; fs::exists(moved, ec); ++n)
        moved = _path + ".corrupt-" + stamp + "-" + std::to_string(n);
    fs::rename(_path, moved, ec);
    // The log and index files follow under the new name, so the moved database keeps its log and
    // the fresh one does not meet a stale one. Their errors go to a separate variable because `ec`
    // still holds the result of the main rename.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(_path + suffix, ignored))
            fs::rename(_path + suffix, moved + suffix, ignored);
    }
    if (ec) {
        log("UserDefault: settings store %s is corrupt and could not be moved aside (%s)", _path.c_str(),
            ec.message().c_str());
    } else {
        log("UserDefault: settings store %s is corrupt; kept it as %s and started a fresh one", _path.c_str(),
            moved.c_str());
    }
}

// Statements are finalized before the connection, which would not close with them open. Null
// pointers are accepted and the members are reset, so a repeated call does nothing.
void UserDefault::closeDatabase() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = nullptr;
    _delete = nullptr;
    if (_db)
        sqlite3_close(_db);
    _db = nullptr;
}

// Logs once per store object; on a full disk each setter would otherwise add a line.
void UserDefault::reportWriteFailure(int code) {
    if (_writeFailureLogged)
        return;
    _writeFailureLogged = true;
    log("UserDefault: cannot write settings store %s (%s); changes are kept in memory", _path.c_str(),
        sqlite3_errstr(code));
}

// The map is updated first, so getters see the new value even when the file write fails. With no
// transaction open, the single step below commits on its own.
void UserDefault::write(const std::string& key, const Entry& entry) {
    _entries[key] = entry;
    if (_memoryOnly || !_upsert)
        return;
    // Parameters can only be bound on a statement that has been reset.
    sqlite3_reset(_upsert);
    sqlite3_bind_text(_upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // SQLITE_STATIC avoids a copy and is valid because typeName returns string literals.
    sqlite3_bind_text(_upsert, 2, typeName(entry.type), -1, SQLITE_STATIC);
    switch (entry.type) {
        case Type::Int:
        case Type::Bool:
            sqlite3_bind_int64(_upsert, 3, entry.integer);
            break;
        case Type::Float:
        case Type::Double:
            sqlite3_bind_double(_upsert, 3, entry.real);
            break;
        case Type::String:
            sqlite3_bind_text(_upsert, 3, entry.text.c_str(), static_cast<int>(entry.text.size()),
                              SQLITE_TRANSIENT);
            break;
    }
    int rc = sqlite3_step(_upsert);
    // Ends the statement so that it holds no lock between writes; `rc` already keeps the result of
    // the step.
    sqlite3_reset(_upsert);
    if (rc != SQLITE_DONE)
        reportWriteFailure(rc);
}

// The pointer leads into the map: it survives the insertion of other keys but not the erasure of
// its own.
const UserDefault::Entry* UserDefault::find(const std::string& key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

// An Int counts as a bool, true when nonzero; a stored real or string gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Entry* e = find(key);
    if (!e || (e->type != Type::Bool && e->type != Type::Int))
        return defaultValue;
    return e->integer != 0;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Entry* e = find(key);
    if (!e)
        return defaultValue;
    constexpr int low = std::numeric_limits<int>::min();
    constexpr int high = std::numeric_limits<int>::max();
    switch (e->type) {
        case Type::Int:
        case Type::Bool:
            // setIntegerForKey cannot store such a value, but the file's column is 64-bit.
            // 3000000000 reads as 2147483647.
            if (e->integer < low || e->integer > high) {
                log("UserDefault: %s holds %lld, beyond an int; read as %d", key.c_str(),
                    static_cast<long long>(e->integer), e->integer < 0 ? low : high);
                return e->integer < 0 ? low : high;
            }
            return static_cast<int>(e->integer);
        case Type::Float:
        case Type::Double:
            // Tested before the range, because comparisons with NaN are false and it would reach
            // the cast.
            if (std::isnan(e->real)) {
                log("UserDefault: %s holds no number; read as %d", key.c_str(), defaultValue);
                return defaultValue;
            }
            // Bounds one past an int's, exact as doubles: what truncates into an int is read as it is.
            if (e->real <= static_cast<double>(low) - 1.0 || e->real >= static_cast<double>(high) + 1.0) {
                log("UserDefault: %s holds %.15g, beyond an int; read as %d", key.c_str(), e->real,
                    e->real < 0 ? low : high);
                return e->real < 0 ? low : high;
            }
            // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<int>(e->real);
        case Type::String:
            return defaultValue;
    }
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    double value = getDoubleForKey(key, defaultValue);
    constexpr double high = std::numeric_limits<float>::max();
    // Converting a double beyond float's range is undefined, so it is clamped, infinities
    // included. NaN fails this comparison and passes through as NaN.
    if (std::fabs(value) > high) {
        log("UserDefault: %s holds %.15g, beyond a float; read as %g", key.c_str(), value,
            value < 0 ? -high : high);
        return static_cast<float>(value < 0 ? -high : high);
    }
    return static_cast<float>(value);
}

// A Bool gives the default here, unlike in getIntegerForKey, which reads it as 0 or 1.
double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Entry* e = find(key);
    if (!e)
        return defaultValue;
    switch (e->type) {
        case Type::Int:
            return static_cast<double>(e->integer);
        case Type::Float:
        case Type::Double:
            return e->real;
        case Type::Bool:
        case Type::String:
            return defaultValue;
    }
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Entry* e = find(key);
    return e && e->type == Type::String ? e->text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    write(key, Entry{Type::Bool, value ? 1 : 0, 0, {}});
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    write(key, Entry{Type::Int, value, 0, {}});
}

// Every float is exact as a double, so getFloatForKey returns the same value.
void UserDefault::setFloatForKey(const std::string& key, float value) {
    write(key, Entry{Type::Float, 0, static_cast<double>(value), {}});
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    write(key, Entry{Type::Double, 0, value, {}});
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    write(key, Entry{Type::String, 0, 0, value});
}

// A missing key is no error: a DELETE that matches no row still ends in SQLITE_DONE.
void UserDefault::deleteValueForKey(const std::string& key) {
    _entries.erase(key);
    if (_memoryOnly || !_delete)
        return;
    sqlite3_reset(_delete);
    sqlite3_bind_text(_delete, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_delete);
    sqlite3_reset(_delete);
    if (rc != SQLITE_DONE)
        reportWriteFailure(rc);
}

// The reference is valid until destroyInstance(); callers must not hold it beyond that.
UserDefault& UserDefault::getInstance() {
    auto& store = instance();
    if (!store)
        store = std::make_unique<UserDefault>(configuredPath());
    return *store;
}

// Changes the path alone; a store that is already open keeps its file.
void UserDefault::setStorePath(const std::string& path) {
    configuredPath() = path;
}

std::string UserDefault::getStorePath() {
    return configuredPath();
}

void UserDefault::destroyInstance() {
    instance().reset();
}

// The name is appended directly, so the folder has to end with its separator.
std::string UserDefault::defaultStorePath() {
    return FileUtils::getInstance().getWritablePath() + "settings.db";
}

}  // namespace eng
