/*
 * Turns the server's game packets into TableState changes and GameListener calls, and builds the
 * packets for the player's own moves. ApplyGamePacket dispatches deals, declarations, turn notices
 * and settlements. Settlements are buffered until one per seat has arrived, then SettleSeat fills
 * a SettlementBoard. ChooseDeclaration, SubmitPlay, PassTurn and GiveUp stamp the own seat mask
 * through OwnPacket; the three play actions send nothing unless TurnActive, which a turn notice
 * naming this seat next sets and SubmitPlay clears. Positions are relative, with 0 the own seat.
 */
#include "model/game_flow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "rules/combination.h"
#include "wire/client_messages.h"
#include "wire/protocol.h"

namespace heming {
namespace {

constexpr int kStartCountdownSeconds = 15;
constexpr int kHeroNumberWidth = 12;
const std::u16string kRule = u"===================";

// These sub codes open a new trick, after which LastPlay.Type is reset to 0.
bool IsNewTrick(std::uint8_t sub_code) {
  return sub_code == command::kSubLead || sub_code == command::kSubLeadForWinner ||
         sub_code == command::kSubGameOver;
}

// kNobody marks a declaration seat that has not been taken.
bool NamesAnotherSeat(std::int16_t position) { return position != 0 && position != kNobody; }

std::u16string Ascii(const std::string& text) { return {text.begin(), text.end()}; }

std::u16string Decimal(std::uint64_t value) { return Ascii(std::to_string(value)); }

// Integral amounts print without a fraction, as the coin labels do.
std::u16string Decimal(double value) {
  char text[64];
  // A fractional value is rounded to a whole number, not cut.
  std::snprintf(text, sizeof text, "%.0f", value);
  return Ascii(text);
}

std::u16string Amount(std::u16string sign, std::uint64_t value) {
  // Amount(u"", 120) gives "总分：120金币".
  return u"总分：" + sign + Decimal(value) + u"金币";
}

// A loser's line: "总分：- F金币", or "总分： 0金币" for nothing.
std::u16string LossLine(std::uint64_t value) { return Amount(value != 0 ? u"- " : u" ", value); }

Packet OwnPacket(const TableState& state, std::uint8_t command_number) {
  Packet p = MakePacket(command_number);
  p[Packet::kSeat] = state.SeatBlocks[0].SeatMask;
  return p;
}

int OwnCount(const TableState& state) {
  // Clamped to 0..kSeatCards so loops over the own hand stay inside Cards.
  return std::clamp<int>(state.SeatBlocks[0].CardCount, 0, kSeatCards);
}

// Shows another seat's play: the cards go on the seat's next unused pictures.
void ShowSeatPlay(TableState& state, const wire::TurnNotice& message, int played_type,
                  GameListener& listener) {
  const int p = RelativePosition(state, message.Actor);
  // This comes before the own-seat return, so a lead by this seat also clears the last play type.
  if (IsNewTrick(message.SubCode)) state.LastPlay.Type = 0;
  // The own seat's cards were already placed by SubmitPlay; here only the view is told, with no
  // seat silenced.
  if (p == 0) {
    listener.SeatPlayShown(0, -1);
    return;
  }
  listener.SeatPlayStarting(p);
  // The seat's former trick is kept as the previous one before CurrentTrick is rebuilt.
  state.PreviousTrick[p] = state.CurrentTrick[p];

  const int n = static_cast<int>(message.Cards.size());
  state.LastPlay.Count = static_cast<std::int16_t>(n);
  state.LastPlay.Type = static_cast<std::int16_t>(played_type);
  int silenced = -1;
  // The seat that spoke before, if it is another one, is passed to SeatPlayShown as silenced; -1
  // means none.
  if (state.SpeakingSeat >= 0 && state.SpeakingSeat != p) silenced = state.SpeakingSeat;
  state.SpeakingSeat = static_cast<std::int16_t>(p);

  SeatBlock& seat = state.SeatBlocks[p];
  const int first = std::clamp<int>(state.PlayedCount[p], 0, kSeatCards);
  // Cards go after those this seat has already played: with PlayedCount at kSeatCards - 2 and
  // three cards, two are shown.
  const int shown = std::min(n, kSeatCards - first);
  TrickRecord& trick = state.CurrentTrick[p];
  trick = {};
  for (int k = 0; k < shown; ++k) {
    HandEntry& entry = seat.Cards[first + k];
    entry.Code = message.Cards[k];
    state.LastPlay.Cards[k] = CardFace(entry.Code);
    trick.Slots[k] = entry.Slot;
  }
  trick.Count = static_cast<std::int16_t>(shown);
  // A play past the seat's eighth card is shown as far as it fits and counted nowhere.
  if (shown == n) {
    seat.CardCount = static_cast<std::int16_t>(std::max(0, seat.CardCount - n));
    state.PlayedCount[p] = static_cast<std::int16_t>(first + n);
    // Finish places run from 1 to 3; a fourth seat that empties its hand gets none.
    if (seat.CardCount == 0 && state.FinishedCount < 3) {
      seat.FinishPlace = ++state.FinishedCount;
    }
  }
  listener.SeatPlayShown(p, silenced);
}

void AppendDeclarationLine(const TableState& state, int p, std::vector<std::u16string>& lines) {
  const std::int16_t d = state.DeclarerPos;
  const std::int16_t c = state.CounterDeclarerPos;
  // With no declarer no line is added, so the later detail lines move up by one.
  if (d == kNobody) return;
  if (c == kNobody) {
    lines.push_back(p == d ? u"宣 ×3" : u"");
  } else {
    lines.push_back(p == d ? u"宣 ×4" : p == c ? u"反宣 ×4" : u"");
  }
}

void SettleSeat(TableState& state, const wire::Settlement& m, SettlementBoard& board) {
  const int p = RelativePosition(state, m.Seat);
  auto& details = board.Details[p];
  auto& summary = board.Summaries[p];
  // Other seats' remaining cards are revealed and sorted; the own hand stays as it is.
  if (p > 0) {
    SeatBlock& seat = state.SeatBlocks[p];
    const int count = std::min<int>(static_cast<int>(m.RemainingCards.size()), kSeatCards);
    seat.CardCount = static_cast<std::int16_t>(count);
    for (int k = 0; k < count; ++k) seat.Cards[k].Code = m.RemainingCards[k];
    SortSeatHand(state, p, count);
    board.Revealed[p] = true;
  }
  details.push_back(u"");
  details.push_back(u"第 " + Decimal(std::uint64_t{m.Place}) + u" 名");
  details.push_back(u"");
  AppendDeclarationLine(state, p, details);
  details.push_back(u"");
  details.push_back(u"");

  const bool won = m.Outcome == wire::Settlement::kWon;
  // A win of 120 shows "总分：120金币"; a loss of 30 shows "总分：- 30金币".
  details.push_back(won ? Amount(u"", m.Total) : LossLine(m.Total));
  details.push_back(kRule);
  if (won) {
    // A win adds the tax line between blanks, and the loss branch adds three empty lines, so both
    // branches add the same number of lines.
    for (const char16_t* line : {u"", u"扣税3%", u""}) details.push_back(line);
    details.push_back(Amount(u"", m.FinalAmount));
    summary.push_back(u"最终分：" + Decimal(m.FinalAmount) + u"金币");
    board.HeroGrades[p] = Decimal(m.FinalAmount);
    // RunningTotals grows for wins; the else branch reduces it for every other outcome.
    state.RunningTotals[p] += static_cast<double>(m.FinalAmount);
  } else {
    for (int i = 0; i < 3; ++i) details.push_back(u"");
    details.push_back(LossLine(m.FinalAmount));
    summary.push_back(LossLine(m.FinalAmount));
    board.HeroGrades[p] = m.FinalAmount != 0 ? u"-" + Decimal(m.FinalAmount) : u"0";
    state.RunningTotals[p] -= static_cast<double>(m.FinalAmount);
  }
  board.RunningTotals[p] = Decimal(state.RunningTotals[p]);

  PlayerRecord& player = state.Players[p];
  // Only kWon and kLost change counts and coins; any other outcome changes neither, though it got
  // the loss lines above.
  if (m.Outcome == wire::Settlement::kWon) {
    ++player.WinCount;
    player.Coins += static_cast<double>(m.FinalAmount);
  } else if (m.Outcome == wire::Settlement::kLost) {
    ++player.LossCount;
    // Coins never drop below 0.
    player.Coins = std::max(0.0, player.Coins - static_cast<double>(m.FinalAmount));
  }
  const std::u16string title = LevelTitle(m.Level);
  // A level outside 1..40 gives no title, and the old title stays.
  if (!title.empty()) {
    player.LevelTitle = title;
    board.LevelTitles[p] = title;
  }
  board.CoinLabels[p] =
      Decimal(player.Coins) + (m.Unit == command::kAmountsInCoins ? u"金币" : u"金条");

  const std::int16_t d = state.DeclarerPos;
  const std::int16_t c = state.CounterDeclarerPos;
  // When both a declarer and a counter-declarer exist, only their two seats keep details and a
  // summary.
  if (d != kNobody && c != kNobody && p != d && p != c) {
    details.clear();
    summary.clear();
  }
  if (p == 0) board.OwnWon = won;
}

}  // namespace

void ApplyDeal(TableState& state, const wire::Deal& message, GameListener& listener) {
  // PlayByRightClick is cleared before the reset and ReadyLatched is set after it, so the new hand
  // starts latched with no seat shown ready.
  state.PlayByRightClick = false;
  ResetTableState(state);
  state.ReadyLatched = true;
  state.Ready.fill(false);
  listener.DealStarted();

  SeatBlock& own = state.SeatBlocks[0];
  const int dealt = std::min<int>(static_cast<int>(message.Cards.size()), kSeatCards);
  for (int k = 0; k < dealt; ++k) {
    // Own cards take slots from DealSlotBase upward, in deal order, before sorting.
    own.Cards[k] = {message.Cards[k], static_cast<std::int16_t>(state.DealSlotBase + k)};
    if (IsHeart7(message.Cards[k])) state.HoldsHeart7 = true;
    listener.CardDealt(k);
    // Each dealt card adds one to every seat's count, so other seats are counted as holding as
    // many cards as were dealt here.
    for (SeatBlock& seat : state.SeatBlocks) ++seat.CardCount;
  }
  SortSeatHand(state, 0, dealt);
  for (int p = 1; p < kSeats; ++p) {
    // Other seats get slots 0..kSeatCards-1 in order; ShowSeatPlay copies them into the trick.
    for (int k = 0; k < kSeatCards; ++k) {
      state.SeatBlocks[p].Cards[k].Slot = static_cast<std::int16_t>(k);
    }
  }
  state.InGame = true;
  state.DeclareFirstPass = true;
  state.DeclareDefault = 0;
  state.CountdownSeconds = message.DeclareSeconds;
  state.DeclarePhase = true;
  listener.DealFinished();
}

void ApplyDeclarationNotice(TableState& state, const wire::DeclarationNotice& message,
                            GameListener& listener) {
  const std::uint8_t kind = message.Kind;
  // Notices that no one declared change nothing here.
  if (kind == command::kNoDeclaration || kind == command::kNoCounterDeclaration) return;
  // Only the first declaration and the first counter-declaration are taken; repeats are ignored.
  if (kind == command::kDeclare && state.DeclarerPos != kNobody) return;
  if (kind == command::kCounterDeclare && state.CounterDeclarerPos != kNobody) return;

  const int p = RelativePosition(state, message.Seat);
  state.DeclarePhase = true;
  state.DeclareTicks = 0;
  if (kind == command::kDeclare) {
    state.DeclarerPos = static_cast<std::int16_t>(p);
    // When another seat declares, the own default choice goes back to 0.
    if (p != 0) state.DeclareDefault = 0;
    // In hidden mode every countdown runs for one second.
    state.DeclareSeconds = state.HiddenMode ? 1 : message.Seconds;
    state.CountdownSeconds = state.DeclareSeconds;
    listener.DeclarationShown(p, false, p != 0, true);
  } else if (kind == command::kCounterDeclare) {
    state.CounterDeclarerPos = static_cast<std::int16_t>(p);
    // A counter-declaration ends the declaring phase.
    state.DeclarePhase = false;
    listener.DeclarationShown(p, true, false, false);
  } else {
    listener.DeclarationCleared();
  }
}

void ApplyTurnNotice(TableState& state, const wire::TurnNotice& message, int played_type,
                     GameListener& listener) {
  const bool new_trick = IsNewTrick(message.SubCode);
  state.MustLeadHeart7 = false;
  // The count tells the first notice of a hand from later ones. Only a pass by this seat at the
  // first notice sets MustLeadHeart7, and SeatPassed gets false as its second argument for the
  // first notice and for the own seat.
  ++state.TurnNoticeCount;
  state.PlayByRightClick = false;
  listener.TurnCleared(new_trick);

  const int actor = RelativePosition(state, message.Actor);
  const bool played = !message.Cards.empty();
  if (!played) {
    state.MustLeadHeart7 = actor == 0 && state.TurnNoticeCount == 1;
    listener.SeatPassed(actor, state.TurnNoticeCount != 1 && actor != 0);
  }
  state.MustPlay = false;

  const std::uint8_t own_mask = state.SeatBlocks[0].SeatMask;
  // A zero own mask never matches, so a client without a seat gets no buttons.
  if (own_mask != 0 && message.Next == own_mask) {
    listener.OwnTrickCleared();
    state.PreviousTrick[0] = state.CurrentTrick[0];
    if (new_trick) state.LastPlay.Type = 0;
    // A game-over notice shows no buttons.
    if (message.SubCode < command::kSubGameOver) {
      const bool lead =
          message.SubCode == command::kSubLead || message.SubCode == command::kSubLeadForWinner;
      const bool buttons = !state.GaveUp;
      // When leading, the third and fourth flags are off and MustPlay is set; the fourth flag also
      // needs both declaration seats held by other players.
      const bool give_up =
          NamesAnotherSeat(state.DeclarerPos) && NamesAnotherSeat(state.CounterDeclarerPos);
      if (lead) state.MustPlay = true;
      listener.OwnButtonsShown(buttons, buttons, buttons && !lead, buttons && give_up && !lead);
    }
    state.HintCursor = 0;
    state.TurnActed = false;
  }

  state.MyTurn = false;
  const int next = RelativePosition(state, message.Next);
  listener.ClockMoved(next);
  if (next == 0) {
    state.MyTurn = true;
    state.PlayByRightClick = true;
    state.TurnActive = true;
  }
  // The play is drawn after the clock has moved to the next seat.
  if (played) ShowSeatPlay(state, message, played_type, listener);

  state.TurnSeconds = state.HiddenMode ? 1 : message.Seconds;
  state.CountdownSeconds = state.TurnSeconds;
  listener.TurnCountdownStarted();
  // Done again because ShowSeatPlay stores the type of the play just shown; on a new trick
  // LastPlay.Type ends at 0.
  if (new_trick) state.LastPlay.Type = 0;
}

void ApplySettlement(TableState& state, const wire::Settlement& message, GameListener& listener) {
  listener.SettlementArrived();
  // The slot is clamped so the count cannot index past SettlementBuffer; the kSeats-th message
  // completes the set.
  const int slot = std::clamp<int>(state.SettlementCount, 0, kSeats - 1);
  state.SettlementBuffer[slot] = message;
  state.SettlementCount = static_cast<std::int16_t>(slot + 1);
  if (state.SettlementCount < kSeats) return;

  SettlementBoard board;
  const std::u16string stake_line = u"房间条数：" + Decimal(std::uint64_t{message.Stake}) + u"金币";
  // The stake line heads every seat's details, including those SettleSeat clears later.
  for (auto& details : board.Details) details.push_back(stake_line);
  // Each message names its own seat, so the arrival order does not decide which column it fills.
  for (const wire::Settlement& seat : state.SettlementBuffer) {
    SettleSeat(state, seat, board);
  }
  ++state.GameNumber;
  // Game 3 gives "3" followed by eleven blanks.
  board.HeroNumber = PadRight(Decimal(std::uint64_t(state.GameNumber)), kHeroNumberWidth);

  state.SettlementCount = 0;
  state.ReadyLatched = false;
  state.InGame = false;
  state.ContinuePressed = false;
  state.TableResetDone = false;
  // Spectators get no start countdown.
  if (!state.IsSpectator) state.CountdownSeconds = kStartCountdownSeconds;
  listener.SettlementShown(board);
}

bool ApplyGamePacket(TableState& state, const Packet& packet, GameListener& listener) {
  switch (packet.Command()) {
    case command::kDeal:
      ApplyDeal(state, wire::Deal::Decode(packet), listener);
      return true;
    case command::kDeclaration:
      ApplyDeclarationNotice(state, wire::DeclarationNotice::Decode(packet), listener);
      return true;
    case command::kTurnNotice:
      // The play type is read from the raw packet at TurnNotice::kType, not from the decoded
      // message.
      ApplyTurnNotice(state, wire::TurnNotice::Decode(packet), packet[wire::TurnNotice::kType],
                      listener);
      return true;
    case command::kSettlement:
      ApplySettlement(state, wire::Settlement::Decode(packet), listener);
      return true;
    default:
      return false;
  }
}

std::optional<Packet> ChooseDeclaration(TableState& state, int button_state) {
  std::optional<std::uint8_t> choice;
  // Button 0 sends kNoDeclaration on the first call and kNoCounterDeclaration after that; an
  // unknown state sends nothing but still ends the declaring phase.
  switch (button_state) {
    case 0:
      choice = state.DeclareFirstPass ? command::kNoDeclaration : command::kNoCounterDeclaration;
      state.DeclareFirstPass = false;
      break;
    case 1:
      choice = command::kDeclare;
      break;
    case 2:
      choice = command::kCounterDeclare;
      break;
    default:
      break;
  }
  state.DeclarePhase = false;
  state.DeclareTicks = 0;
  if (!choice) return std::nullopt;
  Packet p = OwnPacket(state, command::kDeclaration);
  p[wire::Declaration::kChoice] = *choice;
  return p;
}

PlayOutcome SubmitPlay(TableState& state, const CardSelection& selection) {
  PlayOutcome outcome;
  // The selection in hand order, with the places the cards hold.
  std::vector<CardCode> cards;
  std::vector<std::int16_t> slots;
  const SeatBlock& own = state.SeatBlocks[0];
  // Cards are gathered in hand order, not in the order they were selected.
  for (int i = 0; i < OwnCount(state); ++i) {
    if (selection.IsSelected(own.Cards[i].Slot)) {
      cards.push_back(own.Cards[i].Code);
      slots.push_back(own.Cards[i].Slot);
    }
  }
  // An empty or unplayable selection returns the default outcome and changes no state.
  if (cards.empty() || !IsPlayable(state, cards)) return outcome;

  state.CountdownSeconds = state.TurnSeconds;
  state.PlayByRightClick = false;
  outcome.Outcome = PlayOutcome::kNotSent;
  // TurnActive is cleared here, so a second submit in the same turn is kNotSent.
  if (!state.TurnActive) return outcome;
  state.TurnActive = false;

  const int n = static_cast<int>(cards.size());
  // The type is taken from CheckedPlay as it stands and is not worked out here.
  const int type = state.CheckedPlay.Type;
  Packet play = OwnPacket(state, command::kPlay);
  play[wire::PlayAction::kAction] = command::kPlayCards;
  play[wire::PlayAction::kCount] = static_cast<std::uint8_t>(n);
  play[wire::PlayAction::kType] = static_cast<std::uint8_t>(type);
  const std::vector<CardCode> listed = ListPlay(cards);
  // The wire list follows ListPlay's order and is cut at kMaxCards, while the trick keeps hand
  // order.
  for (std::size_t k = 0; k < listed.size() && k < wire::PlayAction::kMaxCards; ++k) {
    play[wire::PlayAction::kWireIds + k] = static_cast<std::uint8_t>(CardWireId(listed[k]));
  }

  state.LastPlay.Type = static_cast<std::int16_t>(type);
  state.LastPlay.Count = static_cast<std::int16_t>(n);
  TrickRecord& trick = state.CurrentTrick[0];
  trick = {};
  for (int i = 0; i < n && i < kMaxPlayCards; ++i) {
    trick.Slots[i] = slots[i];
    state.LastPlay.Cards[i] = CardFace(cards[i]);
  }
  trick.Count = static_cast<std::int16_t>(n);

  // The slots are copied into the trick before RemovePlayedCards changes the hand.
  RemovePlayedCards(state, selection);
  if (state.SeatBlocks[0].CardCount == 0 && state.FinishedCount < 3) {
    state.SeatBlocks[0].FinishPlace = ++state.FinishedCount;
    outcome.Finished = true;
  }
  outcome.Outcome = PlayOutcome::kSent;
  outcome.Play = play;
  outcome.Slots = std::move(slots);
  return outcome;
}

std::optional<Packet> PassTurn(TableState& state) {
  state.TurnActed = true;
  state.PlayByRightClick = false;
  // TurnActed and PlayByRightClick change even when no packet goes out.
  if (!state.TurnActive) return std::nullopt;
  Packet p = OwnPacket(state, command::kPlay);
  p[wire::PlayAction::kAction] = command::kPass;
  return p;
}

std::optional<Packet> GiveUp(TableState& state) {
  // GaveUp is set even when the turn is not active, and ApplyTurnNotice then shows no buttons on
  // later turns.
  state.GaveUp = true;
  if (!state.TurnActive) return std::nullopt;
  Packet p = OwnPacket(state, command::kPlay);
  p[wire::PlayAction::kAction] = command::kGiveUp;
  // Only the first heart 7 found is marked, together with its slot.
  for (const HandEntry& entry : OwnHand(state)) {
    if (!IsHeart7(entry.Code)) continue;
    p[wire::PlayAction::kGiveUpMark] = 1;
    p[wire::PlayAction::kCount] = 1;
    p[wire::PlayAction::kHeart7Slot] = static_cast<std::uint8_t>(entry.Slot);
    break;
  }
  return p;
}

std::u16string PadRight(std::u16string text, std::size_t width) {
  // Longer text is kept whole, never cut.
  if (text.size() < width) text.append(width - text.size(), u' ');
  return text;
}

std::u16string LevelTitle(int level) {
  static const std::array<const char16_t*, 10> kDigits = {u"",   u"一", u"二", u"三", u"四",
                                                          u"五", u"六", u"七", u"八", u"九"};
  // Examples: 7 gives 第七级, 10 gives 第十级, 15 gives 第十五级, 23 gives 第二十三级 and 40 gives 第四十级.
  if (level < 1 || level > 40) return {};
  const int tens = level / 10;
  const int ones = level % 10;
  std::u16string number;
  // The tens digit is written only from 20 up, so the teens read 十 plus a digit; kDigits[0] is
  // empty, so 20 gives 二十.
  if (tens >= 2) number += kDigits[tens];
  if (tens >= 1) number += u"十";
  number += kDigits[ones];
  return u"第" + number + u"级";
}

}  // namespace heming
