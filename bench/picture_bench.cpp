// Picture loading: a card picture change once cached, the eight card pictures of a
// deal, and what the picture set costs at start-up (tables and first decodes).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <array>
#include <vector>

#include "resources/picture_catalogue.h"
#include "table/picture_resources.h"

namespace heming {
namespace {

constexpr std::array<int, 8> kDealIndexes = {3, 19, 40, 62, 16, 17, 29, 44};

void BM_CardPictureChange(benchmark::State& bench) {
  const PictureTables tables = BuildPictureTables(1.0f);
  QLabel card;
  card.setScaledContents(true);
  card.resize(90, 120);
  int turn = 0;
  for (auto _ : bench) {
    // Alternate, so every call really changes the picture.
    LoadCardPicture(tables, card, kDealIndexes[turn++ & 7], {});
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_CardPictureChange);

void BM_DealEightCardPictures(benchmark::State& bench) {
  const PictureTables tables = BuildPictureTables(bench.range(0) == 100 ? 1.0f : 0.78125f);
  std::vector<std::unique_ptr<QLabel>> hand;
  for (int i = 0; i < 8; ++i) {
    hand.push_back(std::make_unique<QLabel>());
    hand.back()->setScaledContents(true);
    hand.back()->resize(90, 120);
  }
  int shift = 0;
  for (auto _ : bench) {
    for (int slot = 0; slot < 8; ++slot) {
      LoadCardPicture(tables, *hand[slot], kDealIndexes[(slot + shift) & 7], {});
    }
    ++shift;
  }
  bench.SetItemsProcessed(bench.iterations() * 8);
}
BENCHMARK(BM_DealEightCardPictures)->Arg(100)->Arg(78);

void BM_BuildPictureTables(benchmark::State& bench) {
  for (auto _ : bench) benchmark::DoNotOptimize(BuildPictureTables(1.0f));
}
BENCHMARK(BM_BuildPictureTables);

// The first decode of what a table shows when it opens: surface, banners, panels,
// the frame, the toolbar and the own avatar.
void BM_DecodeStartupPictures(benchmark::State& bench) {
  std::vector<int> ids = {kTableBackgroundPicture, kBottomBannerPicture, kTopBannerPicture,
                          kLocationPanelPicture,   kWebFramePicture,     kClockPicture,
                          kFrameSkinPicture,       kCloseNormalPicture,  kMinimizeNormalPicture,
                          kPhrase1Picture,         kPhrase2Picture,      240};
  for (int id = 150; id <= 168; id += 2) ids.push_back(id);
  QPixmap out;
  for (auto _ : bench) {
    for (int id : ids) DecodeResourcePicture(id, out);
  }
  bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(ids.size()));
}
BENCHMARK(BM_DecodeStartupPictures)->Unit(benchmark::kMillisecond);

// A picture decoded when the game first asks for it: a card, the score board's
// background, a table colour background (design pictures are decoded on each ask).
void BM_DecodeOnFirstAsk(benchmark::State& bench) {
  const int id = static_cast<int>(bench.range(0));
  QPixmap out;
  for (auto _ : bench) DecodeResourcePicture(id, out);
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_DecodeOnFirstAsk)
    ->Arg(62)
    ->Arg(kScoreBoardPicture)
    ->Arg(kBlueTablePicture)
    ->Unit(benchmark::kMillisecond);

void BM_DecodeWholeSet(benchmark::State& bench) {
  QPixmap out;
  for (auto _ : bench) {
    for (const PictureSpec& picture : PictureCatalogue()) DecodeResourcePicture(picture.Id, out);
  }
  bench.SetItemsProcessed(bench.iterations() *
                          static_cast<std::int64_t>(PictureCatalogue().size()));
}
BENCHMARK(BM_DecodeWholeSet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heming

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
