#pragma once
// AudioClip: a sound by its catalogue key, with its length in seconds.

#include <string>

namespace Platform::Audio {

struct AudioClip {
    std::string key;
    double length = 0;

    // The clip of that key, its length from the media catalogue. A key the catalogue does not list
    // is reported on the console once and has length 0 (it stops at once).
    static AudioClip FromKey(const std::string& key);

    bool operator==(const AudioClip&) const = default;
};

} // namespace Platform::Audio
