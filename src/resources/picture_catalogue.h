#pragma once

#include <vector>

namespace heming {

// What a picture of the set shows; the generator draws each kind, the client only
// knows ids.
enum class PictureKind {
  Card,   // Suit 0..3 (diamonds, clubs, hearts, spades), Rank 3..15 (14 = A, 15 = 2)
  Joker,  // Variant 0 small (小王), 1 big (大王)
  CardBack,
  Stack,            // Variant = number of face-down cards, fanned
  OldStack,         // Variant = number of face-down cards, in a straight row
  Button,           // Caption, Family, Look
  Avatar,           // Variant 0..9 male, 10..19 female
  ReadyMark,        // Variant 0..2
  PlaceBadge,       // Variant 1..3, Caption
  Bubble,           // Caption; Variant 0 tail left, 1 tail right (the right-hand seat), 2 cloud
  TableBackground,  // Variant 0 green with emblem, 1 plain green, 2 plain blue
  Banner,           // Variant 0 bottom, 1 top
  Clock,
  WebFrame,
  LocationPanel,
  FrameSkin,
  ChromeButton,      // Variant 0 close, 1 minimise; Look
  WindowBackground,  // Variant 0 score board, 1 hero list, 2 player card
  WindowIcon,
};

enum class ButtonFamily { None, Toolbar, Dialog, Action, Declare, Phrase };
enum class ButtonLook { Normal, Hover, Greyed, Pressed };

struct PictureSpec {
  int Id = 0;
  int Width = 0;
  int Height = 0;
  PictureKind Kind = PictureKind::Card;
  int Suit = 0;
  int Rank = 0;
  int Variant = 0;
  const char* Caption = "";  // UTF-8
  ButtonFamily Family = ButtonFamily::None;
  ButtonLook Look = ButtonLook::Normal;
};

// Every picture of the set, ordered by id, each at the size its controls expect.
const std::vector<PictureSpec>& PictureCatalogue();

// The entry for id, or nullptr.
const PictureSpec* FindPictureSpec(int id);

}  // namespace heming
