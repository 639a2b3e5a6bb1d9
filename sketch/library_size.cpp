/*
 * Adds up the table bytes of a library and decides whether they go in RAM or flash on a given
 * board. The placement starts from what the user asked, may be moved to flash when RAM is too
 * small, and is dropped for a failure when the tables exceed the flash itself. That failure's
 * message names the largest motions, measured by the same TableBytes as the total.
 */
#include "sketch/library_size.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "sketch/table_size.h"

namespace kanbelogen {

std::size_t LibraryTableBytes(std::span<const LibraryMotion> motions, ConversionMode mode) {
  // The typed zero makes the sum run in size_t; a plain 0 would add in int.
  return std::accumulate(motions.begin(), motions.end(), std::size_t{0},
                         [mode](std::size_t sum, const LibraryMotion& motion) {
                           return sum + TableBytes(motion.result, mode);
                         });
}

std::string LargestMotionsText(std::span<const LibraryMotion> motions, ConversionMode mode) {
  constexpr std::size_t kNamed = 3;
  // Points into motions, so sorting moves small pairs rather than whole motions.
  std::vector<std::pair<std::size_t, const LibraryMotion*>> sizes;
  for (const LibraryMotion& motion : motions) {
    sizes.emplace_back(TableBytes(motion.result, mode), &motion);
  }
  // Largest first; of equal ones the earlier in the library.
  std::stable_sort(sizes.begin(), sizes.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string text;
  // Fewer than three motions are simply all listed, and none gives an empty text.
  for (std::size_t at = 0; at < std::min(kNamed, sizes.size()); ++at) {
    text += (text.empty() ? "" : "、") + sizes[at].second->fileName + " " +
            std::to_string(sizes[at].first) + " B";
  }
  return text;
}

Result<LibraryPlacement, LibrarySizeProblem> PlaceLibraryTables(
    std::span<const LibraryMotion> motions, ConversionMode mode, const BoardDefinition* board,
    bool flashAsked) {
  LibraryPlacement placement;
  placement.tableBytes = LibraryTableBytes(motions, mode);
  placement.flash = flashAsked;
  if (board == nullptr) return placement;
  // Runs only when flash was not asked for, so movedToFlash marks a change the user did not
  // choose.
  if (!flashAsked && TablesNeedFlash(placement.tableBytes, *board)) {
    placement.flash = placement.movedToFlash = true;
  }
  // Skipped when the board's flash size is not known. Tables exactly as large as the flash pass.
  if (board->flashBytes && placement.tableBytes > *board->flashBytes) {
    return Failure<LibrarySizeProblem>{
        LibrarySizeProblem::kTooLarge,
        std::to_string(motions.size()) + " つのモーションのテーブル " +
            std::to_string(placement.tableBytes) + " B は " + board->name + " のフラッシュ " +
            std::to_string(*board->flashBytes) +
            " B に収まりません（大きいモーション: " + LargestMotionsText(motions, mode) + "）。"};
  }
  return placement;
}

}  // namespace kanbelogen
