/*
 * Stores linked GL programs on disk in the driver's own form and gives them back when they still
 * fit. A file is a fixed header followed by the driver's bytes; save fills the header and load
 * checks it field by field before the driver sees anything. Both take the folder and the entry
 * points from one shared state that configure sets, and an empty folder there means off. The mutex
 * guards only that state, not GL calls or file access. No failure goes further than a log line:
 * load returns 0 and save gives up.
 */
#include "engine/render/ProgramBinaryCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/render/ExtensionList.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A binary is a few KB; anything near this is not one of ours.
constexpr size_t kMaxFileBytes = size_t(4) << 20;
// Exactly eight bytes with no terminator and a zero inside, so it must be compared with memcmp,
// not as a string.
constexpr char kMagic[8] = {'J', 'B', 'P', 'R', 'O', 'G', '\0', '1'};

// What precedes the driver's bytes in a file.
struct Header {
    // The struct is copied to and from the file byte for byte, so its field order and sizes are
    // the file format. The fields add up to 32 bytes: a file of 5032 bytes must have length 5000.
    char magic[8];
    uint32_t format;
    uint32_t length;    // of the driver's bytes that follow
    uint64_t key;       // the sources and the driver it was made for
    uint64_t checksum;  // of the driver's bytes
};

// Folder and functions change together under the mutex: either both are set or both are empty.
struct State {
    std::mutex mutex;
    std::string folder;
    ProgramBinaryCache::Functions functions;
    bool saveFailureLogged = false;
};

// Built on first use, which C++ makes safe when several threads arrive at once.
State& state() {
    static State s;
    return s;
}

uint64_t hashOf(std::string_view bytes) {
    return std::hash<std::string_view>()(bytes);
}

std::string glString(GLenum name) {
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on failure, for example without a current context, and a
    // std::string cannot be built from null.
    return text ? text : "";
}

// A binary is only good for the driver that made it: a driver update changes its version string.
uint64_t keyOf(const std::string& sources) {
    std::string key = sources;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        // The zero byte marks where one part ends, so "ab" with "c" and "a" with "bc" do not give
        // the same key text.
        key += '\0';
        key += glString(name);
    }
    return hashOf(key);
}

// Clears errors left by earlier calls, so that the next glGetError speaks only of the calls made
// after this. The loop is bounded because a context that is lost or missing may keep reporting an
// error.
void drainErrors() {
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Mesa offers the extension but no format when its shader cache is off.
bool driverOffersBinaries() {
    if (!hasExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "GL_OES_get_program_binary"))
        return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    drainErrors();
    return formats > 0;
}

}  // namespace

void ProgramBinaryCache::configure(const std::string& folder, const Functions& functions) {
    // The driver is asked last, only when the other conditions hold, and before the lock is taken.
    // Turning the cache off passes an empty folder and so makes no GL call.
    const bool usable =
        !folder.empty() && functions.getBinary && functions.loadBinary && driverOffersBinaries();
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.folder = usable ? folder : "";
    if (usable && s.folder.back() != '/')
        s.folder += '/';
    s.functions = usable ? functions : Functions();
    // A new configuration may log one save failure again.
    s.saveFailureLogged = false;
}

void ProgramBinaryCache::turnOff() {
    configure("", Functions());
}

bool ProgramBinaryCache::isOn() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.folder.empty();
}

// Takes the mutex itself, which is not recursive: never call it with the lock held.
std::string ProgramBinaryCache::pathOf(const std::string& name) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.folder.empty() ? "" : s.folder + name + ".bin";
}

GLuint ProgramBinaryCache::load(const std::string& name, const std::string& sources) {
    const std::string path = pathOf(name);
    std::error_code ec;
    // symlink_status looks at the name itself, so a dangling link counts as present and is not
    // mistaken for a first start.
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return 0;
    PFNGLPROGRAMBINARYOESPROC loadBinary = nullptr;
    {
        // The pointer is copied out so that the slow work below runs without the lock.
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        loadBinary = s.functions.loadBinary;
    }
    // Removing the file keeps the next start from failing on it again and leaves the name free for
    // a new save.
    auto reject = [&](const std::string& why) -> GLuint {
        log("Renderer: the program binary \"%s\" %s; compiling the program", path.c_str(), why.c_str());
        fs::remove(path, ec);
        return 0;
    };
    std::string bytes;
    std::string error;
    if (!readBoundedFile(path, kMaxFileBytes, bytes, error))
        return reject("is not usable (" + error + ")");
    Header header{};
    // Must come before the copy and the substr, which both rely on a full header being there.
    if (bytes.size() < sizeof header)
        return reject("is damaged (shorter than its header)");
    // Copied rather than cast, since the string's buffer need not be aligned for the 64-bit
    // fields.
    std::memcpy(&header, bytes.data(), sizeof header);
    const std::string_view payload = std::string_view(bytes).substr(sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0)
        return reject("is damaged (not a program binary of this game)");
    if (header.length != payload.size() || header.length == 0)
        return reject("is damaged (its length does not match)");
    if (header.checksum != hashOf(payload))
        return reject("is damaged (its checksum does not match)");
    if (header.key != keyOf(sources))
        return reject("was made for other shaders or another driver");
    // Without this, an old error from unrelated drawing would make a good binary look refused
    // below.
    drainErrors();
    GLuint program = glCreateProgram();
    loadBinary(program, header.format, payload.data(), GLint(payload.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Both checks matter: an unknown format raises a GL error, while a binary the driver no longer
    // accepts may only leave the link status false.
    if (glGetError() != GL_NO_ERROR || linked != GL_TRUE) {
        glDeleteProgram(program);
        drainErrors();
        return reject("was refused by the driver");
    }
    return program;
}

void ProgramBinaryCache::save(const std::string& name, const std::string& sources, GLuint program) {
    const std::string path = pathOf(name);
    if (path.empty() || !program)
        return;
    State& s = state();
    PFNGLGETPROGRAMBINARYOESPROC getBinary = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        getBinary = s.functions.getBinary;
    }
    // Logs the first failure only, as every program would likely fail for the same reason. It
    // locks the mutex, so it must be called without it.
    auto fail = [&](const std::string& why) {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (std::exchange(s.saveFailureLogged, true))
            return;
        log("Renderer: cannot save the program binary \"%s\" (%s); programs are compiled at each start",
            path.c_str(), why.c_str());
    };
    drainErrors();
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    // The limit leaves room for the header, so a file written here never exceeds the size that
    // load accepts.
    if (glGetError() != GL_NO_ERROR || length <= 0 || size_t(length) > kMaxFileBytes - sizeof(Header))
        return fail("the driver gives none");
    std::vector<char> bytes(sizeof(Header) + size_t(length));
    GLsizei written = 0;
    GLenum format = 0;
    // The driver writes behind the space kept for the header, so header and payload go out in one
    // write.
    getBinary(program, length, &written, &format, bytes.data() + sizeof(Header));
    if (glGetError() != GL_NO_ERROR || written <= 0 || written > length)
        return fail("the driver gives none");
    // The driver may write less than it announced; the spare tail is cut so that the length
    // matches the file when load compares them.
    bytes.resize(sizeof(Header) + size_t(written));
    const std::string_view payload(bytes.data() + sizeof(Header), size_t(written));
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = format;
    header.length = uint32_t(written);
    header.key = keyOf(sources);
    header.checksum = hashOf(payload);
    std::memcpy(bytes.data(), &header, sizeof header);

    // Written whole under another name, then renamed: a start that reads it meanwhile, or two
    // games starting at once, never see half a file.
    std::error_code ec;
    // An error here is not checked, because a missing folder shows up when the file below cannot
    // be written.
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The process id and thread hash keep writers of the same program from sharing a temporary
    // file.
    const std::string temporary = path + "." + std::to_string(getpid()) + "-" +
                                  std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id())) +
                                  ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // A failed open or write leaves the stream failed, so this one test covers them too. The
        // inner scope closes the file before the rename.
        if (!out.flush()) {
            out.close();
            fs::remove(temporary, ec);
            return fail(ec ? ec.message() : "cannot write into its folder");
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return fail("cannot put it in place");
    }
}

}  // namespace eng
