// The built-in tree icons drawn on an image surface: pixel for pixel as their pictures, and as
// the kept snapshots in tests/data/img/tree (ZELV_WRITE_SNAPSHOTS=1 writes them anew).
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "zapi_draw/Canvas.h"
#include "zfrn/elements/tree/TreeIcons.h"

namespace {

struct Icon {
  TreeIcon icon;
  const char* file;
};
// ORDER TreeIcon
const Icon kIcons[] = {
    {TreeIcon::kFolderO, "IndFolderO.png"}, {TreeIcon::kFolderC, "IndFolderC.png"},
    {TreeIcon::kBookO, "IndBookO.png"},     {TreeIcon::kBookC, "IndBookC.png"},
    {TreeIcon::kLeaf, "IndBranch.png"},
};
// Adding an icon without a row here stops the build. The count is all this checks; the order is up
// to the table.
static_assert(sizeof(kIcons) / sizeof(kIcons[0]) == static_cast<int>(TreeIcon::kCount));

// 0xRRGGBB of a canvas pixel.
int Rgb(Canvas& cv, int x, int y) {
  // The canvas value holds red in its lowest byte, so the outer bytes are swapped: 0x123456
  // becomes 0x563412.
  const int v = cv.At(x, y);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Gives an empty path when the variable is not set, which the caller has to check before it reads
// or writes.
std::string SnapshotPath(const char* file) {
  const char* data = std::getenv("ZELV_TEST_DATA");
  return data ? std::string(data) + "/img/tree/" + file : std::string();
}

TEST(TreeIcons, EachIconDrawsItsPictureAtTheCellCornerOnWhite) {
  for (const Icon& ic : kIcons) {
    SCOPED_TRACE(ic.file);
    // The canvas starts black, so white around the 16 x 16 picture proves that the whole 28 x 28
    // cell was painted. The clip's right and bottom edges are inclusive, hence 27.
    Canvas cv(28, 28, kBlack);
    PaintTreeIcon(ic.icon, 0, 0, 28, 28, &cv.dc(), 0, 0, 27, 27);
    const char* const* rows = TreeIconRows(ic.icon);
    ASSERT_NE(rows, nullptr);
    for (int y = 0; y < 28; ++y) {
      for (int x = 0; x < 28; ++x) {
        // The picture rows are read inside 16 x 16 only; beyond that they have no characters.
        const int want = x < 16 && y < 16 ? TreeIconColour(ic.icon, rows[y][x]) : 0xFFFFFF;
        ASSERT_NE(want, -1) << "a character without a colour at " << x << "," << y;
        ASSERT_EQ(Rgb(cv, x, y), want) << "at " << x << "," << y;
      }
    }
  }
}

TEST(TreeIcons, IconsMatchTheirKeptSnapshots) {
  // Being set is what counts: even the value 0 makes the test write.
  const bool write = std::getenv("ZELV_WRITE_SNAPSHOTS") != nullptr;
  for (const Icon& ic : kIcons) {
    SCOPED_TRACE(ic.file);
    const std::string path = SnapshotPath(ic.file);
    ASSERT_FALSE(path.empty()) << "ZELV_TEST_DATA must point at tests/data";
    Canvas cv(16, 16);
    PaintTreeIcon(ic.icon, 0, 0, 16, 16, &cv.dc(), 0, 0, 15, 15);
    // In write mode the file is written and then read back and compared below like any other
    // snapshot.
    if (write) {
      cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
      unsigned char* d = cairo_image_surface_get_data(out);
      const int stride = cairo_image_surface_get_stride(out);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) reinterpret_cast<uint32_t*>(d + y * stride)[x] = Rgb(cv, x, y);
      // Cairo must be told about pixels written behind its back before it uses the surface again.
      cairo_surface_mark_dirty(out);
      ASSERT_EQ(cairo_surface_write_to_png(out, path.c_str()), CAIRO_STATUS_SUCCESS);
      cairo_surface_destroy(out);
    }
    cairo_surface_t* kept = cairo_image_surface_create_from_png(path.c_str());
    // Cairo answers a missing or broken file with an error surface, not with null, so the status
    // is what has to be checked.
    ASSERT_EQ(cairo_surface_status(kept), CAIRO_STATUS_SUCCESS) << path;
    ASSERT_EQ(cairo_image_surface_get_width(kept), 16);
    ASSERT_EQ(cairo_image_surface_get_height(kept), 16);
    cairo_surface_flush(kept);
    const unsigned char* d = cairo_image_surface_get_data(kept);
    const int stride = cairo_image_surface_get_stride(kept);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // The mask drops the top byte, which carries no colour.
        const int v = static_cast<int>(reinterpret_cast<const uint32_t*>(d + y * stride)[x] & 0xFFFFFF);
        EXPECT_EQ(Rgb(cv, x, y), v) << "at " << x << "," << y;
      }
    }
    cairo_surface_destroy(kept);
  }
}

TEST(TreeIcons, TheClipCutsThePicture) {
  Canvas cv(20, 20, kBlack);
  // The cell covers 2 to 17 and the clip ends at column 9, so columns 9 and 10 lie on either side
  // of the cut. Point (1, 1) is within the clip but outside the cell, which shows that the painter
  // keeps to both.
  PaintTreeIcon(TreeIcon::kLeaf, 2, 2, 16, 16, &cv.dc(), 0, 0, 9, 19);
  EXPECT_EQ(Rgb(cv, 9, 3), 0x808080);    // inside: the page's grey edge row
  EXPECT_EQ(Rgb(cv, 10, 3), 0x000000);   // right of the clip: untouched
  EXPECT_EQ(Rgb(cv, 1, 1), 0x000000);    // outside the cell
}

}  // namespace
