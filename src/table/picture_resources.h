#pragma once

#include <QPixmap>
#include <cstdint>
#include <functional>
#include <optional>

#include "table/picture_tables.h"

class QLabel;

namespace heming {

// The picture set is compiled into the program and addressed by resource id: the
// run-time pictures 3..519 that the tables of picture_tables.h name, and the
// pictures the windows carry from their design, 1000 on (ids in picture_tables.h):
//
//   1000 Pic1 table, green with emblem, 1024 × 768   1008 imgLocation panel, 394 × 39
//   1001 Pic2 table, 800 × 600                        1009 frame Skin, 46 × 220
//   1002 pic3 green table, 1024 × 768                 1010..1012 ImgClose normal, hover,
//   1003 pic4 blue table, 1024 × 768                             pressed, 16 × 16
//   1004 imgDilan bottom banner, 1024 × 117           1013..1015 ImgMin normal, hover,
//   1005 imgDinglan top banner, 1024 × 96                        pressed, 16 × 16
//   1006 Time_Img clock, 81 × 38
//   1007 Bird web-panel frame, 82 × 80            1016 Score background, 640 × 480
//                                                  1017 Hero background, 656 × 448
//                                                  1018 Information background, 220 × 330

// Decodes the picture with resource id `id` into `out` when it is first asked for.
// A run-time picture (below 1000) is then served from memory; a design picture is
// decoded on each ask and lives only as long as the controls that hold it. False,
// and `out` unchanged, when the id has none.
bool ExtractResourcePicture(int id, QPixmap& out);

// Decodes the picture without consulting or filling the cache: what the first
// extraction of an id costs.
bool DecodeResourcePicture(int id, QPixmap& out);

// Shows `picture` in an image control the way the table's image controls behave: a
// control that stretches (scaled contents) keeps its size, any other takes the
// picture's size.
void AssignPicture(QLabel& image, const QPixmap& picture);

// Loads the card picture `index` (a CardPictureIndex) of `tables` into `image`. An
// index that names no card picture draws nothing and calls `abandon_table`, which
// minimises the table window and hands the screen back to the lobby. True when a
// picture was shown.
bool LoadCardPicture(const PictureTables& tables, QLabel& image, int index,
                     const std::function<void()>& abandon_table);

// Loads picture `id` into `image` and, when `left` is given, moves the control's
// Left there. A missing picture leaves the old one in place. True when the picture
// was shown.
bool LoadButtonPicture(int id, QLabel& image, std::optional<int> left = std::nullopt);

// The same for a declaration button: also records `state` in `declare_state`, the
// button's entry of the declaration states, for the hover logic.
bool LoadButtonPicture(int id, QLabel& image, std::int16_t& declare_state, std::int16_t state,
                       std::optional<int> left = std::nullopt);

}  // namespace heming
