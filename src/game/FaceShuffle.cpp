/*
 * Draws a permutation and applies it to the picture list; the same seed and count give the same
 * order.
 */
#include "game/FaceShuffle.h"

#include "piclist/PictureList.h"

#include <numeric>

std::vector<int> ShuffleOrder(int count, Random& random, std::uint32_t seed) {
    random.SetSeed(seed);
    std::vector<int> left(static_cast<size_t>(count));
    std::iota(left.begin(), left.end(), 0);
    std::vector<int> order;
    order.reserve(left.size());
    while (!left.empty()) {
        // For three pictures, draws of 1, 1, 0 give the order 1, 2, 0.
        const auto k = random.Next(static_cast<std::uint32_t>(left.size()));
        order.push_back(left[k]);
        left.erase(left.begin() + k);
    }
    return order;
}

void ShufflePictures(PictureList& pictures, Random& random, std::uint32_t seed) {
    pictures.Reorder(ShuffleOrder(pictures.Count(), random, seed));
}
