#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace heming {

// How a window message travels between two windows: a post is written and left,
// a send waits for the receiver's result.
enum class MessageKind : std::uint32_t {
  kPost = 1,
  kSend = 2,
};

struct WindowMessage {
  MessageKind Kind = MessageKind::kPost;
  std::uint32_t Number = 0;
  std::int32_t WParam = 0;
  std::int32_t LParam = 0;

  friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};

// One message on the wire: u32 kind, u32 number, i32 wParam, i32 lParam, little-endian.
inline constexpr std::size_t kWindowFrameSize = 16;
using WindowFrame = std::array<std::uint8_t, kWindowFrameSize>;

WindowFrame EncodeWindowFrame(const WindowMessage& message);

// Empty for anything but exactly one frame of a known kind.
std::optional<WindowMessage> DecodeWindowFrame(std::span<const std::uint8_t> bytes);

// The i32 a receiver answers to a send.
std::array<std::uint8_t, 4> EncodeWindowResult(std::int32_t result);
std::int32_t DecodeWindowResult(std::span<const std::uint8_t, 4> bytes);

}  // namespace heming
