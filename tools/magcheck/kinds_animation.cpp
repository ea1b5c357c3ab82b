// FLI animations: the file header, then every frame read as the player
// reads it and decoded by the player's own decoder onto a picture in memory.
#include <fstream>
#include <vector>

#include "fliplay/fli_decode.h"
#include "magcheck.h"

namespace magcheck {

std::string check_animation(const std::string& name, const std::string& host_path) {
    std::ifstream file(host_path, std::ios::binary);
    if (!file) return "cannot be read";
    uint8_t header[fli::file_header_size];
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return "is too short for an FLI header";
    if (fli::get16(header + fli::header_magic_at) != fli::file_magic)
        return "the player says \"" + name + " doesn't seem to be a FLI file, sorry\"";
    const int16_t frames = int16_t(fli::get16(header + fli::header_frames_at));
    if (frames <= 0) return "its header gives " + std::to_string(frames) + " frames";

    // The frames and the ring frame after them, one after the other, read
    // as the player reads them: the frame header, then the rest.
    std::vector<uint8_t> frame(fli::frame_buffer_size);
    std::vector<uint8_t> picture(fli::screen_bytes);
    for (int n = 1; n <= frames + 1; ++n) {
        const std::string which = n <= frames ? "frame " + std::to_string(n) : "the ring frame";
        if (!file.read(reinterpret_cast<char*>(frame.data()), fli::frame_header_size)) return which + " is missing";
        if (fli::get16(frame.data() + fli::frame_magic_at) != fli::frame_magic)
            return which + ": the player says \"Bad magic! Not a FLI frame\"";
        const uint32_t frame_size = fli::get32(frame.data() + fli::frame_size_at);
        if (frame_size < uint32_t(fli::frame_header_size) || frame_size >= uint32_t(fli::frame_buffer_size))
            return which + " gives its size as " + std::to_string(frame_size) + " bytes, which the player refuses";
        if (!file.read(reinterpret_cast<char*>(frame.data() + fli::frame_header_size),
                       std::streamsize(frame_size - fli::frame_header_size)))
            return which + " is cut short";
        if (!fli::decode_frame_into(frame.data(), picture.data()))
            return which + " does not decode: the player says \"File " + name + " appears to be damaged\"";
    }
    return "";
}

}  // namespace magcheck
