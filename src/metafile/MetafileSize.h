// The largest natural size a metafile may have; shared by the renderer and the client's check.
#pragma once

// Longest side in pixels: a bigger one is a damaged or hostile header, and its bitmap alone would
// pass the helper's memory limit.
inline constexpr int kMaxMetafileSide = 10000;
