/*
 * Converts between GBK bytes and UTF-16 units through lookup tables that BuildTables fills once.
 * It asks iconv for every single byte and every lead/trail pair, then inverts the results into a
 * per-unit code table. GetTables holds the tables for the rest of the process, so each public
 * function reads shared, unchanging data: decoders index the forward tables and encoders the
 * reverse one. If iconv cannot be opened, only ASCII decodes and encodes; every other byte decodes
 * as U+FFFD and every other character encodes as "?".
 */
#include "wire/gbk.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <vector>

namespace heming::gbk {

namespace {

constexpr int kLeadFirst = 0x81;
constexpr int kLeadLast = 0xFE;
constexpr int kTrailFirst = 0x40;
constexpr int kTrailLast = 0xFE;
// There are 191 trail values per lead, 0x40..0xFE. A pair's slot is (lead - 0x81) * 191 + (trail -
// 0x40), e.g. 0xB0 0xA1 gives 47 * 191 + 97 = 9074.
constexpr int kTrailCount = kTrailLast - kTrailFirst + 1;
constexpr std::uint16_t kQuestionMark = '?';

struct Tables {
  std::array<char16_t, 256> single{};
  std::vector<char16_t> pairs;         // [lead - 0x81][trail - 0x40]
  std::vector<std::uint16_t> to_code;  // UTF-16 unit -> code, 0 = none
  std::vector<bool> has_code;
};

// Resets the converter's shift state, then converts one byte or pair. The result is kept only when
// all input was consumed and exactly one UTF-16 unit (2 bytes) came out; a failure, leftover input
// or a surrogate pair yields U+FFFD.
char16_t ConvertOne(iconv_t cd, const unsigned char* in, std::size_t in_len) {
  char16_t out[4];
  char* in_ptr = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
  char* out_ptr = reinterpret_cast<char*>(out);
  std::size_t in_left = in_len;
  std::size_t out_left = sizeof(out);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  if (r == static_cast<std::size_t>(-1) || in_left != 0 || out_left != sizeof(out) - 2) {
    return kReplacement;
  }
  return out[0];
}

std::unique_ptr<Tables> BuildTables() {
  auto t = std::make_unique<Tables>();
  // Every pair starts as U+FFFD, so a slot iconv never fills decodes as the replacement, and so
  // does the whole table when iconv is missing.
  t->pairs.assign((kLeadLast - kLeadFirst + 1) * kTrailCount, kReplacement);
  t->to_code.assign(0x10000, 0);
  t->has_code.assign(0x10000, false);

  iconv_t cd = iconv_open("UTF-16LE", "GBK");
  for (int b = 0; b < 128; ++b) t->single[b] = static_cast<char16_t>(b);
  for (int b = 128; b < 256; ++b) t->single[b] = kReplacement;
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    for (int b = 128; b < 256; ++b) {
      const unsigned char in[1] = {static_cast<unsigned char>(b)};
      t->single[b] = ConvertOne(cd, in, 1);
    }
    for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
      for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
        // Trail 0x7F is never converted, so its slots keep U+FFFD.
        if (trail == 0x7F) continue;
        const unsigned char in[2] = {static_cast<unsigned char>(lead),
                                     static_cast<unsigned char>(trail)};
        t->pairs[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)] = ConvertOne(cd, in, 2);
      }
    }
    iconv_close(cd);
  }

  // Singles are inverted before pairs and the first code found for a unit is kept, so a unit
  // reachable both ways encodes as its single byte. U+FFFD itself never gets a code.
  for (int b = 0; b < 256; ++b) {
    const char16_t ch = t->single[b];
    if (ch != kReplacement && !t->has_code[ch]) {
      t->to_code[ch] = static_cast<std::uint16_t>(b);
      t->has_code[ch] = true;
    }
  }
  for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
    for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
      const char16_t ch = t->pairs[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)];
      if (ch != kReplacement && !t->has_code[ch]) {
        t->to_code[ch] = static_cast<std::uint16_t>(lead << 8 | trail);
        t->has_code[ch] = true;
      }
    }
  }
  return t;
}

// Constant data built on first use; never changes afterwards.
const Tables& GetTables() {
  // A function-local static is initialised once, even with concurrent first callers, and the
  // tables live until exit.
  static const std::unique_ptr<Tables> tables = BuildTables();
  return *tables;
}

}  // namespace

char16_t DecodeByte(std::uint8_t byte) { return GetTables().single[byte]; }

char16_t DecodePair(std::uint8_t lead, std::uint8_t trail) {
  // Out-of-range bytes return U+FFFD before any indexing, so every byte pair is a valid argument.
  if (lead < kLeadFirst || lead > kLeadLast || trail < kTrailFirst || trail > kTrailLast) {
    return kReplacement;
  }
  return GetTables().pairs[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)];
}

std::uint16_t Code(char16_t ch) {
  const Tables& t = GetTables();
  return t.has_code[ch] ? t.to_code[ch] : kQuestionMark;
}

bool Encodable(char16_t ch) { return GetTables().has_code[ch]; }

std::u16string Decode(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    // A high byte pairs with the next one only if that pair decodes; otherwise it is taken alone.
    // E.g. for 0x81 0x7F the pair gives U+FFFD, so 0x81 is decoded by itself and 0x7F follows as
    // ASCII.
    if (b >= 128 && i + 1 < bytes.size() && DecodePair(b, bytes[i + 1]) != kReplacement) {
      out.push_back(DecodePair(b, static_cast<std::uint8_t>(bytes[i + 1])));
      ++i;
    } else {
      out.push_back(DecodeByte(b));
    }
  }
  return out;
}

std::string Encode(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t ch : text) {
    const std::uint16_t code = Code(ch);
    // Codes above 0xFF go out high byte first, while a missing character becomes the single byte
    // "?".
    if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
  }
  return out;
}

}  // namespace heming::gbk
