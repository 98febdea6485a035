// The card-face shuffle: reorders the face pictures at random, the generator seeded anew.
#pragma once

#include "game/Random.h"

#include <cstdint>
#include <vector>

class PictureList;

// The new order: entry j is the old position of the picture that moves to position j. Draws a
// position among the pictures left, again and again, and moves it to the end of a new list.
std::vector<int> ShuffleOrder(int count, Random& random, std::uint32_t seed);

void ShufflePictures(PictureList& pictures, Random& random, std::uint32_t seed);
