/*
 * Gives language tests a known start: asset root, settings, device locale and language singletons
 * are all set up again around each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/UserDefault.h"
#include "ui/CStrinCfg.h"
#include "ui/DeviceLocale.h"
#include "ui/MultiLanguageManager.h"

// A fresh language manager, string table and in-memory settings store over the small asset
// tree in tests/data/ui/lang, with the device reporting whatever the test says.
class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(GAME_TEST_DATA_DIR "/ui/lang");
        eng::UserDefault::setStorePath("");
        // Destroying the instance makes the next access open a new store with the path set above.
        eng::UserDefault::destroyInstance();
        resetLanguageState();
        setDevice("en", "us");
    }

    void TearDown() override {
        resetLanguageState();
        setDeviceLocaleSource({});
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance().setAssetRoot(_savedRoot);
    }

    // The string file path is static and survives the destroyed table, so it is set back by hand
    // for tests that pointed it elsewhere.
    static void resetLanguageState() {
        MultiLanguageManager::destroyInstance();
        CSingleton<CStrinCfg>::destroyInstance();
        CStrinCfg::setStringFile("config/strMap.xml");
    }

    // Captures copies, because the source is called long after the arguments are gone.
    static void setDevice(const std::string& language, const std::string& country) {
        setDeviceLocaleSource([language, country] { return DeviceLocale{language, country}; });
    }

    // Device and stored choice must be set before this call, since init() picks the language from
    // them.
    static MultiLanguageManager* startLanguages() {
        MultiLanguageManager* manager = MultiLanguageManager::getInstance();
        manager->init("db/language_support.json");
        return manager;
    }

private:
    std::string _savedRoot;
};
