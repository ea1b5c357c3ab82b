// Opening the entry under the cursor by its type.
#include "shell/catalogue.h"
#include "shell/launch.h"
#include "shell/menu.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

namespace shell {

void open_entry() {
    switch (shell_state.catalogue.entries[shell_state.current_entry].entry_type) {
        case type_bild: open_picture_entry(); break;
        case type_text:
        case type_pic: open_text_entry(); break;
        case type_extern: run_extern_entry(); break;
        case type_anim: run_anim_entry(); break;
        default: break;
    }
}

}  // namespace shell
