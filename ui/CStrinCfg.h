#pragma once

#include <map>
#include <string>

#include "ui/CSingleton.h"

// The string table: text by key, filled from XML string files. Loading a file adds and replaces
// keys but never removes one, so a key a translation lacks keeps the text loaded before it.
class CStrinCfg {
public:
    // The file the next loadString() reads.
    static void setStringFile(const std::string& file) { m_strFile = file; }
    static std::string m_strFile;

    // Reads m_strFile (under the asset root); a missing or malformed file changes nothing.
    void loadString();
    // The text for `key`, or `key` itself (the very pointer) when the table lacks it. The
    // returned text stays valid until that key's text is replaced.
    const char* operator[](const char* key) const;
    bool hasKey(const std::string& key) const { return m_map.count(key) != 0; }
    size_t size() const { return m_map.size(); }

private:
    friend class CSingleton<CStrinCfg>;
    CStrinCfg() { loadString(); }

    std::map<std::string, std::string> m_map;
};

// Every text the player reads comes through here: the current language's text for `key`, or the
// key itself (the very pointer passed in) when no string file defines it.
const char* getLocalString(const char* key);
inline const char* getLocalString(const std::string& key) = delete;  // would dangle: pass c_str()

// The same as a copy, for keys built at run time ("rate_feedback_item_" + n): safe to keep after
// the key's own string is gone.
std::string getLocalText(const std::string& key);

// `text` with every "%d" replaced by `value`; every other '%' stays as it is. Translations are
// data, never printf formats.
std::string substituteNumber(const std::string& text, int value);
