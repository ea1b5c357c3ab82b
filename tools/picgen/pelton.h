// Pelton, the magazine's mascot dog, drawn from shapes: a friendly cartoon
// head with floppy ears, big eyes, a patch over one eye, a pink tongue and a
// red collar with a gold tag; with a Santa hat for the Christmas issue.
#pragma once

namespace picgen {

// Head centre at (ox, oy); `size` 1 makes the head about 100 pixels wide.
// `body` draws shoulders and collar below the head.
void paint_pelton(float ox, float oy, float size, bool santa_hat, bool body);

}  // namespace picgen
