// What a run is asked to leave behind (--snapshot, --dump-text,
// --record-audio, --dac-log, --record-video, the key script's {snap} and {text}) is written whole or
// not at all: a file that cannot be written (missing folder, read-only
// folder, full disk) ends the run with a non-zero exit code and one line on
// stderr, and leaves no file, empty or half-written.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/held_pcrun.h"

namespace {

using pc::testing::PcrunResult;
using pc::testing::run_command;
using pc::testing::run_held_pcrun;
using pc::testing::TempDir;

// One output asked of a run of the child program, which ends with 0.
struct Output {
    const char* name;
    std::string (*arguments)(const TempDir& d, const std::string& file);
    const char* tail = "wait";  // the child program's: "dac" sets mode 13h, which loads the DAC, first
};

std::string key_script(const TempDir& d, const std::string& directive) {
    return "--keys " + d.write("keys.txt", directive + "x") + " ";
}

const Output outputs[] = {
    {"--snapshot", [](const TempDir& d, const std::string& f) { return key_script(d, "") + "--snapshot " + f + " "; }},
    {"--dump-text", [](const TempDir& d, const std::string& f) { return key_script(d, "") + "--dump-text " + f + " "; }},
    {"--record-audio", [](const TempDir& d, const std::string& f) { return key_script(d, "") + "--record-audio " + f + " "; }},
    {"{snap}", [](const TempDir& d, const std::string& f) { return key_script(d, "{snap " + f + "}"); }},
    {"{text}", [](const TempDir& d, const std::string& f) { return key_script(d, "{text " + f + "}"); }},
    {"--dac-log", [](const TempDir& d, const std::string& f) { return key_script(d, "") + "--dac-log " + f + " "; },
     "dac wait"},
    {"--record-video", [](const TempDir& d, const std::string& f) {
         return key_script(d, "") + "--video-size 64x48 --record-video " + f + " ";
     }},
};

std::string child(const Output& o, const TempDir& d, const std::string& file) {
    return "--headless --virtual-time --timeout 10 " + o.arguments(d, file) + CHILD_PROGRAM + " " + o.tail;
}

void expect_one_failure_line(const PcrunResult& run, const std::string& file) {
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(run.output.rfind("pcrun: cannot write " + file + ": ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
}

TEST(PcrunOutputs, WrittenWhenTheyCanBe) {
    for (const Output& o : outputs) {
        SCOPED_TRACE(o.name);
        TempDir d("pcout");
        const auto run = run_held_pcrun(child(o, d, d.file("out")));
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_FALSE(d.read("out").empty());
    }
}

TEST(PcrunOutputs, AMissingFolderFailsTheRun) {
    for (const Output& o : outputs) {
        SCOPED_TRACE(o.name);
        TempDir d("pcout");
        const std::string file = d.file("nowhere/out");
        expect_one_failure_line(run_held_pcrun(child(o, d, file)), file);
    }
}

// Runs pcrun as root of a user namespace with a 64 KB tmpfs at `disk`:
// read-only, or written full before the run. Prints the exit code and
// what the folder holds afterwards.
PcrunResult run_on_small_disk(const std::string& disk, bool read_only, const std::string& arguments) {
    const std::string fill = read_only ? "" : "dd if=/dev/zero of=" + disk + "/fill bs=1k count=64 2>/dev/null; ";
    return run_command("unshare -r -m sh -c 'mount -t tmpfs -o size=64k" + std::string(read_only ? ",ro" : "") +
                       " none " + disk + " && " + fill + pc::testing::held_pcrun_command(arguments) +
                       "; echo \"code=$?\"; echo files: $(ls -A " + disk + ")'");
}

TEST(PcrunOutputs, AFullDiskOrReadOnlyFolderFailsTheRunAndLeavesNoFile) {
    if (run_command("unshare -r -m true").code != 0) GTEST_SKIP() << "no user namespaces here";
    for (bool read_only : {false, true}) {
        for (const Output& o : outputs) {
            SCOPED_TRACE(std::string(o.name) + (read_only ? " read-only" : " full"));
            TempDir d("pcout");
            d.write("disk/.keep", "");
            const std::string disk = d.file("disk"), file = disk + "/out";
            const auto run = run_on_small_disk(disk, read_only, child(o, d, file));
            const size_t code_at = run.output.find("code=");
            ASSERT_NE(code_at, std::string::npos) << run.output;
            EXPECT_NE(run.output.substr(code_at, 7), "code=0\n") << run.output;
            EXPECT_EQ(run.output.rfind("pcrun: cannot write " + file + ": ", 0), 0u) << run.output;
            EXPECT_EQ(run.output.find('\n'), code_at - 1) << "one line before the code: " << run.output;
            EXPECT_NE(run.output.find(read_only ? "files:\n" : "files: fill\n"), std::string::npos) << run.output;
        }
    }
}

// Headless, the shell's error stops (on screen only) also reach stderr as
// one line that names what is missing.
TEST(PcrunOutputs, TheShellsErrorStopsReachStderrHeadless) {
    struct Case {
        const char* files;  // made in the folder
        const char* line;
    } cases[] = {
        {"", "Error loading GLOMBA.CFG\n"},
        {"GLOMBA.CFG", "Files missing! (not found: GLOMBA.002)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir d("pcshell");
        if (*c.files) d.write(c.files, "");
        const auto run = run_held_pcrun(std::string("--headless --virtual-time --timeout 60 --dump-text ") +
                                            d.file("screen.bin") + " " + MAGAZINE_DIR + "/calshell",
                                        d.path());
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.output, c.line);
        const std::string screen = d.read("screen.bin");
        ASSERT_GE(screen.size(), 4000u);
        for (size_t i = 0; c.line[i] != '\n' && c.line[i] != ' '; ++i) EXPECT_EQ(screen[i * 2], c.line[i]);
    }
}

}  // namespace
