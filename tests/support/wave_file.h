/*
 * Builds a whole mono 16-bit PCM wave image in memory, little-endian field by field, and writes it
 * in one call. False means the file did not open or the write came up short.
 */
#pragma once

#include <QFile>
#include <QString>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace heming::testing {

// Writes a mono 16-bit wave file of a steady sine tone, `seconds` long at 16 kHz.
inline bool WriteTone(const QString& path, double frequency, double seconds, double amplitude) {
  constexpr int kRate = 16000;
  // The count truncates, so half a second gives 8000 samples of 2 bytes each.
  const auto count = static_cast<std::uint32_t>(seconds * kRate);
  QByteArray bytes;
  auto put = [&bytes](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  bytes.append("RIFF");
  // The RIFF size counts everything after its first 8 bytes: the 36 remaining header bytes plus
  // the sample bytes.
  put(36 + count * 2, 4);
  bytes.append("WAVEfmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(kRate, 4);
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  bytes.append("data");
  put(count * 2, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const double s = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / kRate);
    // Samples go through int16 first so that negative values keep their two's-complement bits when
    // written as two bytes.
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767.0)), 2);
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace heming::testing
