/*
 * Tests the connection transport. DataArrival feeds raw bytes into the receive ring, or into the
 * proxy buffer before the packet phase, and TakeReceivedPacket pulls whole 272-byte packets out of
 * the ring. SendPacket queues outgoing packets for RemovePacketToSend, and NoteReceivedPacket
 * keeps echo bytes and writes log lines. Each test starts from a fresh ConnectionState with
 * PacketPhase set, so bytes go to the ring unless a test clears it. Packets carry a tag at two
 * places, so a packet that comes out cut or shifted fails the comparison.
 */
#include "net/transport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "wire/gbk.h"

namespace heming {
namespace {

// Puts the tag at byte 20 and at byte 271, the last of the 272, so both the front and the tail of
// a packet are checked after it passes through a ring.
Packet Numbered(std::uint8_t command, std::uint8_t tag) {
  Packet p = MakePacket(command);
  p[20] = tag;
  p[271] = tag;
  return p;
}

// Joins the packets back to back, as they would arrive on the wire.
std::vector<std::uint8_t> Concat(std::initializer_list<Packet> packets) {
  std::vector<std::uint8_t> out;
  for (const Packet& p : packets) out.insert(out.end(), p.Bytes.begin(), p.Bytes.end());
  return out;
}

class TransportTest : public ::testing::Test {
 protected:
  // Tests start in the packet phase; only the proxy test clears it.
  void SetUp() override { state.PacketPhase = true; }
  ConnectionState state;
};

TEST_F(TransportTest, ChunkOf300BytesGivesOnePacketAndKeepsTheRest) {
  const Packet first = Numbered(6, 1);
  const Packet second = Numbered(6, 2);
  std::vector<std::uint8_t> stream = Concat({first, second});

  // The 300 bytes hold one whole 272-byte packet plus 28 bytes of the next one, and storing them
  // raises the receive task flag.
  ASSERT_EQ(DataArrival(state, std::span(stream).first(300)), ArrivalResult::kStored);
  EXPECT_TRUE(state.Tasks.ReceiveTask.Flag);
  Packet taken;
  ASSERT_TRUE(TakeReceivedPacket(state, taken));
  EXPECT_EQ(taken, first);
  EXPECT_EQ(state.ReceiveRing.QueuedBytes(), 28u);
  EXPECT_FALSE(TakeReceivedPacket(state, taken)) << "28 bytes wait for the rest";

  // The remaining 544 - 300 = 244 bytes complete the second packet.
  ASSERT_EQ(DataArrival(state, std::span(stream).subspan(300)), ArrivalResult::kStored);
  ASSERT_TRUE(TakeReceivedPacket(state, taken));
  EXPECT_EQ(taken, second);
}

TEST_F(TransportTest, TwoPacketsInOneChunkAreTakenOneAtATime) {
  const Packet first = Numbered(1, 1);
  const Packet second = Numbered(2, 2);
  ASSERT_EQ(DataArrival(state, Concat({first, second})), ArrivalResult::kStored);
  Packet taken;
  ASSERT_TRUE(TakeReceivedPacket(state, taken));
  EXPECT_EQ(taken, first);
  ASSERT_TRUE(TakeReceivedPacket(state, taken));
  EXPECT_EQ(taken, second);
  EXPECT_FALSE(TakeReceivedPacket(state, taken));
}

TEST_F(TransportTest, ReceivedPacketsSurviveTheRingWrappingInOddChunks) {
  // 300 packets in chunks of 97 bytes: the writer wraps many times mid-packet.
  std::vector<std::uint8_t> stream;
  for (int i = 0; i < 300; ++i) {
    const Packet p = Numbered(6, static_cast<std::uint8_t>(i));
    stream.insert(stream.end(), p.Bytes.begin(), p.Bytes.end());
  }
  int next = 0;
  Packet taken;
  // The 300 * 272 = 81600 bytes go in as 841 chunks of 97 and a last one of 23. Packets are
  // drained after every chunk, so the ring holds at most one partial packet plus the new chunk.
  for (std::size_t at = 0; at < stream.size(); at += 97) {
    const std::size_t n = std::min<std::size_t>(97, stream.size() - at);
    ASSERT_EQ(DataArrival(state, std::span(stream).subspan(at, n)), ArrivalResult::kStored);
    while (TakeReceivedPacket(state, taken)) {
      // The cast wraps the tag at 256, so packets 256 to 299 carry tags 0 to 43 again; the running
      // count still checks their order.
      ASSERT_EQ(taken, Numbered(6, static_cast<std::uint8_t>(next))) << "packet " << next;
      ++next;
    }
  }
  EXPECT_EQ(next, 300);
}

TEST_F(TransportTest, FullReceiveRingIsReportedAndNothingIsOverwritten) {
  std::vector<std::uint8_t> filler(kRingSize - 1, 9);
  // Only kRingSize-2 bytes of the filler are stored. Two more would bring the queue to kRingSize,
  // and the ring refuses that chunk whole: the queue length stays unchanged.
  ASSERT_EQ(DataArrival(state, std::span(filler).first(kRingSize - 2)), ArrivalResult::kStored);
  const std::uint8_t two[2] = {1, 2};
  EXPECT_EQ(DataArrival(state, two), ArrivalResult::kReceiveRingFull);
  EXPECT_EQ(state.ReceiveRing.QueuedBytes(), kRingSize - 2);
}

TEST_F(TransportTest, ProxyPhaseBytesGoToTheProxyBuffer) {
  // Outside the packet phase, bytes go only to the proxy buffer: the ring stays empty and the
  // receive task is not raised.
  state.PacketPhase = false;
  const std::uint8_t reply[2] = {5, 2};
  EXPECT_EQ(DataArrival(state, reply), ArrivalResult::kProxyBytes);
  EXPECT_EQ(state.ProxyBuffer.ProxyWriteIndex, 2u);
  EXPECT_EQ(state.ProxyBuffer.Bytes[1], 2);
  EXPECT_EQ(state.ReceiveRing.QueuedBytes(), 0u);
  EXPECT_FALSE(state.Tasks.ReceiveTask.Flag);

  // A chunk of kSize bytes cannot fit beside the 2 bytes already there, so it is reported as a
  // full buffer.
  std::vector<std::uint8_t> flood(ProxyBuffer::kSize, 0);
  EXPECT_EQ(DataArrival(state, flood), ArrivalResult::kProxyBufferFull);
}

TEST_F(TransportTest, EchoBytesFollowEveryPacketButCommand29) {
  // Bytes 260 and 261 of each received packet are kept as echo bytes. A command 29 packet leaves
  // the earlier pair unchanged.
  Packet p = MakePacket(6);
  p[260] = 0x12;
  p[261] = 0x34;
  NoteReceivedPacket(state, p);
  EXPECT_EQ(state.EchoBytes, (std::array<std::uint8_t, 2>{0x12, 0x34}));

  Packet keep = MakePacket(29);
  keep[260] = 0x99;
  keep[261] = 0x98;
  NoteReceivedPacket(state, keep);
  EXPECT_EQ(state.EchoBytes, (std::array<std::uint8_t, 2>{0x12, 0x34}));
}

TEST_F(TransportTest, SendPacketQueuesArmsAndHandsBackTheEchoBytes) {
  // SendPacket queues a copy of the packet and then writes the echo bytes into the caller's packet
  // at 260 and 261, so the queued copy still has zeros there.
  state.EchoBytes = {7, 8};
  Packet p = Numbered(24, 5);
  ASSERT_TRUE(SendPacket(state, p));
  EXPECT_TRUE(state.Tasks.SendTask.Flag);
  EXPECT_EQ(p[260], 7);
  EXPECT_EQ(p[261], 8);

  Packet out;
  ASSERT_TRUE(RemovePacketToSend(state, out));
  EXPECT_EQ(out[260], 0) << "the queued copy carries no echo bytes";
  EXPECT_EQ(out[20], 5);
  EXPECT_FALSE(RemovePacketToSend(state, out));
}

TEST_F(TransportTest, ChatPacketTakesItsTextOrIsNotQueued) {
  // Command 19 is a chat packet. With ChatOutText empty, SendPacket returns false, queues nothing
  // and leaves the send task down.
  Packet empty = MakePacket(19);
  EXPECT_FALSE(SendPacket(state, empty));
  EXPECT_EQ(state.SendRing.QueuedBytes(), 0u);
  EXPECT_FALSE(state.Tasks.SendTask.Flag);

  // The text goes in from byte 16, one byte per character: 'a' at 16, 'c' at 18 and a 0 after it
  // at 19. The text is cleared once it has been taken.
  state.ChatOutText = u"abc";
  Packet chat = MakePacket(19);
  ASSERT_TRUE(SendPacket(state, chat));
  EXPECT_TRUE(state.ChatOutText.empty());
  Packet out;
  ASSERT_TRUE(RemovePacketToSend(state, out));
  EXPECT_EQ(out[16], 'a');
  EXPECT_EQ(out[18], 'c');
  EXPECT_EQ(out[19], 0);
}

TEST_F(TransportTest, The129thQueuedPacketIsRefusedAndTheQueueStaysIntact) {
  // 128 packets fill the send queue. The 129th is refused with "send queue full" on stderr, and
  // the 128 already queued still come out unchanged and in order.
  for (int i = 0; i < 128; ++i) {
    Packet p = Numbered(7, static_cast<std::uint8_t>(i));
    ASSERT_TRUE(SendPacket(state, p)) << "packet " << i;
  }
  Packet extra = Numbered(7, 200);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SendPacket(state, extra));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("send queue full"), std::string::npos);

  Packet out;
  for (int i = 0; i < 128; ++i) {
    ASSERT_TRUE(RemovePacketToSend(state, out));
    ASSERT_EQ(out, Numbered(7, static_cast<std::uint8_t>(i))) << "packet " << i;
  }
  EXPECT_FALSE(RemovePacketToSend(state, out));
}

TEST_F(TransportTest, TrafficLogWritesOneLinePerPacketWhenSwitchedOn) {
  // The process id keeps this log path apart from other test runs on the same machine.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("heming_log_" + std::to_string(::getpid())))
          .string();
  ASSERT_TRUE(state.TrafficLog.Open(path));

  Packet silent = MakePacket(24);
  // The log is open but switched off, so this send adds nothing to the file.
  SendPacket(state, silent);  // the log is off: no line

  state.TrafficLog.On = true;
  Packet sent = MakePacket(24);
  sent[6] = 4;
  SendPacket(state, sent);
  Packet received = MakePacket(2);
  NoteReceivedPacket(state, received);

  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  std::filesystem::remove(path);

  std::string expected_sent = gbk::Encode(u"发送指令：");
  std::string expected_received = gbk::Encode(u"接收指令：");
  // Each line is the GBK label, then all 272 bytes as decimal numbers each followed by a space,
  // then CR LF. Byte 3 holds the command (24 sent, 2 received) and byte 6 the 4 set above.
  for (int i = 0; i < 272; ++i) {
    expected_sent += std::to_string(i == 3 ? 24 : i == 6 ? 4 : 0) + " ";
    expected_received += std::to_string(i == 3 ? 2 : 0) + " ";
  }
  EXPECT_EQ(content.str(), expected_sent + "\r\n" + expected_received + "\r\n");
}

}  // namespace
}  // namespace heming
