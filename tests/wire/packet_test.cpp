/*
 * Checks Packet's fixed-width integer readers and writers and its Field view, using a packet whose
 * last byte is 271. Readers of every width and sign are wrapped as plain function pointers that
 * return int64, so one table can hold all read cases. Write cases start from a packet filled with
 * 0xEE and compare every byte, so any stray write shows. Reads past the end take zero bytes,
 * writes past the end are dropped, and Field clamps its length to the last byte.
 */
#include "wire/packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace heming {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Distinct nonzero bytes at 16..23 and in the last four bytes, 268..271; zero elsewhere.
Packet ReaderFixture() {
  // A default Packet is all zero, which the fixture relies on for every byte it does not set.
  Packet p;
  const Bytes head = {0x81, 0x42, 0x13, 0x94, 0x25, 0xA6, 0x37, 0x78};
  const Bytes tail = {0xA1, 0xB2, 0xC3, 0xD4};
  std::copy(head.begin(), head.end(), p.Bytes.begin() + 16);
  std::copy(tail.begin(), tail.end(), p.Bytes.begin() + 268);
  return p;
}

using Reader = std::int64_t (*)(const Packet&, std::size_t);
// Lambdas without captures convert to plain function pointers, so they can be constexpr; widening
// to int64 keeps the sign of the signed readers.
constexpr Reader kU16LE = [](const Packet& p, std::size_t at) -> std::int64_t {
  return p.U16LE(at);
};
constexpr Reader kI16LE = [](const Packet& p, std::size_t at) -> std::int64_t {
  return p.I16LE(at);
};
constexpr Reader kU32LE = [](const Packet& p, std::size_t at) -> std::int64_t {
  return p.U32LE(at);
};
constexpr Reader kI32LE = [](const Packet& p, std::size_t at) -> std::int64_t {
  return p.I32LE(at);
};
constexpr Reader kU32BE = [](const Packet& p, std::size_t at) -> std::int64_t {
  return p.U32BE(at);
};
constexpr Reader kI32BE = [](const Packet& p, std::size_t at) -> std::int64_t {
  return p.I32BE(at);
};
// The fixture's 64-bit values all stay below 2^63.
constexpr Reader kU64LE = [](const Packet& p, std::size_t at) -> std::int64_t {
  // At offset 16 the top byte read is 0x78, below 0x80, so the cast does not wrap to a negative
  // number.
  return static_cast<std::int64_t>(p.U64LE(at));
};

// The reader name is used only in failure messages.
struct ReadCase {
  const char* reader;
  Reader read;
  std::size_t at;
  std::int64_t expected;
};

// Worked values: U16LE at 16 takes 0x81 as the low byte and 0x42 as the high byte, giving 0x4281.
// I16LE at 18 reads 0x9413, which is 37907 - 65536 = -27629. U32BE at 270 takes C3 and D4, then
// two zero bytes from past the end, giving 0xC3D40000.
const ReadCase kReadCases[] = {
    {"U16LE", kU16LE, 16, 0x4281},
    {"U16LE", kU16LE, 17, 0x1342},
    {"U16LE", kU16LE, 270, 0xD4C3},
    {"U16LE", kU16LE, 271, 0x00D4},  // byte 272 reads as zero
    {"U16LE", kU16LE, 272, 0},
    {"I16LE", kI16LE, 16, 0x4281},
    {"I16LE", kI16LE, 18, -27629},   // 0x9413
    {"I16LE", kI16LE, 270, -11069},  // 0xD4C3
    {"I16LE", kI16LE, 271, 0x00D4},  // the sign byte lies beyond the packet
    {"U32LE", kU32LE, 16, 0x94134281},
    {"U32LE", kU32LE, 19, 0x37A62594},
    {"U32LE", kU32LE, 268, 0xD4C3B2A1},
    {"U32LE", kU32LE, 269, 0x00D4C3B2},
    {"U32LE", kU32LE, 271, 0x000000D4},
    {"I32LE", kI32LE, 16, -1810677119},  // 0x94134281
    {"I32LE", kI32LE, 268, -725372255},  // 0xD4C3B2A1
    {"I32LE", kI32LE, 269, 0x00D4C3B2},
    {"U32BE", kU32BE, 16, 0x81421394},
    {"U32BE", kU32BE, 270, 0xC3D40000},
    {"U32BE", kU32BE, 271, 0xD4000000},
    {"I32BE", kI32BE, 16, -2126376044},  // 0x81421394
    {"I32BE", kI32BE, 20, 0x25A63778},
    {"I32BE", kI32BE, 269, -1295789056},  // 0xB2C3D400
    {"U64LE", kU64LE, 16, 0x7837A62594134281},
    {"U64LE", kU64LE, 18, 0x00007837A6259413},
    {"U64LE", kU64LE, 266, 0x0000D4C3B2A10000},
    {"U64LE", kU64LE, 268, 0x00000000D4C3B2A1},
    {"U64LE", kU64LE, 272, 0},
};

// EXPECT keeps the loop going after a failure, and the message names the failing reader and
// offset.
TEST(PacketNumbers, ReadersTakeTheirBytesInOrderAndZeroPastTheEnd) {
  const Packet p = ReaderFixture();
  for (const ReadCase& c : kReadCases) {
    EXPECT_EQ(c.read(p, c.at), c.expected) << c.reader << " at " << c.at;
  }
}

struct WriteCase {
  const char* name;
  void (*write)(Packet&);
  std::size_t at;
  Bytes bytes;  // what lands from `at` on; every other byte keeps its old value
};

// Cases near the end straddle it. SetU32BE at 269 writes 11 22 33 into 269..271 and drops 44.
// SetU32LE at 272 writes nothing.
const WriteCase kWriteCases[] = {
    {"SetU16LE 16", [](Packet& p) { p.SetU16LE(16, 0xBEEF); }, 16, {0xEF, 0xBE}},
    {"SetU32LE 16", [](Packet& p) { p.SetU32LE(16, 0x11223344); }, 16, {0x44, 0x33, 0x22, 0x11}},
    {"SetU32BE 16", [](Packet& p) { p.SetU32BE(16, 0x11223344); }, 16, {0x11, 0x22, 0x33, 0x44}},
    {"SetU64LE 16",
     [](Packet& p) { p.SetU64LE(16, 0x0102030405060708); },
     16,
     {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
    {"SetU16LE 271", [](Packet& p) { p.SetU16LE(271, 0xBEEF); }, 271, {0xEF}},
    {"SetU32LE 270", [](Packet& p) { p.SetU32LE(270, 0x11223344); }, 270, {0x44, 0x33}},
    {"SetU32BE 269", [](Packet& p) { p.SetU32BE(269, 0x11223344); }, 269, {0x11, 0x22, 0x33}},
    {"SetU64LE 266",
     [](Packet& p) { p.SetU64LE(266, 0x0102030405060708); },
     266,
     {0x08, 0x07, 0x06, 0x05, 0x04, 0x03}},
    {"SetU64LE 270", [](Packet& p) { p.SetU64LE(270, 0x0102030405060708); }, 270, {0x08, 0x07}},
    {"SetU32LE 272", [](Packet& p) { p.SetU32LE(272, 0x11223344); }, 272, {}},
};

// Each case gets a fresh packet so bytes from one case cannot leak into the next. ASSERT ends the
// whole test at the first byte that differs.
TEST(PacketNumbers, WritersPutTheirBytesInOrderAndNothingPastTheEnd) {
  for (const WriteCase& c : kWriteCases) {
    Packet p;
    // No writer here emits 0xEE, so an overwritten neighbour byte cannot pass by accident.
    p.Bytes.fill(0xEE);
    c.write(p);
    Packet expected;
    expected.Bytes.fill(0xEE);
    // When the expected bytes are empty and at is 272, begin() + 272 is end(), and the copy does
    // nothing.
    std::copy(c.bytes.begin(), c.bytes.end(), expected.Bytes.begin() + c.at);
    for (std::size_t i = 0; i < Packet::kSize; ++i) {
      ASSERT_EQ(p[i], expected[i]) << c.name << ": byte " << i;
    }
  }
}

// Field returns a span of at most the remaining bytes, and an empty span when at is 272 or beyond.
TEST(PacketField, IsClampedToTheLastByte) {
  Packet p;
  p[268] = 0x96;
  p[269] = 0x3C;
  p[270] = 0x5A;
  p[271] = 0xA5;
  struct Case {
    std::size_t at;
    std::size_t length;
    Bytes expected;
  };
  const Case cases[] = {
      {268, 4, {0x96, 0x3C, 0x5A, 0xA5}},
      {270, 10, {0x5A, 0xA5}},
      {270, 2, {0x5A, 0xA5}},
      {270, 1, {0x5A}},
      {271, 1, {0xA5}},
      {271, 300, {0xA5}},
      {271, std::numeric_limits<std::size_t>::max(), {0xA5}},
      {272, 1, {}},
      {272, 10, {}},
      {300, 4, {}},
  };
  for (const Case& c : cases) {
    const std::span<const std::uint8_t> field = p.Field(c.at, c.length);
    EXPECT_EQ(Bytes(field.begin(), field.end()), c.expected) << c.at << "+" << c.length;
    // Only a non-empty span has a data pointer worth comparing.
    if (!field.empty()) {
      EXPECT_EQ(field.data(), p.Bytes.data() + c.at) << "a view into the packet";
    }
  }
  // A field starting at 0 with the full size spans the whole packet.
  EXPECT_EQ(p.Field(0, Packet::kSize).size(), Packet::kSize);
}

}  // namespace
}  // namespace heming
