#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "server/cards.h"
#include "server/referee.h"
#include "server/scoring.h"
#include "wire/protocol.h"

// One game at one table, from the deal to the settlement: declarations, turns, tricks,
// finishing and the scores. Pure: no sockets, no clocks. The table feeds it the seats'
// actions and timeouts and turns what it reports into packets.
namespace heming::server {

// The game speaks the wire's declaration choices and turn sub-codes.
using command::DeclarationChoice;
using enum command::DeclarationChoice;
using enum command::TurnSubCode;

struct TurnNotice {
  int Actor = 0;
  int Next = 0;
  std::uint8_t SubCode = kSubLead;
  std::vector<CardCode> Cards;  // the play, as listed on the wire; empty for a pass
};

struct SeatResult {
  int Place = 0;
  std::int64_t Total = 0;
  std::int64_t FinalAmount = 0;  // signed, after the table tax
  std::vector<CardCode> Remaining;
};

class GameListener {
 public:
  virtual ~GameListener() = default;
  virtual void OnDeal(int seat, std::span<const CardCode> hand) = 0;
  virtual void OnDeclaration(int seat, DeclarationChoice kind) = 0;
  virtual void OnTurnNotice(const TurnNotice& notice) = 0;
  virtual void OnGameOver(std::span<const SeatResult> results) = 0;
};

enum class Phase { kDeclare, kCounterDeclare, kPlay, kOver };

enum class Verdict { kAccepted, kRefused };

class Game {
 public:
  Game(std::int64_t stake, GameListener& listener);

  // Shuffles, deals and opens the declaration stage.
  void Start(std::mt19937_64& rng);
  // Deals the given 32 cards (seat i gets cards 8i..8i+7).
  void StartWith(const std::array<CardCode, kDeckSize>& deck);

  Verdict Declare(int seat, std::uint8_t choice);
  Verdict Play(int seat, std::span<const std::uint8_t> wire_ids);
  Verdict Pass(int seat);
  Verdict GiveUp(int seat);
  // The time of whoever is due has run out: the declaration stage declines for every
  // seat that has not answered; a seat that must open plays its lowest card (the
  // hearts 7 on the first lead), any other seat passes.
  void ActForDue();
  // Ends the game without a settlement (a seat left the table).
  void Abandon() { phase_ = Phase::kOver; }

  Phase phase() const { return phase_; }
  // The seat whose turn it is (play phase).
  int current() const { return current_; }
  bool AwaitsDeclaration(int seat) const;
  const std::vector<CardCode>& hand(int seat) const { return hands_[seat]; }
  const TablePlay& last_play() const { return last_; }
  bool first_lead() const { return first_lead_; }
  bool StillPlaying(int seat) const;
  int declarer() const { return declarer_; }
  int counter_declarer() const { return counter_; }
  // The latest turn notice (repeated to a seat whose action was refused).
  const TurnNotice& current_notice() const { return notice_; }

 private:
  void StartPlay();
  void Notify(int actor, int next, std::uint8_t sub_code, std::vector<CardCode> cards);
  int NextIn(std::uint8_t seats, int after) const;
  void AfterAnswer(int seat);
  bool DecidesGame(int finished_seat) const;
  void Finish(int actor, std::vector<CardCode> cards);

  std::int64_t stake_;
  GameListener& listener_;
  Phase phase_ = Phase::kOver;
  std::array<std::vector<CardCode>, kSeats> hands_;
  std::array<bool, kSeats> answered_{};
  int declarer_ = kNoSeat;
  int counter_ = kNoSeat;
  int current_ = 0;
  TablePlay last_;
  int last_player_ = kNoSeat;
  std::uint8_t pending_ = 0;    // seats that still have to answer the last play
  std::uint8_t withdrawn_ = 0;  // seats that gave up
  std::vector<int> finished_;   // in finishing order
  bool first_lead_ = false;
  TurnNotice notice_;
};

}  // namespace heming::server
