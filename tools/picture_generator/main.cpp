// Draws every picture of the client's picture set at the size fixed for its id.
//   heming_picgen --out DIR     writes DIR/<id>.png and DIR/pictures.qrc (the build runs this)
//   heming_picgen --sheet FILE  writes one contact sheet of the whole set, for review
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

#include "draw_common.h"
#include "resources/picture_catalogue.h"

namespace {

using heming::PictureCatalogue;
using heming::PictureSpec;
using heming::picgen::DrawPicture;

int Fail(const QString& message) {
  std::fprintf(stderr, "heming_picgen: %s\n", qPrintable(message));
  return 1;
}

// Every picture is drawn, checked against its fixed size and saved before the next one. The
// pictures.qrc listing is written only after the loop finishes, so it names only files written in
// this run, and any failure returns at once.
int WriteSet(const QString& out_dir) {
  if (!QDir().mkpath(out_dir)) return Fail(QStringLiteral("cannot create %1").arg(out_dir));
  QString qrc;
  QTextStream list(&qrc);
  list << "<RCC>\n  <qresource prefix=\"/pictures\">\n";
  for (const PictureSpec& picture : PictureCatalogue()) {
    const QString name = QStringLiteral("%1.png").arg(picture.Id);
    const QImage image = DrawPicture(picture);
    // DrawPicture must honour the spec's Width and Height, because the client relies on the size
    // fixed for each id.
    if (image.size() != QSize(picture.Width, picture.Height)) {
      return Fail(QStringLiteral("picture %1 came out at the wrong size").arg(picture.Id));
    }
    if (!image.save(QDir(out_dir).filePath(name), "PNG")) {
      return Fail(QStringLiteral("cannot write %1").arg(QDir(out_dir).filePath(name)));
    }
    list << "    <file>" << name << "</file>\n";
  }
  list << "  </qresource>\n</RCC>\n";
  // QTextStream buffers its output, so the qrc string is complete only after this flush.
  list.flush();

  QSaveFile file(QDir(out_dir).filePath(QStringLiteral("pictures.qrc")));
  // QSaveFile writes to a temporary file and replaces the target only on commit. The chain stops
  // at the first failing step.
  if (!file.open(QIODevice::WriteOnly) || file.write(qrc.toUtf8()) < 0 || !file.commit()) {
    return Fail(QStringLiteral("cannot write %1").arg(file.fileName()));
  }
  return 0;
}

// The sheet's height is known only after every cell has been placed, so layout and painting are
// two passes over the cells.
int WriteSheet(const QString& path) {
  constexpr int kSheetWidth = 1600;
  constexpr int kGap = 8;
  constexpr int kLabel = 14;
  constexpr int kLargest = 420;  // wider pictures are shown reduced

  struct Cell {
    const PictureSpec* picture;
    QRect box;
    QImage image;
  };
  std::vector<Cell> cells;
  int x = kGap, y = kGap, row_height = 0;
  for (const PictureSpec& picture : PictureCatalogue()) {
    QImage image = DrawPicture(picture);
    // For example, a picture 840 wide is shown 420 wide, with its height halved to keep its shape.
    if (image.width() > kLargest) image = image.scaledToWidth(kLargest, Qt::SmoothTransformation);
    // Each cell is at least 40 wide, so even a tiny picture leaves room for its id label.
    const int cell_width = std::max(image.width(), 40);
    // If x is 1500 and the cell is 100 wide, 1600 is more than 1592, so the cell starts a new row
    // below the tallest picture and its label.
    if (x + cell_width > kSheetWidth - kGap) {
      x = kGap;
      y += row_height + kLabel + kGap;
      row_height = 0;
    }
    cells.push_back({&picture, QRect(x, y, image.width(), image.height()), image});
    x += cell_width + kGap;
    row_height = std::max(row_height, image.height());
  }
  const int height = y + row_height + kLabel + kGap;

  QImage sheet(kSheetWidth, height, QImage::Format_RGB32);
  sheet.fill(QColor(0x58, 0x68, 0x5c));
  QPainter painter(&sheet);
  painter.setFont(heming::picgen::CaptionFont(11, false));
  for (const Cell& cell : cells) {
    painter.drawImage(cell.box.topLeft(), cell.image);
    painter.setPen(Qt::white);
    // QRect::bottom() is inclusive, so the label starts one pixel under the picture.
    painter.drawText(
        QRect(cell.box.left(), cell.box.bottom() + 1, std::max(cell.box.width(), 40), kLabel),
        Qt::AlignLeft | Qt::AlignVCenter, QString::number(cell.picture->Id));
  }
  painter.end();
  if (!sheet.save(path, "PNG")) return Fail(QStringLiteral("cannot write %1").arg(path));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Without the CJK font every caption would silently come out as empty boxes.
  if (!QFontDatabase::families().contains(heming::picgen::kCjkFamily)) {
    return Fail(QStringLiteral("the font \"%1\" is not installed (fonts-wqy-microhei)")
                    .arg(heming::picgen::kCjkFamily));
  }
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QStringLiteral("--out")) return WriteSet(args[2]);
  if (args.size() == 3 && args[1] == QStringLiteral("--sheet")) return WriteSheet(args[2]);
  return Fail(QStringLiteral("usage: heming_picgen --out DIR | --sheet FILE.png"));
}
