// selfpic's messages, written to standard output through DOS function 09h.
#include "machine/pc.h"
#include "selfpic/flow.h"

namespace selfpic {

namespace {

// DOS function 09h prints up to the first "$", so the lone "$" at the end closes the text and no
// line above it may hold one.
const char help_text[] =
    "       Command line display overrides:\r\n"
    "       /CGA - CGA card\r\n"
    "       /EGA - EGA card\r\n"
    "       /VGA - VGA and super VGA cards\r\n"
    "       /HER - Hercules monochrome card\r\n"
    "       /PAR - Paradise super VGA 640 by 480 - 512K or better\r\n"
    "       /OAK - Oak Technologies super VGA 640 by 480 - 512K or better\r\n"
    "       /ATI - ATI super VGA 640 by 480 - 512K or better\r\n"
    "       /TRI - Trident 8900 super VGA 640 by 480 - 512K or better\r\n"
    "       /TNG - Tseng Labs 4000 super VGA 640 by 480 - 512K or better\r\n"
    "       /VSA - VESA 640 by 480 - 512K or better\r\n"
    "       /VER - Displays version information\r\n"
    "       /DIS - Disables return to text mode\r\n"
    "       /Wnn - Wait nn seconds (00-99) and then exit\r\n"
    "       /KEY - Allows /Wnn switch to be interrupted by a keypress\r\n"
    "       /FAD - Fade in and out (VGA only)\r\n"
    "$";

// Shown alone for /VER and after the switch list for "?". It needs the closing "$" just as the
// help does.
const char version_text[] =
    "This is a self-executing picture, made by PixParcel Pro v2.00\r\n"
    "PixParcel Pro is by Pelton Pictureworks, Box 1993, 451 50 Uddevalla, Sweden\r\n"
    "Display code version 1.5\r\n"
    "$";

// Function 09h adds no line end of its own, so each of these carries its own carriage return and
// line feed ahead of the "$".
const char no_adapter_text[] = "No graphics card available\r\n$";
const char inappropriate_text[] = "Inappropriate video card.\r\n$";
const char damaged_text[] = "Picture data is missing or damaged.\r\n$";

void print(const char* dollar_text) { pc::dos_print(dollar_text); }

}  // namespace

void print_help() { print(help_text); }
void print_version() { print(version_text); }
// The switch list follows the message because it names the adapters that the user can pick by
// hand.
void print_no_adapter() {
    print(no_adapter_text);
    print_help();
}
void print_inappropriate_card() { print(inappropriate_text); }
void print_damaged_picture() { print(damaged_text); }

}  // namespace selfpic
