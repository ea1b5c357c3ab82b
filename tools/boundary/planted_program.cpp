// A copy of a small program (the FLI player's main) with one host call
// planted in it, chosen by PLANT; the host-call check must refuse every
// one of them and pass the clean copy.
#include "fliplay/player.h"

#if PLANT == 1
#include <cstdio>
static void planted() { std::fclose(std::fopen("GLOMBA.CFG", "r")); }
#elif PLANT == 2
#include <filesystem>
static void planted() { (void)std::filesystem::exists("GLOMBA.CFG"); }
#elif PLANT == 3
#include <chrono>
static void planted() { (void)std::chrono::steady_clock::now(); }
#elif PLANT == 4
#include <fstream>
static void planted() { std::fstream f("GLOMBA.CFG"); }
#elif PLANT == 5
#include <random>
static void planted() { std::random_device r; (void)r(); }
#elif PLANT == 6
#include <ctime>
static void planted() { std::time_t t = 0; (void)std::localtime(&t); }
#elif PLANT == 7
#include <sys/stat.h>
static void planted() { struct stat st; (void)stat("GLOMBA.CFG", &st); }
#elif PLANT == 8
#include <dirent.h>
static void planted() { closedir(opendir(".")); }
#elif PLANT == 9
#include <cstdio>
static void planted() { (void)std::remove("GLOMBA.CFG"); }
#elif PLANT == 10
#include <cstdio>
static void planted() { (void)std::rename("GLOMBA.CFG", "X"); }
#elif PLANT == 11
#include <signal.h>
static void planted() { (void)kill(1, SIGTERM); }
#elif PLANT == 12
#include <cstdio>
static void planted() { std::printf("%d\n", 1); }  // built fortified: __printf_chk
#elif PLANT == 13
#include <cstdlib>
const char* planted_value;
static void planted() { planted_value = std::getenv("COMSPEC"); }
#else
static void planted() {}
#endif

int dos_main() {
    planted();
    return fli::player_main(pc::dos_command_tail());
}
