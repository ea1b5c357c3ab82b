// The music module and the sound drivers, as the machine's sound kit takes them.
#include <cstring>

#include "machine/soundkit.h"
#include "machine/state.h"
#include "magcheck.h"

namespace magcheck {

std::string check_module(const std::string&, const std::string& host_path) {
    const long long size = file_size(host_path);
    // Tested before reading, because read_start would stop at the capacity and hand over a longer
    // module cut off without a word. A size of -1 slips past here and is caught below.
    if (size > (long long)pc::music_capacity)
        return "is " + std::to_string(size) + " bytes; the sound kit takes modules of up to " +
               std::to_string(pc::music_capacity);
    std::string bytes;
    if (size < 0 || !read_start(host_path, pc::music_capacity, bytes)) return "cannot be read";
    uint8_t header[pc::module_header_size];
    switch (pc::check_module(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), header)) {
        case 0: return "";
        case 3: return "the sound kit knows no module of this kind (bad format ID string)";
        default: return "the sound kit finds the module corrupt (parts missing)";
    }
}

std::string check_driver(const std::string&, const std::string& host_path) {
    std::string bytes;
    // One byte more than the ID text: the byte right after it is the card number.
    if (!read_start(host_path, pc::sound_driver_id_length + 1, bytes)) return "cannot be read";
    // The length is tested first, so that neither the comparison nor the card byte below reaches
    // past the end of a short file.
    if (bytes.size() < pc::sound_driver_id_length + 1 ||
        std::memcmp(bytes.data(), pc::sound_driver_id, pc::sound_driver_id_length) != 0)
        return "is no sound driver (the sound kit gives error 10)";
    const uint8_t card = uint8_t(bytes[pc::sound_driver_id_length]);
    // The card constants form a range, and both ends of it are accepted.
    if (card < pc::card_gus || card > pc::card_pas) return "is a driver for no card the kit knows";
    return "";
}

}  // namespace magcheck
