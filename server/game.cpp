/*
 * Runs one game at a table from the deal to the settlement, driven only by the calls the table
 * makes and reporting everything through the GameListener. StartWith deals and opens the
 * declaration stage. Declare moves through kDeclare and kCounterDeclare until StartPlay begins the
 * tricks. Play, Pass and GiveUp then take turns, with pending_ holding the seats that still have
 * to answer the last play. Notify records each turn in current_ and notice_. A play that empties a
 * hand joins finished_, and once DecidesGame agrees, Finish ranks the seats and reports the
 * scores. ActForDue stands in for a seat whose time ran out by making one of those same calls.
 */
#include "server/game.h"

#include <algorithm>
#include <utility>

#include "rules/combination.h"

namespace heming::server {

namespace {

// Narrows the card's wire id to one byte so that Play can compare it directly with the ids a
// client sent.
std::uint8_t WireIdOf(CardCode c) { return static_cast<std::uint8_t>(CardWireId(c)); }

}  // namespace

Game::Game(std::int64_t stake, GameListener& listener) : stake_(stake), listener_(listener) {}

void Game::Start(std::mt19937_64& rng) { StartWith(ShuffledDeck(rng)); }

// Seat s takes the s-th consecutive block of kHandSize cards. Every field of a previous game is
// reset, so the same Game can be dealt again.
void Game::StartWith(const std::array<CardCode, kDeckSize>& deck) {
  for (int s = 0; s < kSeats; ++s) {
    hands_[s].assign(deck.begin() + s * kHandSize, deck.begin() + (s + 1) * kHandSize);
  }
  answered_ = {};
  declarer_ = counter_ = kNoSeat;
  last_ = {};
  last_player_ = kNoSeat;
  pending_ = withdrawn_ = 0;
  finished_.clear();
  first_lead_ = false;
  notice_ = {};
  phase_ = Phase::kDeclare;
  // Each seat sees its cards in the order dealt; the client sorts them itself.
  for (int s = 0; s < kSeats; ++s) {
    listener_.OnDeal(s, hands_[s]);
    // Hands are kept in SortIntoHandOrder order from here on; ActForDue relies on that order when
    // it picks hand.back().
    SortIntoHandOrder(hands_[s]);
  }
}

bool Game::AwaitsDeclaration(int seat) const {
  // answered_ is cleared when a declaration opens the counter stage, so a seat that declined the
  // first stage is asked again.
  return (phase_ == Phase::kDeclare || phase_ == Phase::kCounterDeclare) && !answered_[seat];
}

bool Game::StillPlaying(int seat) const {
  // A seat drops out of turns either by emptying its hand or by giving up; pending_ and NextIn are
  // built only from seats for which this holds.
  return !hands_[seat].empty() && !(withdrawn_ & SeatMaskOf(seat));
}

// A declaration opens the counter stage with only the declarer marked as answered. A
// counter-declaration starts play at once. Any decline just marks the seat, and play starts when
// all seats have answered.
Verdict Game::Declare(int seat, std::uint8_t choice) {
  if (!AwaitsDeclaration(seat)) return Verdict::kRefused;
  if (phase_ == Phase::kDeclare) {
    if (choice == kDeclare) {
      declarer_ = seat;
      listener_.OnDeclaration(seat, kDeclare);
      phase_ = Phase::kCounterDeclare;
      answered_ = {};
      answered_[seat] = true;
      return Verdict::kAccepted;
    }
    // An unknown choice is refused without marking the seat, so it may still answer.
    if (choice != kNoDeclaration) return Verdict::kRefused;
  } else {
    if (choice == kCounterDeclare) {
      counter_ = seat;
      listener_.OnDeclaration(seat, kCounterDeclare);
      StartPlay();
      return Verdict::kAccepted;
    }
    // A seat that had not answered the first stage still sends its first-stage decline.
    if (choice != kNoCounterDeclaration && choice != kNoDeclaration) return Verdict::kRefused;
  }
  answered_[seat] = true;
  // For example, if all four seats decline in kDeclare, play starts with declarer_ and counter_
  // both kNoSeat, and DecidesGame then waits for three finishers.
  if (std::all_of(answered_.begin(), answered_.end(), [](bool a) { return a; })) StartPlay();
  return Verdict::kAccepted;
}

// The seat holding the hearts 7 opens; if no seat holds it, seat 0 opens. first_lead_ makes
// PlayType apply its first-lead rule to that opening play.
void Game::StartPlay() {
  phase_ = Phase::kPlay;
  int opener = 0;
  for (int s = 0; s < kSeats; ++s) {
    if (std::any_of(hands_[s].begin(), hands_[s].end(), IsHeart7)) opener = s;
  }
  first_lead_ = true;
  Notify(opener, opener, kSubLead, {});
}

void Game::Notify(int actor, int next, std::uint8_t sub_code, std::vector<CardCode> cards) {
  // current_ is set before the listener runs, so current() already names the new seat while the
  // listener handles the notice.
  current_ = next;
  notice_ = TurnNotice{actor, next, sub_code, std::move(cards)};
  listener_.OnTurnNotice(notice_);
}

// Scans the bitmask starting at the seat after `after` and wrapping around, with `after` itself
// tried last. For example, with four seats and after = 2, it tries 3, 0, 1, then 2. An empty mask
// gives kNoSeat.
int Game::NextIn(std::uint8_t seats, int after) const {
  for (int step = 1; step <= kSeats; ++step) {
    const int s = (after + step) % kSeats;
    if (seats & SeatMaskOf(s)) return s;
  }
  return kNoSeat;
}

// Every check happens before the hand changes, so a refused play leaves the game exactly as it
// was.
Verdict Game::Play(int seat, std::span<const std::uint8_t> wire_ids) {
  if (phase_ != Phase::kPlay || seat != current_) return Verdict::kRefused;
  if (wire_ids.empty() || wire_ids.size() > 4) return Verdict::kRefused;
  std::vector<CardCode> chosen;
  std::vector<CardCode>& hand = hands_[seat];
  for (std::uint8_t id : wire_ids) {
    const auto held =
        std::find_if(hand.begin(), hand.end(), [id](CardCode c) { return WireIdOf(c) == id; });
    if (held == hand.end()) return Verdict::kRefused;
    // A repeated id finds the same held card again, so this check refuses it.
    if (std::find(chosen.begin(), chosen.end(), *held) != chosen.end()) return Verdict::kRefused;
    chosen.push_back(*held);
  }
  SortIntoHandOrder(chosen);
  // A result of 0 means the cards do not form a play that may follow last_, or they break the
  // first-lead rule.
  if (PlayType(chosen, last_, first_lead_) == 0) return Verdict::kRefused;

  std::erase_if(hand, [&chosen](CardCode c) {
    return std::find(chosen.begin(), chosen.end(), c) != chosen.end();
  });
  // From here the listed order is what the table and the next notice see.
  std::vector<CardCode> listed = ListPlay(chosen);
  last_ = TablePlay{static_cast<int>(listed.size()), listed};
  last_player_ = seat;
  first_lead_ = false;
  if (hand.empty()) {
    finished_.push_back(seat);
    // A finisher whose play does not decide the game stays in finished_, and play goes on among
    // the others.
    if (DecidesGame(seat)) {
      Finish(seat, std::move(listed));
      return Verdict::kAccepted;
    }
  }
  pending_ = 0;
  for (int s = 0; s < kSeats; ++s)
    if (s != seat && StillPlaying(s)) pending_ |= SeatMaskOf(s);
  Notify(seat, NextIn(pending_, seat), kSubFollow, std::move(listed));
  return Verdict::kAccepted;
}

Verdict Game::Pass(int seat) {
  // There must be a play to answer; a seat that has to lead can only Play.
  if (phase_ != Phase::kPlay || seat != current_ || last_.Type == 0) return Verdict::kRefused;
  AfterAnswer(seat);
  return Verdict::kAccepted;
}

Verdict Game::GiveUp(int seat) {
  if (phase_ != Phase::kPlay || seat != current_ || last_.Type == 0) return Verdict::kRefused;
  // Giving up is allowed only after both a declaration and a counter-declaration, and only for the
  // two seats that made neither.
  if (declarer_ == kNoSeat || counter_ == kNoSeat || seat == declarer_ || seat == counter_) {
    return Verdict::kRefused;
  }
  withdrawn_ |= SeatMaskOf(seat);
  AfterAnswer(seat);
  return Verdict::kAccepted;
}

void Game::AfterAnswer(int seat) {
  // The answering seat leaves pending_. The same path serves passes and give-ups, since a
  // withdrawn seat is dropped from later pending_ masks by StillPlaying.
  pending_ &= static_cast<std::uint8_t>(~SeatMaskOf(seat));
  if (pending_ != 0) {
    Notify(seat, NextIn(pending_, seat), kSubFollow, {});
    return;
  }
  // Everybody still playing has passed: the trick is over.
  last_ = {};
  // If the last player is out because its hand is empty or it gave up, the lead goes to the next
  // seat still playing after it, with kSubLeadForWinner.
  if (StillPlaying(last_player_)) {
    Notify(seat, last_player_, kSubLead, {});
    return;
  }
  std::uint8_t playing = 0;
  for (int s = 0; s < kSeats; ++s)
    if (StillPlaying(s)) playing |= SeatMaskOf(s);
  Notify(seat, NextIn(playing, last_player_), kSubLeadForWinner, {});
}

// With no declaration, the game ends at the third finisher. With a declaration but no counter, it
// ends at the first finisher. With both, it ends only when the declarer or the counter-declarer
// finishes.
bool Game::DecidesGame(int finished_seat) const {
  if (declarer_ == kNoSeat) return finished_.size() >= 3;
  if (counter_ == kNoSeat) return true;
  return finished_seat == declarer_ || finished_seat == counter_;
}

void Game::Finish(int actor, std::vector<CardCode> cards) {
  phase_ = Phase::kOver;
  Outcome outcome;
  outcome.Declarer = declarer_;
  outcome.CounterDeclarer = counter_;
  outcome.FirstFinisher = actor;
  // Without a counter-declaration, the first seat in finished_ is reported rather than the seat
  // that ended the game; with no declaration that one is the third finisher.
  if (counter_ == kNoSeat && !finished_.empty()) outcome.FirstFinisher = finished_.front();

  std::vector<int> order = finished_;
  std::vector<int> rest;
  for (int s = 0; s < kSeats; ++s)
    if (std::find(order.begin(), order.end(), s) == order.end()) rest.push_back(s);
  // Seats that did not finish rank after those that did. Those that gave up come last, otherwise
  // fewer cards rank higher, and ties keep seat order. For example, finished_ {2}, seat 0 with 3
  // cards, seat 1 withdrawn and seat 3 with 1 card give the order 2, 3, 0, 1, so seat 2 is first
  // and seat 1 fourth.
  std::stable_sort(rest.begin(), rest.end(), [this](int a, int b) {
    const bool wa = withdrawn_ & SeatMaskOf(a);
    const bool wb = withdrawn_ & SeatMaskOf(b);
    if (wa != wb) return wb;
    return hands_[a].size() < hands_[b].size();
  });
  order.insert(order.end(), rest.begin(), rest.end());
  for (int place = 0; place < kSeats; ++place) outcome.Places[order[place]] = place + 1;

  const std::array<std::int64_t, 4> totals = Totals(outcome, stake_);
  std::array<SeatResult, kSeats> results;
  for (int s = 0; s < kSeats; ++s) {
    results[s] = SeatResult{outcome.Places[s], totals[s], AfterTax(totals[s]), hands_[s]};
  }
  // The last play goes out as the game-over notice before the results.
  Notify(actor, actor, kSubGameOver, std::move(cards));
  listener_.OnGameOver(results);
}

void Game::ActForDue() {
  if (phase_ == Phase::kDeclare || phase_ == Phase::kCounterDeclare) {
    const std::uint8_t decline = phase_ == Phase::kDeclare ? kNoDeclaration : kNoCounterDeclaration;
    // Declines go in seat order, and the loop stops as soon as the last decline has started play.
    for (int s = 0; s < kSeats && phase_ != Phase::kPlay; ++s) {
      if (AwaitsDeclaration(s)) Declare(s, decline);
    }
    return;
  }
  if (phase_ != Phase::kPlay) return;
  const int seat = current_;
  if (last_.Type != 0) {
    Pass(seat);
    return;
  }
  const std::vector<CardCode>& hand = hands_[seat];
  // Leads hand.back() in hand order, except that the hearts 7 is forced on the first lead; a seat
  // answering a play only passes.
  CardCode card = hand.back();
  if (first_lead_) {
    const auto heart7 = std::find_if(hand.begin(), hand.end(), IsHeart7);
    if (heart7 != hand.end()) card = *heart7;
  }
  const std::uint8_t id = WireIdOf(card);
  Play(seat, std::span<const std::uint8_t>(&id, 1));
}

}  // namespace heming::server
