// One build of the text-screen picture program: TXTSCREEN_BUILD is its
// number, TXTSCREEN_PICTURE_HEADER and TXTSCREEN_PICTURE its picture.
#include TXTSCREEN_PICTURE_HEADER
#include "txtscreen/show_picture.h"

namespace {
constexpr const txtscreen::Build& build = txtscreen::builds[TXTSCREEN_BUILD];
static_assert(TXTSCREEN_PICTURE_ROWS == build.rows, "the picture has the build's row count");
static_assert(TXTSCREEN_PICTURE_COLUMNS == txtscreen::picture_columns, "pictures are 80 cells wide");
}  // namespace

int dos_main() { return txtscreen::show_picture(TXTSCREEN_PICTURE, build); }
