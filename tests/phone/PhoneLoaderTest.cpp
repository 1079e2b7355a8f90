// The phone library in a real JVM, loaded as an app loads it: the app's classes live in a class
// loader of their own (as in an app's package), not on the system class path, and one of them
// loads the library. A thread the library attaches itself still finds the app's classes, and
// the assets come through the Java side's source.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/phone/PhoneLibrary.h"

namespace {

using phonetest::StderrCapture;

constexpr const char* kAppClass = "org/hostapp/cpp/FunctionLibrary";
constexpr int64_t kFrameNanos = 16'666'667;
// What the splash says when it reads no asset at all (the textures may still be in the cache
// from an earlier life of the library).
constexpr const char* kNoLanguageList =
    "MultiLanguageManager::init no language list db/language_support.json";

JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;  // the main thread's, which made the VM
jobject gLoader = nullptr;
std::filesystem::path gEvents;

// The library's entry points, looked up in the copy the JVM loaded.
struct EntryPoints {
    void (*init)(JNIEnv*, jclass, jobject, jstring, jstring, jstring, jfloat) = nullptr;
    void (*surfaceCreated)(JNIEnv*, jclass) = nullptr;
    void (*surfaceChanged)(JNIEnv*, jclass, jint, jint) = nullptr;
    jboolean (*drawFrame)(JNIEnv*, jclass, jlong) = nullptr;
    void (*destroy)(JNIEnv*, jclass) = nullptr;
} gLib;

std::string describeException(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return "";
    env->ExceptionDescribe();
    env->ExceptionClear();
    return "a Java exception (above)";
}

// A class of the app, through the app's loader ("org.hostapp.phone.PhoneAssets").
jclass appClass(const char* binaryName) {
    jclass loaderClass = gEnv->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        gEnv->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jstring name = gEnv->NewStringUTF(binaryName);
    auto type = static_cast<jclass>(gEnv->CallObjectMethod(gLoader, loadClass, name));
    describeException(gEnv);
    gEnv->DeleteLocalRef(name);
    gEnv->DeleteLocalRef(loaderClass);
    return type;
}

// new org.hostapp.phone.PhoneAssets(path)
jobject phoneAssets(const std::string& path) {
    jclass type = appClass("org.hostapp.phone.PhoneAssets");
    if (!type)
        return nullptr;
    jmethodID constructor = gEnv->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
    jstring text = gEnv->NewStringUTF(path.c_str());
    jobject assets = constructor ? gEnv->NewObject(type, constructor, text) : nullptr;
    describeException(gEnv);
    return assets;
}

// The VM with nothing of the app on its class path; the app's package (host.jar) in a
// URLClassLoader, whose DesktopHost loads the library with System.load.
class LoaderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = "-Djava.class.path=" + std::string(PHONE_LOADER_EMPTY_DIR);
        std::string headless = "-Djava.awt.headless=true";
        std::string check = "-Xcheck:jni";
        std::vector<JavaVMOption> options(3);
        options[0].optionString = classPath.data();
        options[1].optionString = headless.data();
        options[2].optionString = check.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        ASSERT_EQ(JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&gEnv), &args), JNI_OK);

        // URLClassLoader.newInstance(new URL[] {new File(jar).toURI().toURL()})
        jclass fileClass = gEnv->FindClass("java/io/File");
        jclass uriClass = gEnv->FindClass("java/net/URI");
        jclass urlClass = gEnv->FindClass("java/net/URL");
        jclass loaderClass = gEnv->FindClass("java/net/URLClassLoader");
        jstring jar = gEnv->NewStringUTF(PHONE_LOADER_APP_JAR);
        jobject file =
            gEnv->NewObject(fileClass, gEnv->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"), jar);
        ASSERT_EQ(describeException(gEnv), "");
        jobject uri = gEnv->CallObjectMethod(file, gEnv->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
        ASSERT_EQ(describeException(gEnv), "");
        jobject url = gEnv->CallObjectMethod(uri, gEnv->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
        ASSERT_EQ(describeException(gEnv), "");
        jobjectArray urls = gEnv->NewObjectArray(1, urlClass, url);
        jobject loader = gEnv->CallStaticObjectMethod(
            loaderClass,
            gEnv->GetStaticMethodID(loaderClass, "newInstance", "([Ljava/net/URL;)Ljava/net/URLClassLoader;"),
            urls);
        ASSERT_EQ(describeException(gEnv), "");
        ASSERT_NE(loader, nullptr);
        gLoader = gEnv->NewGlobalRef(loader);

        gEvents = std::filesystem::temp_directory_path() /
                  ("phone-loader-events-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".jsonl");
        std::filesystem::remove(gEvents);
        jclass host = appClass("org.hostapp.desktop.DesktopHost");
        ASSERT_NE(host, nullptr);
        jmethodID start = gEnv->GetStaticMethodID(
            host, "start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z");
        ASSERT_NE(start, nullptr);
        jstring library = gEnv->NewStringUTF(PHONE_LIBRARY);
        jstring noConfig = gEnv->NewStringUTF("");
        jstring events = gEnv->NewStringUTF(gEvents.c_str());
        ASSERT_TRUE(gEnv->CallStaticBooleanMethod(host, start, library, noConfig, events));
        ASSERT_EQ(describeException(gEnv), "");

        void* handle = dlopen(PHONE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(handle, nullptr) << "the JVM did not load " << PHONE_LIBRARY;
        const auto find = [handle](const char* name, auto& function) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            ASSERT_NE(function, nullptr) << name;
        };
        find("Java_org_hostapp_phone_PhoneLib_nativeInit", gLib.init);
        find("Java_org_hostapp_phone_PhoneLib_nativeSurfaceCreated", gLib.surfaceCreated);
        find("Java_org_hostapp_phone_PhoneLib_nativeSurfaceChanged", gLib.surfaceChanged);
        find("Java_org_hostapp_phone_PhoneLib_nativeDrawFrame", gLib.drawFrame);
        find("Java_org_hostapp_phone_PhoneLib_nativeDestroy", gLib.destroy);
    }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new LoaderEnvironment());

class PhoneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gLib.init, nullptr);
        writable = std::filesystem::temp_directory_path() /
                   ("phone-loader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
    }
    void TearDown() override { std::filesystem::remove_all(writable); }

    void init(jobject assets) {
        jstring folder = gEnv->NewStringUTF(writable.c_str());
        jstring language = gEnv->NewStringUTF("en");
        jstring country = gEnv->NewStringUTF("US");
        gLib.init(gEnv, nullptr, assets, folder, language, country, 1.0f);
        gEnv->DeleteLocalRef(folder);
        gEnv->DeleteLocalRef(language);
        gEnv->DeleteLocalRef(country);
    }
    // The splash's load list takes a frame per file: 200 frames read all of it.
    static void play(JNIEnv* env, int frames) {
        gLib.surfaceCreated(env, nullptr);
        gLib.surfaceChanged(env, nullptr, 360, 640);
        int64_t now = 1'000'000'000;
        for (int i = 0; i < frames; ++i)
            gLib.drawFrame(env, nullptr, now += kFrameNanos);
    }

    std::filesystem::path writable;
};

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

int linesWith(const std::vector<std::string>& lines, const std::string& text) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// The setting is faithful: a native thread's FindClass does not see the app's classes.
TEST_F(PhoneLoaderTest, TheAppsClassesAreNotOnTheSystemClassPath) {
    bool found = true;
    std::thread([&] {
        JNIEnv* env = nullptr;
        ASSERT_EQ(gVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        jclass type = env->FindClass(kAppClass);
        found = type != nullptr;
        env->ExceptionClear();
        gVm->DetachCurrentThread();
    }).join();
    EXPECT_FALSE(found);
    EXPECT_NE(appClass("org.hostapp.cpp.FunctionLibrary"), nullptr);
}

// The game runs its frames on a native thread nobody attached: the library attaches it on its
// first Java call, finds the app's service classes through the kept class loader (the
// analytics events reach the Java side), and reads every asset from the app package.
// (The frame entry points never read their JNIEnv, so this thread passes none.)
TEST_F(PhoneLoaderTest, AThreadTheLibraryAttachesFindsTheAppsClassesAndAssets) {
    jobject assets = phoneAssets(PHONE_LOADER_APP_PACKAGE);
    ASSERT_NE(assets, nullptr);
    StderrCapture log;
    init(assets);
    gEnv->DeleteLocalRef(assets);
    bool attachedBefore = true;
    bool attachedAfter = false;
    std::thread([&] {
        JNIEnv* env = nullptr;
        attachedBefore = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
        play(nullptr, 200);
        attachedAfter = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
        gLib.destroy(nullptr, nullptr);
    }).join();
    const std::vector<std::string> lines = log.lines();
    EXPECT_FALSE(attachedBefore);
    EXPECT_TRUE(attachedAfter);
    EXPECT_FALSE(anyLineHas(lines, "JavaCalls: missing method org/hostapp/"))
        << ::testing::PrintToString(lines);
    EXPECT_FALSE(anyLineHas(lines, "cannot load")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(anyLineHas(lines, kNoLanguageList)) << ::testing::PrintToString(lines);
    EXPECT_TRUE(anyLineHas(lines, "PhoneHost::init: assets the Java side's asset source"))
        << ::testing::PrintToString(lines);
    std::ifstream in(gEvents);
    std::stringstream events;
    events << in.rdbuf();
    EXPECT_NE(events.str().find("{\"name\":\"game_loading\""), std::string::npos) << events.str();
}

// The other asset arguments a real Java side may hand over, on its own (attached) thread: each
// problem is said once, however many files are asked for.
TEST_F(PhoneLoaderTest, AssetArgumentsOfTheJavaSide) {
    struct Case {
        const char* what;
        std::function<jobject()> assets;
        std::string line;  // "" for none
        bool assetsRead;
    };
    const std::string missingPackage = (writable / "none.zip").string();
    const std::vector<Case> cases = {
        {"a folder name", [] { return gEnv->NewStringUTF(PHONE_LOADER_ASSET_DIR); }, "", true},
        {"a package that cannot be opened", [&] { return phoneAssets(missingPackage); },
         "PhoneAssets: cannot open the app package \"" + missingPackage + "\"", false},
        {"a package closed before init: its methods throw",
         [] {
             jobject assets = phoneAssets(PHONE_LOADER_APP_PACKAGE);
             gEnv->CallVoidMethod(assets, gEnv->GetMethodID(gEnv->GetObjectClass(assets), "close", "()V"));
             describeException(gEnv);
             return assets;
         },
         "JavaObject: exists (Ljava/lang/String;)Z threw; its answer is the default", false},
        {"an object without read",
         [] {
             jclass objectClass = gEnv->FindClass("java/lang/Object");
             return gEnv->NewObject(objectClass, gEnv->GetMethodID(objectClass, "<init>", "()V"));
         },
         "PhoneHost::init: the asset source has no read (Ljava/lang/String;)[B; every asset reads as missing",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StderrCapture log;
        jobject assets = c.assets();
        ASSERT_NE(assets, nullptr);
        init(assets);
        gEnv->DeleteLocalRef(assets);
        play(gEnv, 120);
        gLib.destroy(gEnv, nullptr);
        const std::vector<std::string> lines = log.lines();
        if (!c.line.empty()) {
            EXPECT_EQ(linesWith(lines, c.line), 1) << ::testing::PrintToString(lines);
        }
        EXPECT_EQ(anyLineHas(lines, kNoLanguageList), !c.assetsRead) << ::testing::PrintToString(lines);
        EXPECT_TRUE(anyLineHas(lines, "PhoneHost::destroy: the application ended after 120 frames"));
    }
}

}  // namespace
