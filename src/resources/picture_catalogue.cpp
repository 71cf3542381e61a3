/*
 * Builds, once, the list of every picture with its id, pixel size, kind and kind-specific fields,
 * and looks entries up by id. CatalogueBuilder collects entries through Add, AddButton and
 * AddBubble. The Add* functions fill it group by group. Take then sorts by id, so FindPictureSpec
 * can binary-search whatever order the groups were added in. PictureCatalogue builds the vector on
 * first use and hands every caller the same read-only copy.
 */
#include "resources/picture_catalogue.h"

#include <algorithm>
#include <array>
#include <utility>

#include "table/picture_tables.h"

namespace heming {

namespace {

// Pixel sizes shared by every card of the big set, every card of the small set, and every bubble.
constexpr int kBigCardWidth = 92;
constexpr int kBigCardHeight = 122;
constexpr int kSmallCardWidth = 72;
constexpr int kSmallCardHeight = 95;
constexpr int kBubbleWidth = 70;
constexpr int kBubbleHeight = 50;

// Face-down stacks of 1..8 cards: the size the full table shows them at; the
// reduced table stretches them to the same pairs scaled.
constexpr std::array<std::pair<int, int>, 8> kStackSizes = {
    {{78, 103}, {92, 107}, {108, 113}, {119, 116}, {132, 122}, {142, 123}, {154, 128}, {166, 129}}};

// Toolbar buttons 1..8 in id order; each has a normal and a hover picture.
constexpr std::array<const char*, 9> kToolbarCaptions = {"聊天", "开始", "继续", "设置", "隐藏",
                                                         "战绩", "历史", "规则", "退出"};

// Add returns a reference into the vector that stays valid only until the next Add, so each caller
// finishes filling its entry before adding another.
class CatalogueBuilder {
 public:
  // Sorting here makes the order of the Add* calls irrelevant to lookups; std::sort keeps no set
  // order among entries that share an id.
  std::vector<PictureSpec> Take() {
    std::sort(specs_.begin(), specs_.end(),
              [](const PictureSpec& a, const PictureSpec& b) { return a.Id < b.Id; });
    return std::move(specs_);
  }

  PictureSpec& Add(int id, int width, int height, PictureKind kind) {
    PictureSpec picture;
    picture.Id = id;
    picture.Width = width;
    picture.Height = height;
    picture.Kind = kind;
    specs_.push_back(picture);
    return specs_.back();
  }

  void AddButton(int id, int width, int height, const char* caption, ButtonFamily family,
                 ButtonLook look) {
    PictureSpec& picture = Add(id, width, height, PictureKind::Button);
    picture.Caption = caption;
    picture.Family = family;
    picture.Look = look;
  }

  void AddBubble(int id, const char* caption, int tail_right) {
    PictureSpec& picture = Add(id, kBubbleWidth, kBubbleHeight, PictureKind::Bubble);
    picture.Caption = caption;
    picture.Variant = tail_right;
  }

 private:
  std::vector<PictureSpec> specs_;
};

void AddCards(CatalogueBuilder& b) {
  // Big card id = 16 × suit + rank: suit 2, rank 14 gives 46. Suit 0 takes 3..15 and suit 1 starts
  // at 19, leaving 16 and 17 for the jokers; suit 3 ends at 63.
  for (int s = 0; s < 4; ++s) {
    for (int r = 3; r <= 15; ++r) {
      PictureSpec& big = b.Add(16 * s + r, kBigCardWidth, kBigCardHeight, PictureKind::Card);
      big.Suit = s;
      big.Rank = r;
    }
    // The small set runs A, 2, 3 … K.
    for (int k = 1; k <= 13; ++k) {
      // Small ids run 301..352. Suit 1 with k 1 is 314, an ace, stored as rank 14 like the big
      // set.
      PictureSpec& small =
          b.Add(300 + 13 * s + k, kSmallCardWidth, kSmallCardHeight, PictureKind::Card);
      small.Suit = s;
      // Maps the small set's order onto the big set's ranks: k 1 gives 14, k 2 gives 15, and the
      // others stay as they are.
      small.Rank = k == 1 ? 14 : k == 2 ? 15 : k;
    }
  }
  b.Add(16, kBigCardWidth, kBigCardHeight, PictureKind::Joker).Variant = 0;
  b.Add(17, kBigCardWidth, kBigCardHeight, PictureKind::Joker).Variant = 1;
  b.Add(353, kSmallCardWidth, kSmallCardHeight, PictureKind::Joker).Variant = 0;
  b.Add(354, kSmallCardWidth, kSmallCardHeight, PictureKind::Joker).Variant = 1;
  // The back has the same size as a one-card stack, the first pair of kStackSizes.
  b.Add(kCardBackPicture, 78, 103, PictureKind::CardBack);

  for (int n = 1; n <= 8; ++n) {
    // n 3 takes {108, 113} and becomes id 262; ids run 260..267.
    const auto [w, h] = kStackSizes[n - 1];
    b.Add(259 + n, w, h, PictureKind::Stack).Variant = n;
  }
  for (int n = 1; n <= 6; ++n) {
    // Straight rows grow by 14 pixels per card: n 1 is 78 wide and n 6 is 148, with ids 130..135.
    b.Add(129 + n, 78 + 14 * (n - 1), 103, PictureKind::OldStack).Variant = n;
  }
}

void AddButtons(CatalogueBuilder& b) {
  using enum ButtonLook;
  b.AddButton(150, 50, 30, "发送", ButtonFamily::Toolbar, Normal);
  b.AddButton(151, 50, 30, "发送", ButtonFamily::Toolbar, Greyed);
  // Each caption gets four entries: a 60×30 pair at 152 + 2i and 153 + 2i, and a 47×23 pair at 283
  // + 2i and 284 + 2i. For i 8 these end at 169 and 300, just below the first small card.
  for (int i = 0; i < 9; ++i) {
    const char* caption = kToolbarCaptions[i];
    b.AddButton(152 + 2 * i, 60, 30, caption, ButtonFamily::Toolbar, Normal);
    b.AddButton(153 + 2 * i, 60, 30, caption, ButtonFamily::Toolbar, Hover);
    b.AddButton(283 + 2 * i, 47, 23, caption, ButtonFamily::Toolbar, Normal);
    b.AddButton(284 + 2 * i, 47, 23, caption, ButtonFamily::Toolbar, Hover);
  }

  b.AddButton(170, 65, 30, "确定", ButtonFamily::Dialog, Normal);
  b.AddButton(171, 65, 30, "确定", ButtonFamily::Dialog, Hover);
  b.AddButton(172, 65, 30, "取消", ButtonFamily::Dialog, Normal);
  b.AddButton(173, 65, 30, "取消", ButtonFamily::Dialog, Hover);
  b.AddButton(174, 65, 30, "关闭", ButtonFamily::Dialog, Normal);
  b.AddButton(175, 65, 30, "开启", ButtonFamily::Dialog, Normal);
  b.AddButton(176, 65, 30, "蓝底", ButtonFamily::Dialog, Normal);
  b.AddButton(177, 65, 30, "绿底", ButtonFamily::Dialog, Normal);

  constexpr std::array<const char*, 3> kTurnCaptions = {"出牌", "提示", "过"};
  for (int i = 0; i < 3; ++i) {
    // Three looks per caption at 178 + 3i onward, so the ids run 178..186 without a gap.
    b.AddButton(178 + 3 * i, 60, 40, kTurnCaptions[i], ButtonFamily::Action, Normal);
    b.AddButton(179 + 3 * i, 60, 40, kTurnCaptions[i], ButtonFamily::Action, Hover);
    b.AddButton(180 + 3 * i, 60, 40, kTurnCaptions[i], ButtonFamily::Action, Greyed);
  }
  constexpr std::array<const char*, 3> kHandCaptions = {"排序", "上一轮", "恢复"};
  for (int i = 0; i < 3; ++i) {
    // Only normal and greyed looks here, ids 187..192.
    b.AddButton(187 + 2 * i, 62, 25, kHandCaptions[i], ButtonFamily::Action, Normal);
    b.AddButton(188 + 2 * i, 62, 25, kHandCaptions[i], ButtonFamily::Action, Greyed);
  }
  b.AddButton(434, 60, 40, "放弃", ButtonFamily::Action, Normal);
  b.AddButton(435, 60, 40, "放弃", ButtonFamily::Action, Hover);

  b.AddButton(430, 66, 38, "宣", ButtonFamily::Declare, Normal);
  b.AddButton(431, 66, 38, "宣", ButtonFamily::Declare, Hover);
  b.AddButton(432, 66, 38, "反宣", ButtonFamily::Declare, Normal);
  b.AddButton(433, 66, 38, "反宣", ButtonFamily::Declare, Hover);

  b.AddButton(kPhrase1Picture, 57, 13, "短语1", ButtonFamily::Phrase, Normal);
  b.AddButton(kPhrase2Picture, 57, 13, "短语2", ButtonFamily::Phrase, Normal);
  b.AddButton(kPhrase1HoverPicture, 57, 13, "短语1", ButtonFamily::Phrase, Hover);
  b.AddButton(kPhrase2HoverPicture, 57, 13, "短语2", ButtonFamily::Phrase, Hover);
}

void AddSeatPictures(CatalogueBuilder& b) {
  // Avatars take ids 240..259 and ready marks 280..282, with Variant keeping the index.
  for (int i = 0; i < 20; ++i) b.Add(240 + i, 85, 90, PictureKind::Avatar).Variant = i;
  for (int i = 0; i < 3; ++i) b.Add(280 + i, 56, 40, PictureKind::ReadyMark).Variant = i;

  constexpr std::array<const char*, 3> kPlaces = {"第一名", "第二名", "第三名"};
  for (int i = 0; i < 3; ++i) {
    PictureSpec& badge = b.Add(360 + i, 84, 34, PictureKind::PlaceBadge);
    // Variant counts from 1, so id 360 is place 1.
    badge.Variant = i + 1;
    badge.Caption = kPlaces[i];
  }

  // The bubble's last argument goes to Variant: 2 here, 0 and 1 below, selecting the shape listed
  // with PictureKind::Bubble.
  b.AddBubble(232, "过", 2);
  b.AddBubble(kPassBubblePicture, "过", 0);
  b.AddBubble(kPassBubbleRightPicture, "过", 1);
  b.AddBubble(436, "宣", 0);
  b.AddBubble(437, "宣", 1);
  b.AddBubble(438, "反宣", 0);
  b.AddBubble(439, "反宣", 1);
}

void AddDesignPictures(CatalogueBuilder& b) {
  b.Add(kTableBackgroundPicture, 1024, 768, PictureKind::TableBackground).Variant = 0;
  b.Add(kReducedTableBackgroundPicture, 800, 600, PictureKind::TableBackground).Variant = 0;
  b.Add(kGreenTablePicture, 1024, 768, PictureKind::TableBackground).Variant = 1;
  b.Add(kBlueTablePicture, 1024, 768, PictureKind::TableBackground).Variant = 2;
  b.Add(kBottomBannerPicture, 1024, 117, PictureKind::Banner).Variant = 0;
  b.Add(kTopBannerPicture, 1024, 96, PictureKind::Banner).Variant = 1;
  b.Add(kClockPicture, 81, 38, PictureKind::Clock);
  b.Add(kWebFramePicture, 82, 80, PictureKind::WebFrame);
  b.Add(kLocationPanelPicture, 394, 39, PictureKind::LocationPanel);
  b.Add(kFrameSkinPicture, 46, 220, PictureKind::FrameSkin);
  constexpr std::array<ButtonLook, 3> kChromeLooks = {ButtonLook::Normal, ButtonLook::Hover,
                                                      ButtonLook::Pressed};
  for (int i = 0; i < 3; ++i) {
    // Close and minimise each take three consecutive ids from their first picture, in Normal,
    // Hover, Pressed order.
    PictureSpec& close = b.Add(kCloseNormalPicture + i, 16, 16, PictureKind::ChromeButton);
    close.Variant = 0;
    close.Look = kChromeLooks[i];
    PictureSpec& minimize = b.Add(kMinimizeNormalPicture + i, 16, 16, PictureKind::ChromeButton);
    minimize.Variant = 1;
    minimize.Look = kChromeLooks[i];
  }
  b.Add(kScoreBoardPicture, 640, 480, PictureKind::WindowBackground).Variant = 0;
  b.Add(kHeroListPicture, 656, 448, PictureKind::WindowBackground).Variant = 1;
  b.Add(kPlayerCardPicture, 220, 330, PictureKind::WindowBackground).Variant = 2;
  b.Add(kWindowIconPicture, 32, 32, PictureKind::WindowIcon);
}

std::vector<PictureSpec> BuildCatalogue() {
  CatalogueBuilder b;
  AddCards(b);
  AddButtons(b);
  AddSeatPictures(b);
  AddDesignPictures(b);
  return b.Take();
}

}  // namespace

const std::vector<PictureSpec>& PictureCatalogue() {
  // Built on the first call and returned unchanged by every later call.
  static const std::vector<PictureSpec> catalogue = BuildCatalogue();
  return catalogue;
}

const PictureSpec* FindPictureSpec(int id) {
  const auto& catalogue = PictureCatalogue();
  // Relies on Take's sort: lower_bound finds the first entry whose id is not below the one asked
  // for, and only an equal id counts as found.
  auto it =
      std::lower_bound(catalogue.begin(), catalogue.end(), id,
                       [](const PictureSpec& picture, int value) { return picture.Id < value; });
  return it != catalogue.end() && it->Id == id ? &*it : nullptr;
}

}  // namespace heming
