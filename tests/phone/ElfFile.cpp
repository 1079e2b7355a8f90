/*
 * Loads a whole ELF file into memory and walks its section headers, collecting needed libraries
 * from the dynamic section and names from the symbol tables. Structures are copied out through
 * readAt and names through stringAt, which both check against the file's size. A bad header or
 * section table sets the error and ends the read; a bad entry further on only ends the walk of its
 * own section.
 */
#include "tests/phone/ElfFile.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace phonetest {

namespace {

template <typename T>
bool readAt(const std::vector<char>& file, size_t offset, T& out) {
    // Subtracting after the first test avoids the overflow that offset + sizeof(T) could have.
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return false;
    // Copied rather than cast, since the offset need not be aligned for T.
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

std::string stringAt(const std::vector<char>& file, const Elf64_Shdr& table, size_t index) {
    if (index >= table.sh_size || table.sh_offset + index >= file.size())
        return {};
    const char* start = file.data() + table.sh_offset + index;
    // The name stops at its terminator, or where the table or the file ends if that comes first.
    const size_t limit = std::min<size_t>(table.sh_size - index, file.size() - (table.sh_offset + index));
    return std::string(start, strnlen(start, limit));
}

}  // namespace

ElfSymbols readElfSymbols(const std::string& path) {
    ElfSymbols out;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A file that cannot be opened gives an empty buffer, which the header check below then
    // reports.
    std::vector<char> file(in ? size_t(in.tellg()) : 0);
    in.seekg(0);
    in.read(file.data(), std::streamsize(file.size()));
    Elf64_Ehdr header{};
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        out.error = "not a 64-bit ELF file: " + path;
        return out;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (size_t i = 0; i < sections.size(); ++i)
        if (!readAt(file, header.e_shoff + i * sizeof(Elf64_Shdr), sections[i])) {
            out.error = "truncated section headers";
            return out;
        }
    for (const Elf64_Shdr& section : sections) {
        // For the section types read here, sh_link is the index of their string table, so it must
        // be in range before it is used.
        if (section.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        if (section.sh_type == SHT_DYNAMIC) {
            for (size_t at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size; at += sizeof(Elf64_Dyn)) {
                Elf64_Dyn entry{};
                if (!readAt(file, section.sh_offset + at, entry) || entry.d_tag == DT_NULL)
                    break;
                if (entry.d_tag == DT_NEEDED)
                    out.needed.push_back(stringAt(file, strings, entry.d_un.d_val));
            }
        } else if (section.sh_type == SHT_DYNSYM || section.sh_type == SHT_SYMTAB) {
            // Entry 0 of a symbol table is the reserved null symbol, so the walk starts at the
            // second.
            for (size_t at = sizeof(Elf64_Sym); at + sizeof(Elf64_Sym) <= section.sh_size;
                 at += sizeof(Elf64_Sym)) {
                Elf64_Sym symbol{};
                if (!readAt(file, section.sh_offset + at, symbol))
                    break;
                std::string name = stringAt(file, strings, symbol.st_name);
                const int binding = ELF64_ST_BIND(symbol.st_info);
                // Undefined symbols are imports and local ones cannot be linked against, so
                // neither counts as exported.
                if (section.sh_type == SHT_DYNSYM && symbol.st_shndx != SHN_UNDEF &&
                    (binding == STB_GLOBAL || binding == STB_WEAK))
                    out.exported.push_back(name);
                out.all.push_back(std::move(name));
            }
        }
    }
    return out;
}

}  // namespace phonetest
