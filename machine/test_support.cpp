/*
 * Gives tests a folder of their own, moves whole files in and out of it, and runs shell commands
 * to collect what they print and how they end. The folder object resolves names against the path
 * made at construction, and its reads go through the same whole-file reader as the byte-vector
 * form. An unreadable file or a failed command comes back as a value, while a folder that cannot
 * be made throws.
 */
#include "machine/test_support.h"

#include <png.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace pc::testing {

TempDir::TempDir(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the six X in place, so afterwards `pattern` holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Folders and files a test made read-only must not stay behind.
    for (auto& f : fs::recursive_directory_iterator(path_, ignored))
        fs::permissions(f.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    const std::string path = file(name);
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string TempDir::read(const std::string& name) const { return read_file(file(name)); }

void copy_files(const std::string& from, const std::string& to, const std::vector<std::string>& leave_out) {
    for (const auto& e : fs::directory_iterator(from)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || std::find(leave_out.begin(), leave_out.end(), name) != leave_out.end()) continue;
        fs::copy_file(e.path(), to + "/" + name, fs::copy_options::overwrite_existing);
    }
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, so a missing file and an empty one look
    // the same.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    const std::string bytes = read_file(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string dump_characters(const std::vector<uint8_t>& dump) {
    std::string text;
    // Even offsets hold characters, odd ones attributes: 48h 07h 69h 07h gives "Hi".
    for (size_t i = 0; i < dump.size(); i += 2) text += char(dump[i]);
    return text;
}

PcrunResult run_command(const std::string& command, const std::string& directory) {
    std::string line = command + " 2>&1";
    // With `&&`, a failed cd keeps the command from running in the wrong folder, and the shell's
    // nonzero status is returned.
    if (!directory.empty()) line = "cd '" + directory + "' && " + line;
    PcrunResult result{-1, ""};
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    // The output is read to its end first; closing earlier could cut off a command that is still
    // writing.
    const int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) result.code = WEXITSTATUS(status);
    return result;
}

PcrunResult run_pcrun(const std::string& arguments, const std::string& directory) {
    return run_command(std::string(BUILD_DIR) + "/pcrun " + arguments, directory);
}

bool read_png_rgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format must be set before PNG_IMAGE_SIZE, which depends on it: 640 x 480 needs 921600
    // bytes.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = int(image.width);
    height = int(image.height);
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

}  // namespace pc::testing
