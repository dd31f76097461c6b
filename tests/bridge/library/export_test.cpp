// The shared library a host loads: it exports CreateJSApiService alone, and
// the suite core-library functions it imports are bound to the executable
// that loads it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The names of the symbols that the shared library at |path| defines in its
// dynamic symbol table with a global or weak binding: what it exports.
// Empty when the file is not a 64-bit ELF file with such a table.
std::vector<std::string> ExportedSymbols(const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  Elf64_Ehdr header;
  if (image.size() < sizeof header) return names;
  std::memcpy(&header, image.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return names;
  auto section = [&](std::size_t index) {
    Elf64_Shdr entry{};
    const std::size_t at = header.e_shoff + index * header.e_shentsize;
    if (at + sizeof entry <= image.size()) std::memcpy(&entry, image.data() + at, sizeof entry);
    return entry;
  };
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr symbols = section(i);
    if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym)) continue;
    const Elf64_Shdr strings = section(symbols.sh_link);
    for (std::size_t at = symbols.sh_offset + symbols.sh_entsize;
         at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size && at + sizeof(Elf64_Sym) <= image.size();
         at += symbols.sh_entsize) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, image.data() + at, sizeof symbol);
      const unsigned binding = ELF64_ST_BIND(symbol.st_info);
      const bool exported = binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE;
      if (!exported || symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.sh_size) continue;
      names.emplace_back(image.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = dlopen(JSPRESAPI_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (library_) dlclose(library_);
  }
  void* library_ = nullptr;
};

TEST_F(ExportTest, CreateJSApiServiceIsExportedWithCLinkage) {
  EXPECT_NE(dlsym(library_, "CreateJSApiService"), nullptr);
}

TEST(ExportedSymbolsTest, AreCreateJSApiServiceAlone) {
  EXPECT_EQ(ExportedSymbols(JSPRESAPI_PATH), std::vector<std::string>{"CreateJSApiService"});
}

}  // namespace
