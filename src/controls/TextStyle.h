// The 3D text effect shared by the panel, the label and the bitmap button.
#pragma once

#include <cstdint>

enum class TTextStyle : std::uint8_t { taNone, taShadow, taOuter, taInner };
