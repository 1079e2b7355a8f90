/*
 * Keeps the process's JavaVM pointer, gives each thread its JNIEnv and converts strings between
 * UTF-8 and Java's UTF-16. onLibraryLoaded() stores the pointer before anything else, because
 * currentEnv() returns null until it is set. Text passes through single code points in both
 * directions, and malformed sequences or lone surrogates become U+FFFD instead of an error.
 */
#include "engine/jni/JniRuntime.h"

#include <atomic>

#include "engine/jni/AppClasses.h"
#include "engine/jni/JavaCalls.h"
#include "engine/jni/JniBackend.h"

namespace eng::jni {

namespace {
std::atomic<JavaVM*> gVm{nullptr};

// Detaches a thread this library attached, when the thread ends.
struct ThreadAttachment {
    // Stays null on threads that were attached already, such as Java's own, so they are not
    // detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm)
            vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

// Decodes one UTF-8 sequence; malformed bytes become U+FFFD.
char32_t decodeUtf8(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= text.size()) {  // truncated at the end
        i = text.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Stops on the byte that broke the sequence, so it is read again as a lead: E2 41 42
            // gives U+FFFD, then A and B.
            i += k;
            return 0xFFFD;
        }
        // Each following byte adds six bits: E2 82 AC goes through 0x2 and 0x82 to 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    return code;
}

void appendUtf8(std::string& out, char32_t code) {
    // Expects a code point up to 0x10FFFF that is no surrogate, which toUtf8() ensures. U+00E9
    // becomes C3 A9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
}  // namespace

JavaVM* getJavaVM() {
    return gVm.load();
}
void setJavaVM(JavaVM* vm) {
    gVm.store(vm);
}

JNIEnv* currentEnv() {
    JavaVM* vm = getJavaVM();
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK)
        return env;
    // Only a detached thread goes on to be attached; any other status, such as an unsupported
    // version, gives null.
    if (status != JNI_EDETACHED)
        return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    // Set only after a successful attach, so that the thread's end undoes it. Later calls on this
    // thread succeed at GetEnv() and do not attach again.
    tAttachment.vm = vm;
    return env;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    std::u16string units;
    // UTF-16 never needs more units than UTF-8 has bytes, so this is enough for the whole text.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t code = decodeUtf8(utf8, i);
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
            code -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (code >> 10));
            units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text)
        return {};
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearPendingException(env);
        return {};
    }
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t code = chars[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives back 0x1F600, and the extra step of i skips
            // the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;  // a lone surrogate
        }
        appendUtf8(out, code);
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

jint onLibraryLoaded(JavaVM* vm, const std::vector<std::string>& appClasses) {
    setJavaVM(vm);
    JNIEnv* env = nullptr;
    if (!appClasses.empty() && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        useAppClassLoader(env, appClasses);
    // A backend set before the library loads stays in place.
    if (!getBackend())
        setBackend(std::make_shared<JniBackend>());
    return JNI_VERSION_1_6;
}

bool clearPendingException(JNIEnv* env) {
    // The result says whether an exception was pending, which is how callStatic() tells a throw
    // from an answer.
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

}  // namespace eng::jni
