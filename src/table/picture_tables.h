#pragma once

#include <array>

namespace heming {

// Resource ids of the picture set. 3..519 are the pictures the client swaps at run
// time (cards, buttons, bubbles, avatars, badges); the tables below map a role to
// one of them. 0 never names a picture: an empty table entry.
inline constexpr int kNoPicture = 0;

inline constexpr int kCardBackPicture = 18;          // 78 × 103, both sets
inline constexpr int kPassBubblePicture = 235;       // 过 bubble for the left and the across seat
inline constexpr int kPassBubbleRightPicture = 238;  // 过 bubble for the right seat (mirrored)
inline constexpr int kPhrase1Picture = 516;          // quick-phrase button 短语1, 57 × 13
inline constexpr int kPhrase2Picture = 517;          // 短语2
inline constexpr int kPhrase1HoverPicture = 518;
inline constexpr int kPhrase2HoverPicture = 519;

// Pictures the windows hold from their design. They share the loading routines with
// the run-time set but live above it, from 1000 on.
inline constexpr int kTableBackgroundPicture = 1000;         // Pic1: green table, 1024 × 768
inline constexpr int kReducedTableBackgroundPicture = 1001;  // Pic2: the table at 800 × 600
inline constexpr int kGreenTablePicture = 1002;              // pic3: plain green table, 1024 × 768
inline constexpr int kBlueTablePicture = 1003;               // pic4: plain blue table, 1024 × 768
inline constexpr int kBottomBannerPicture = 1004;            // imgDilan, 1024 × 117
inline constexpr int kTopBannerPicture = 1005;               // imgDinglan, 1024 × 96
inline constexpr int kClockPicture = 1006;     // Time_Img, 81 × 38; digits at (48, 5), 24 × 24
inline constexpr int kWebFramePicture = 1007;  // Bird, 82 × 80
inline constexpr int kLocationPanelPicture = 1008;  // imgLocation, 394 × 39
inline constexpr int kFrameSkinPicture = 1009;  // Skin, 46 × 220, cut at x 8, 16, 38 and y 20, 212
inline constexpr int kCloseNormalPicture = 1010;  // ImgClose(1..3), 16 × 16 each
inline constexpr int kCloseHoverPicture = 1011;
inline constexpr int kClosePressedPicture = 1012;
inline constexpr int kMinimizeNormalPicture = 1013;  // ImgMin(1..3), 16 × 16 each
inline constexpr int kMinimizeHoverPicture = 1014;
inline constexpr int kMinimizePressedPicture = 1015;
inline constexpr int kScoreBoardPicture = 1016;  // Score background, 640 × 480
inline constexpr int kHeroListPicture = 1017;    // Hero background, 656 × 448
inline constexpr int kPlayerCardPicture = 1018;  // Information background, 220 × 330
inline constexpr int kWindowIconPicture = 1019;  // the program's icon, 32 × 32

// The role → resource id tables, built once at start-up for the table's scale.
struct PictureTables {
  // Indexed by CardPictureIndex: 16 · suit + rank, 16/17 the jokers, 18 the back.
  std::array<int, 64> CardPictures{};
  // One table per other seat; entry k is a face-down stack of k + 1 cards.
  std::array<std::array<int, 8>, 3> StackPictures{};
  // Pairs normal/hover per toolbar button; 0/1 are send normal/greyed.
  std::array<int, 20> ToolbarPictures{};
  std::array<int, 8> DialogButtonPictures{};
  // 3b, 3b+1, 3b+2: normal, hover, greyed of play, hint, pass, give up; from 12 on
  // pairs for sort, last round, restore.
  std::array<int, 18> ActionButtonPictures{};
  std::array<int, 4> DeclareButtonPictures{};
  std::array<int, 4> DeclareBubblePictures{};
  std::array<int, 20> AvatarPictures{};  // 0..9 male, 10..19 female
  std::array<int, 4> OkPictures{};
  std::array<int, 3> PlacePictures{};  // 第一名, 第二名, 第三名
};

// The big card and toolbar set for a scale of exactly 1.0, the small set otherwise.
PictureTables BuildPictureTables(float scale_x);

// False for an index no card picture may be drawn for: above 127, the unused low
// entries of the suits, or an entry outside the table or left empty.
bool IsValidCardPictureIndex(const PictureTables& tables, int index);

}  // namespace heming
