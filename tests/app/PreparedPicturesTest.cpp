// The pictures drawn at build time are exactly what the artwork code draws.
#include "app/PreparedPictures.h"
#include "artwork/Artwork.h"

#include <gtest/gtest.h>

TEST(PreparedPicturesTest, EqualTheArtworkPixelForPixel) {
    const struct {
        const char* name;
        QImage prepared;
        QImage drawn;
    } cases[] = {{"splash", PreparedSplashPicture(), Artwork::SplashPicture()},
                 {"stone", PreparedStoneTexture(), Artwork::StoneTexture()},
                 {"logo", PreparedLogo(), Artwork::Logo()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.prepared.isNull());
        EXPECT_EQ(c.prepared, c.drawn.convertToFormat(c.prepared.format()));
    }
}
