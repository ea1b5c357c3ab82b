// The shell's images, made from the art in assets/shell/ at build time.
#include "shell/images.h"

#include "art/farewell_image.h"
#include "art/help_image.h"
#include "art/logo_image.h"
#include "art/menu_image.h"

namespace shell {

static_assert(art::logo_image_rows == 9 && art::logo_image_columns == 80);
static_assert(art::menu_image_rows == 25 && art::menu_image_columns == 80);
static_assert(art::help_image_rows == 25 && art::help_image_columns == 79);
static_assert(art::farewell_image_rows == 50 && art::farewell_image_columns == 79);

const uint8_t* const logo_image = art::logo_image;
const uint8_t* const menu_image = art::menu_image;
const uint8_t* const help_image = art::help_image;
const uint8_t* const farewell_image = art::farewell_image;

}  // namespace shell
