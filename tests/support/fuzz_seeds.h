#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Lets the fuzzers start from the tests' hand-written bytes: with HEMING_FUZZ_SEEDS set
// to a folder, every fixture handed here becomes a file there, named by its contents.
inline void SaveFuzzSeed(std::span<const std::uint8_t> bytes) {
  const char* folder = std::getenv("HEMING_FUZZ_SEEDS");
  if (folder == nullptr || *folder == '\0') return;
  const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  char name[17];
  std::snprintf(name, sizeof name, "%016zx", std::hash<std::string_view>{}(contents));
  const std::string path = std::string(folder) + "/" + name;
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}
