#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng::jni {

// The parameter bundle of a typed analytics event (android.os.Bundle on the Java side).
// Entries are put in this order; a later key overwrites an earlier one on the Java side.
struct JavaBundle {
    using Value = std::variant<std::string, int, double, bool>;
    std::vector<std::pair<std::string, Value>> entries;

    void putString(std::string key, std::string value) {
        entries.emplace_back(std::move(key), std::move(value));
    }
    void putInt(std::string key, int value) { entries.emplace_back(std::move(key), value); }
    void putDouble(std::string key, double value) { entries.emplace_back(std::move(key), value); }
    void putBoolean(std::string key, bool value) { entries.emplace_back(std::move(key), value); }
    bool operator==(const JavaBundle&) const = default;
};

// A byte[] argument (a font file's bytes, say).
struct JavaBytes {
    std::vector<uint8_t> bytes;
    bool operator==(const JavaBytes&) const = default;
};

// One argument of a static call; the descriptor says how it is passed.
using JavaArg = std::variant<bool, int, float, double, std::string, JavaBundle, JavaBytes>;
using JavaArgs = std::vector<JavaArg>;

// What a static call answered; monostate for a void method. A null array comes back empty.
using JavaResult = std::variant<std::monostate, bool, int, float, double, std::string, std::vector<int32_t>,
                                std::vector<uint8_t>>;

// The return type of a method descriptor: 'V', 'Z', 'I', 'F', 'D', 'L' (a string), 'i' (int[]),
// 'b' (byte[]) or 0 when the descriptor is malformed or returns anything else.
char returnKind(const std::string& descriptor);

}  // namespace eng::jni
