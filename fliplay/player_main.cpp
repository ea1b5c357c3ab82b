// Start-up and end of the player.
#include "fliplay/player.h"
#include "fliplay/player_state.h"

namespace fli {

namespace {
void print_blanks(int count) {
    for (; count > 0; --count) print(" ");
}

void print_usage() {
    print("ReelSpin - A simple player for 256 color VGA animations\n");
    print("in the classic 320x200 FLI format.\n");
    const char makers[] = "Played for the gL0MbA! disk magazine by its members.";
    print(makers);
    // sizeof counts the closing zero byte, hence the 1 taken off: 52 characters and 82 blanks make
    // 134.
    print_blanks(134 - int(sizeof makers - 1));
    print("\n\n");
    print_blanks(89);
    print("\n");
    print_blanks(50);
    print("\n");
    print_blanks(25);
    print("\n");
}
}  // namespace

int player_main(const char* command_tail) {
    // Has to come first: build_name_list can already end in fatal, which goes by the flags in this
    // state.
    reset_player_state();
    NameList names = build_name_list(command_tail);
    if (names.count == 0) {
        print_usage();
        return 0;
    }
    if (!enter_graphics()) {
        print("Couldn't get a 320x200 256 color VGA screen\n");
        return status_failed;
    }
    ListEnd end = play_list(names);
    leave_graphics();
    // Esc and too many failures both end with 0; a cycle in which every name failed gives 1.
    return end == ListEnd::all_failed ? status_failed : 0;
}

}  // namespace fli
