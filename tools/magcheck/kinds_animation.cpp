// FLI animations: the file header, then every frame read as the player
// reads it and decoded by the player's own decoder onto a picture in memory.
#include <algorithm>
#include <vector>

#include "fliplay/fli_decode.h"
#include "magcheck.h"

namespace magcheck {

std::string check_animation(const std::string& name, const std::string& host_path) {
    std::string bytes;
    if (!read_whole(host_path, bytes)) return "cannot be read";
    const uint8_t* file = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t size = bytes.size();
    if (size < size_t(fli::file_header_size)) return "is too short for an FLI header";
    if (fli::get16(file + fli::header_magic_at) != fli::file_magic)
        return "the player says \"" + name + " doesn't seem to be a FLI file, sorry\"";
    const int16_t frames = int16_t(fli::get16(file + fli::header_frames_at));
    if (frames <= 0) return "its header gives " + std::to_string(frames) + " frames";

    // The frames and the ring frame after them, one after the other.
    std::vector<uint8_t> frame(fli::frame_buffer_size);
    std::vector<uint8_t> picture(fli::screen_bytes);
    size_t at = fli::file_header_size;
    for (int n = 1; n <= frames + 1; ++n) {
        const std::string which = n <= frames ? "frame " + std::to_string(n) : "the ring frame";
        if (size - at < size_t(fli::frame_header_size)) return which + " is missing";
        const uint8_t* header = file + at;
        if (fli::get16(header + fli::frame_magic_at) != fli::frame_magic)
            return which + ": the player says \"Bad magic! Not a FLI frame\"";
        const uint32_t frame_size = fli::get32(header + fli::frame_size_at);
        if (frame_size < uint32_t(fli::frame_header_size) || frame_size >= uint32_t(fli::frame_buffer_size))
            return which + " gives its size as " + std::to_string(frame_size) + " bytes, which the player refuses";
        if (size - at < frame_size) return which + " is cut short";
        std::copy(file + at, file + at + frame_size, frame.begin());
        if (!fli::decode_frame_into(frame.data(), picture.data()))
            return which + " does not decode: the player says \"File " + name + " appears to be damaged\"";
        at += frame_size;
    }
    return "";
}

}  // namespace magcheck
