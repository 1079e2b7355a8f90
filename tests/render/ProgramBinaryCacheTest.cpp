// The renderer's programs loaded from saved driver binaries: the same picture as compiled ones,
// and a damaged, stale or refused file costs one log line and a compile, never a picture.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/desktop/GLContext.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GL.h"
#include "engine/render/ProgramBinaryCache.h"
#include "tests/render/RenderFixture.h"

namespace fs = std::filesystem;
using eng::ProgramBinaryCache;

namespace {

// SetUp sets this for each test. getGarbledBinary must have the exact signature of the GL entry
// point, with no room for a context argument, so it finds the real function here.
PFNGLGETPROGRAMBINARYOESPROC s_realGet = nullptr;

// A driver whose binaries it will not take back: the bytes it gives are changed before the cache
// sees them, so the file is whole and consistent, and only the driver can refuse it.
void GL_APIENTRY getGarbledBinary(GLuint program, GLsizei size, GLsizei* length, GLenum* format,
                                  void* binary) {
    // The real call goes first, so length and format are the driver's own and only the bytes are
    // replaced.
    s_realGet(program, size, length, format, binary);
    if (length && *length > 0)
        std::memset(binary, 0x5a, size_t(*length));
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// SetUp draws the reference with the cache off, then points the cache at an empty folder of the
// test's own and starts collecting log lines. Each test draws again and judges three things: the
// pixels, the lines logged and the age of the saved files.
class ProgramBinaryCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // SDL looks up GL functions for a current context, so this comes before the two lookups
        // and the first draw.
        ASSERT_TRUE(eng::desktop::GLContext::getInstance().ensureOffscreen());
        functions.getBinary =
            reinterpret_cast<PFNGLGETPROGRAMBINARYOESPROC>(SDL_GL_GetProcAddress("glGetProgramBinaryOES"));
        functions.loadBinary =
            reinterpret_cast<PFNGLPROGRAMBINARYOESPROC>(SDL_GL_GetProcAddress("glProgramBinaryOES"));
        s_realGet = functions.getBinary;
        // The process id and the test name keep parallel runs out of each other's files;
        // remove_all drops what an earlier process with the same id may have left.
        folder =
            fs::temp_directory_path() / ("program-binaries-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // The cache's state is static and outlives a test, so it is turned off here. The reference
        // has to come from compiled programs, or the tests would compare the cache with itself.
        ProgramBinaryCache::turnOff();
        reference = draw();  // compiled, nothing saved
        ProgramBinaryCache::configure(folder.string(), functions);
        if (!ProgramBinaryCache::isOn())
            GTEST_SKIP() << "this GL offers no program binaries (GL_OES_get_program_binary, a format)";
        // Set last, so lines logged by the reference draw or by configure are not counted. The
        // lambda holds `this`, so TearDown has to remove it before the fixture dies; GoogleTest
        // runs TearDown after a skip too.
        eng::logging::setCapture([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        eng::logging::setCapture(nullptr);
        ProgramBinaryCache::turnOff();
        fs::remove_all(folder);
        RenderTest::TearDown();
    }

    // A fresh renderer's first frame (so its programs are linked or loaded now): a picture with
    // a filtered texture and a stencil cut at an alpha threshold, which takes the second program.
    static eng::Image draw() {
        auto* root = eng::Node::create();
        auto* quad = eng::Sprite::create("quad.png");
        quad->setPosition(8, 8);
        quad->setScale(1.5f);
        root->addChild(quad);
        auto* clip = eng::ClippingNode::create(eng::Sprite::create("disc.png"));
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(40, 16);
        auto* fill = eng::LayerColor::create(eng::Color4B(40, 200, 90, 255), 32, 32);
        fill->setPosition(-16, -16);
        clip->addChild(fill);
        root->addChild(clip);
        eng::FrameBuffer target;
        if (!target.create(64, 32))
            return {};
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
        eng::Renderer renderer;
        renderer.beginFrame(eng::Rect(0, 0, 64, 32), eng::Size(64, 32), eng::Color4B(0, 0, 0, 255), true,
                            eng::Size(64, 32));
        root->visit(renderer, eng::AffineTransform::IDENTITY, 0);
        renderer.endFrame();
        eng::Image image = target.read();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return image;
    }

    fs::path binaryOf(const char* program) const { return folder / (std::string(program) + ".bin"); }

    // Marks both files as old: a file the renderer saves again is new.
    void ageFiles() const {
        // A day old against the one hour savedAgain allows leaves room for coarse file times and
        // slow runs. Both files must exist, since last_write_time throws for a missing one.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
        for (const char* program : {"plain", "alpha-test"})
            fs::last_write_time(binaryOf(program), old);
    }
    // Means something only after ageFiles: without it the first save is also less than an hour
    // old.
    bool savedAgain(const char* program) const {
        return fs::last_write_time(binaryOf(program)) >
               fs::file_time_type::clock::now() - std::chrono::hours(1);
    }

    // The driver's own entry points, kept so a test can swap one and later configure the cache
    // with the real pair again.
    ProgramBinaryCache::Functions functions;
    fs::path folder;
    eng::Image reference;
    // Grows with each captured line; tests clear it just before the draw whose lines they count.
    std::vector<std::string> logs;
};

TEST_F(ProgramBinaryCacheTest, TheSecondStartLoadsWhatTheFirstSavedAndDrawsTheSame) {
    EXPECT_EQ(draw().pixels, reference.pixels);  // compiled, then saved
    ASSERT_TRUE(fs::is_regular_file(binaryOf("plain")));
    ASSERT_TRUE(fs::is_regular_file(binaryOf("alpha-test")));
    ageFiles();

    // Equal pixels could come from a compile as well, so the file times decide: a load leaves the
    // files a day old, a compile writes them anew.
    const eng::Image loaded = draw();
    EXPECT_EQ(loaded.pixels, reference.pixels);
    EXPECT_FALSE(savedAgain("plain")) << "compiled instead of loaded";
    EXPECT_FALSE(savedAgain("alpha-test")) << "compiled instead of loaded";
    // The streamed part runs only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(ProgramBinaryCacheTest, AnUnusableFileIsLoggedOnceAndReplacedByACompile) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* logged;
    };
    // Each way of spoiling the file gets past the checks the others fail, and the expected text
    // pins down which check caught it. The 4096 bytes, for one, are long enough for a header but
    // do not begin like one.
    const Case cases[] = {
        {"empty", [](const fs::path& file) { writeAll(file, ""); }, "shorter than its header"},
        {"cut inside its header", [](const fs::path& file) { writeAll(file, readAll(file).substr(0, 12)); },
         "shorter than its header"},
        {"cut inside the driver's bytes",
         [](const fs::path& file) {
             // One byte less leaves the header whole, so the length it records is one more than
             // what follows.
             const std::string bytes = readAll(file);
             writeAll(file, bytes.substr(0, bytes.size() - 1));
         },
         "length does not match"},
        {"a byte changed",
         [](const fs::path& file) {
             std::string bytes = readAll(file);
             // Flipping one bit is sure to change the byte and keeps the file's length.
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
             writeAll(file, bytes);
         },
         "checksum does not match"},
        {"another file's bytes", [](const fs::path& file) { writeAll(file, std::string(4096, 'x')); },
         "not a program binary of this game"},
        {"a folder in its place",
         [](const fs::path& file) {
             // create_directory cannot replace a regular file, so the file goes first.
             fs::remove(file);
             fs::create_directory(file);
         },
         "is not usable"},
        {"the other program's binary",
         [this](const fs::path& file) {
             // This copy is whole and its checksum holds; only what the file records about its
             // shaders can give it away.
             fs::copy_file(binaryOf("alpha-test"), file, fs::copy_options::overwrite_existing);
         },
         "made for other shaders or another driver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from nothing, so the damage of the previous one cannot carry over.
        fs::remove_all(folder);
        draw();  // saves both
        c.spoil(binaryOf("plain"));
        logs.clear();
        EXPECT_EQ(draw().pixels, reference.pixels);
        // Only "plain" was spoiled, so a second line would mean the other program failed to load
        // as well. An ASSERT, because logs[0] is read next.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(c.logged), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(binaryOf("plain").string()), std::string::npos) << logs[0];
        // Saved anew, and good: the next start loads it quietly.
        ageFiles();
        logs.clear();
        EXPECT_EQ(draw().pixels, reference.pixels);
        EXPECT_TRUE(logs.empty()) << logs.front();
        EXPECT_FALSE(savedAgain("plain"));
    }
}

TEST_F(ProgramBinaryCacheTest, ABinaryTheDriverRefusesIsCompiledInstead) {
    ProgramBinaryCache::Functions garbling = functions;
    // Loading stays the driver's own. The cache computes its checksum over bytes already garbled,
    // so the file passes every check before the driver's.
    garbling.getBinary = &getGarbledBinary;
    ProgramBinaryCache::configure(folder.string(), garbling);
    draw();  // saves what the driver cannot read
    // With the real function back, the files saved after the refusal are good ones, which the last
    // draw then loads.
    ProgramBinaryCache::configure(folder.string(), functions);

    EXPECT_EQ(draw().pixels, reference.pixels);
    ASSERT_EQ(logs.size(), 2u);  // one for each program
    for (const std::string& line : logs)
        EXPECT_NE(line.find("was refused by the driver"), std::string::npos) << line;
    // GL keeps an error until it is read, so one left by the refused load would show up at some
    // later, unrelated check.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ageFiles();
    logs.clear();
    EXPECT_EQ(draw().pixels, reference.pixels);
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(ProgramBinaryCacheTest, AFolderThatCannotBeWrittenIsLoggedOnceAndProgramsStillCompile) {
    // A regular file where a parent folder is needed makes creating "programs" fail even for a
    // user whom permission bits would not stop.
    const fs::path blocker = folder.string() + "-file";
    writeAll(blocker, "not a folder");
    ProgramBinaryCache::configure((blocker / "programs").string(), functions);
    EXPECT_EQ(draw().pixels, reference.pixels);
    // Two draws compile two programs each, yet one line is expected for all the failed saves.
    EXPECT_EQ(draw().pixels, reference.pixels);
    // The blocker lies beside `folder`, so TearDown does not delete it; it goes before the ASSERT
    // that could leave the test early.
    fs::remove(blocker);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("cannot save the program binary"), std::string::npos) << logs[0];
}

}  // namespace
