#pragma once

#include <string>
#include <vector>

namespace phonetest {

// What the dynamic linker sees of a 64-bit ELF shared library (read from the file itself, so
// the check needs no binutils and reads a library of any architecture).
struct ElfSymbols {
    std::vector<std::string> needed;    // DT_NEEDED, in order
    std::vector<std::string> exported;  // defined global or weak symbols of .dynsym
    std::vector<std::string> all;       // every name of .symtab and .dynsym (empty .symtab when stripped)
    std::string error;                  // why the file could not be read
};

ElfSymbols readElfSymbols(const std::string& path);

}  // namespace phonetest
