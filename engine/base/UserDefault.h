#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The per-app key-value settings store: typed values, each read with a default and each setter
// a committed write. Backed by SQLite (WAL, synchronous=NORMAL), one table of (key, type, value);
// reads come from an in-memory copy loaded at open. A store that SQLite reports corrupt or not a
// database is moved aside (kept) and replaced; one that cannot be opened for writing (read-only
// folder, full disk) is read as it stands and then keeps working in memory.
class UserDefault {
public:
    enum class Type { Int, Bool, Float, Double, String };
    struct Entry {
        Type type = Type::Int;
        int64_t integer = 0;  // Int and Bool
        double real = 0;      // Float and Double
        std::string text;     // String
    };

    // Opens (creating when needed) the store at `path`; an empty path keeps it in memory only.
    explicit UserDefault(const std::string& path);
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // The process-wide store, opened on first use at the configured path.
    static UserDefault& getInstance();
    // Chooses the file of the process-wide store; takes effect at the next getInstance()
    // after destroyInstance() (or the first one).
    static void setStorePath(const std::string& path);
    static std::string getStorePath();
    // Closes the process-wide store; the next getInstance() opens it again.
    static void destroyInstance();
    // settings.db in the app's writable folder ($XDG_DATA_HOME or ~/.local/share, then jewel-blocks/)
    static std::string defaultStorePath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const { return _entries.count(key) != 0; }
    void deleteValueForKey(const std::string& key);
    const std::map<std::string, Entry>& entries() const { return _entries; }

    // False when the store lives in memory only (no path, or the file cannot be written).
    bool isPersistent() const { return _db != nullptr && !_memoryOnly; }
    const std::string& path() const { return _path; }

private:
    bool openDatabase();
    bool openReadOnly();
    bool loadEntries();
    void quarantineCorruptFile();
    void closeDatabase();
    void write(const std::string& key, const Entry& entry);
    void reportWriteFailure(int code);
    const Entry* find(const std::string& key) const;

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    bool _memoryOnly = false;
    bool _writeFailureLogged = false;
    std::map<std::string, Entry> _entries;
};

}  // namespace eng
