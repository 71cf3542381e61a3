#include "table/picture_resources.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QString>

// rcc registers the set under this name; outside any namespace, as Qt requires.
static void RegisterPictureSet() { Q_INIT_RESOURCE(heming_pictures); }

namespace heming {

namespace {

// The run-time set is swapped again and again (cards, buttons, bubbles), so its
// pictures are decoded once. The design pictures above it are shown by one control
// each and some are large (a table background is 3 MB decoded): they stay only as
// long as a control holds them.
constexpr int kFirstDesignPicture = kTableBackgroundPicture;

// Decoded run-time pictures by id; a null pixmap remembers an id the set lacks. The
// set is fixed at build time, so the cache never needs to forget anything.
QHash<int, QPixmap>& PictureCache() {
  static QHash<int, QPixmap> cache;
  return cache;
}

}  // namespace

bool DecodeResourcePicture(int id, QPixmap& out) {
  static const bool registered = (RegisterPictureSet(), true);
  (void)registered;
  QImage image;
  if (id <= 0 || !image.load(QStringLiteral(":/pictures/%1.png").arg(id), "PNG")) return false;
  out = QPixmap::fromImage(std::move(image));
  return true;
}

bool ExtractResourcePicture(int id, QPixmap& out) {
  if (id >= kFirstDesignPicture) return DecodeResourcePicture(id, out);
  auto& cache = PictureCache();
  auto it = cache.constFind(id);
  if (it == cache.constEnd()) {
    QPixmap decoded;
    DecodeResourcePicture(id, decoded);
    it = cache.insert(id, decoded);
  }
  if (it->isNull()) return false;
  out = *it;
  return true;
}

void AssignPicture(QLabel& image, const QPixmap& picture) {
  if (!image.hasScaledContents()) image.resize(picture.size());
  image.setPixmap(picture);
}

bool LoadCardPicture(const PictureTables& tables, QLabel& image, int index,
                     const std::function<void()>& abandon_table) {
  if (!IsValidCardPictureIndex(tables, index)) {
    if (abandon_table) abandon_table();
    return false;
  }
  QPixmap picture;
  if (!ExtractResourcePicture(tables.CardPictures[index], picture)) return false;
  AssignPicture(image, picture);
  return true;
}

bool LoadButtonPicture(int id, QLabel& image, std::optional<int> left) {
  QPixmap picture;
  const bool loaded = ExtractResourcePicture(id, picture);
  if (loaded) AssignPicture(image, picture);
  if (left) image.move(*left, image.y());
  return loaded;
}

bool LoadButtonPicture(int id, QLabel& image, std::int16_t& declare_state, std::int16_t state,
                       std::optional<int> left) {
  declare_state = state;
  return LoadButtonPicture(id, image, left);
}

}  // namespace heming
