#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "ui/LanguageId.h"

// One row of the language picker's list.
struct LanguageEntry {
    LanguageId id = language::english;
    std::string name;  // as the picker shows it
    bool supported = false;
};

// Which language the interface speaks: the list a build offers (db/language_support.json), the
// choice at start (the stored "game_lang", else the device's language) and the switch, which
// loads the language's string file and posts "notify_language".
class MultiLanguageManager : public eng::Ref {
public:
    static constexpr int kMaxLanguages = 23;
    static constexpr const char* kLanguageKey = "game_lang";
    static constexpr const char* kLanguageChangedNotification = "notify_language";

    static MultiLanguageManager* getInstance();
    // For tests: the next getInstance() starts from nothing.
    static void destroyInstance();

    // Builds the list from the support file at `path`, chooses the language and loads its strings.
    void init(const char* path);
    // Makes `id` current (stored when `save`) and loads its string file, or English's when the
    // list has no supported row for it. The id stays current even then: images still follow it.
    void loadLanguage(LanguageId id, bool save);
    // The player's switch: stored, then "notify_language" is posted.
    void changeLanguage(LanguageId id);

    ~MultiLanguageManager() override = default;
    virtual LanguageId getCurLanguageType() const { return _curLanguageType; }
    virtual void setCurLanguageType(LanguageId id) { _curLanguageType = id; }
    virtual int getSupportLanguageCount() const { return _supportLanguageCount; }
    virtual void setSupportLanguageCount(int count);

    std::string getCurLanguageString() const { return toString(_curLanguageType); }
    static std::string toString(LanguageId id) { return language::fileStem(id); }
    static LanguageId parse(const char* typeName) { return language::fromTypeName(typeName); }
    bool isLanguageSupport(LanguageId id) const;

    const std::string& getLanguageFont() const { return getLanguageFont(_curLanguageType); }
    const std::string& getLanguageFont(LanguageId id) const;
    void bindLanguageFont(LanguageId id, const char* fontFile);

    // The first getSupportLanguageCount() rows are valid.
    const std::array<LanguageEntry, kMaxLanguages>& getDisplayNameList() const { return _languages; }

    // The language the device reports, the default when nothing is stored.
    static LanguageId deviceLanguage();

private:
    MultiLanguageManager();
    void readSupportList(const char* path);
    void addLanguage(LanguageId id, const std::string& name);

    LanguageId _curLanguageType = language::english;
    int _supportLanguageCount = 0;
    std::array<std::string, kMaxLanguages> _fonts;
    std::array<LanguageEntry, kMaxLanguages> _languages;
};
