// The running intro's data, filled from its carried block at the start.
#include "intro/intro_data.h"

namespace intro {

IntroData intro_data = {};

}  // namespace intro
