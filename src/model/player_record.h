#pragma once

#include <cstdint>
#include <string>

#include "model/table_state.h"
#include "wire/seating_messages.h"

// The player's record and the small rules the seating messages share.
namespace heming {

// Fills a player's record from a player-info message; an empty avatar code reads as
// "m1". The tag and voice fields are taken as sent.
void FillPlayerRecord(PlayerRecord& record, const wire::PlayerInfo& info);

// The avatar picture number 0..19 of an avatar code: "m1".."m10" give 0..9,
// "w1".."w10" give 10..19; a number of 10 or more, or one that is not digits, gives
// the first picture of the set.
int AvatarPictureNumber(std::u16string_view code);

// The ready mark's coin class: 2 from 60,000 coins, 1 from 20,000, else 0.
int ReadyMarkClass(double coins);

// The lines of a coin shortage. `names` are the other players who ran short, joined
// by "，"; `own_short` tells whether the own seat ran short too.
std::u16string CoinShortageLine(const std::u16string& names, bool own_short,
                                const std::u16string& own_account);
std::u16string CoinShortageNotice(const std::u16string& names, bool own_short);

// "h:m:s" without leading zeros, as the departure lines show the time.
std::u16string ClockText(int hour, int minute, int second);

}  // namespace heming
