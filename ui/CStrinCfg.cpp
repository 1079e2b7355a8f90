/*
 * Fills a key-to-text table from an XML file and answers lookups from it, falling back to the key.
 * The first lookup creates the table and so reads the file; a path set after that takes effect
 * only with another loadString(). The file is parsed completely before the table is touched, so a
 * syntax error leaves the old texts alone.
 */
#include "ui/CStrinCfg.h"

#include <tinyxml2.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

std::string CStrinCfg::m_strFile = "config/strMap.xml";

void CStrinCfg::loadString() {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (!files.isFileExist(m_strFile)) {
        return;
    }
    const std::string data = files.getStringFromFile(m_strFile);
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS) {
        eng::log("CStrinCfg::loadString %s: %s", m_strFile.c_str(), doc.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("string");
    if (!root) {
        eng::log("CStrinCfg::loadString %s: no <string> root", m_strFile.c_str());
        return;
    }
    int skipped = 0;
    for (const tinyxml2::XMLElement* item = root->FirstChildElement("item"); item;
         item = item->NextSiblingElement()) {
        const char* key = item->Attribute("key");
        const char* value = item->Attribute("value");
        if (!key || !value) {
            ++skipped;
            continue;
        }
        // When a key occurs twice, the later entry wins.
        m_map[key] = value;
    }
    if (skipped > 0) {
        eng::log("CStrinCfg::loadString %s: %d entries without key or value skipped", m_strFile.c_str(),
                 skipped);
    }
}

const char* CStrinCfg::operator[](const char* key) const {
    // A null key gives an empty string, so the result can always be used as a C string.
    if (!key) {
        return "";
    }
    auto it = m_map.find(key);
    return it == m_map.end() ? key : it->second.c_str();
}

const char* getLocalString(const char* key) {
    return (*CSingleton<CStrinCfg>::getInstance())[key];
}

std::string getLocalText(const std::string& key) {
    return getLocalString(key.c_str());
}

// Scans the text once, so inserted digits are never examined again. With 3, "%d of 10%" becomes "3
// of 10%": the last '%' has no 'd' after it and is copied.
std::string substituteNumber(const std::string& text, int value) {
    const std::string number = std::to_string(value);
    std::string result;
    result.reserve(text.size() + number.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd') {
            result += number;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}
