// Text as the three controls lay it out alike: tab stops with every alignment and in wrapped
// captions, and the button's caption placed where the label places the same caption.
#include "controls/GeminoButton.h"
#include "controls/Label3D.h"
#include "controls/Panel3D.h"

#include "PixelKit.h"

#include <QFontMetricsF>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Left edges of the runs of the colour along the row.
std::vector<int> RunLefts(const QImage& image, int y, QColor color) {
    // A run starts where a matching pixel follows one that doesn't match, so ink in columns 3, 4,
    // 5 and 9 gives {3, 9}. Because inside starts out false, a run touching column 0 counts too.
    // The match is exact: a blended edge pixel would end a run or split it in two.
    std::vector<int> lefts;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool ink = image.pixelColor(x, y) == color;
        if (ink && !inside)
            lefts.push_back(x);
        inside = ink;
    }
    return lefts;
}

std::unique_ptr<QWidget> PanelWith(const QString& text, TAlignment alignment) {
    auto panel = std::make_unique<TPanel3D>();
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetTextStyle(TTextStyle::taNone);
    panel->SetAlignmentHorz(alignment);
    // The text goes in as a list of one line, with its tab still inside it.
    panel->SetText({text});
    return panel;
}

std::unique_ptr<QWidget> LabelWith(const QString& text, TAlignment alignment, bool wrap) {
    auto label = std::make_unique<TLabel3D>();
    label->SetAlignment(alignment);
    // The button built below keeps its own vertical layout. That is harmless for the tab test,
    // which finds the text's row in each image and compares only horizontal distances.
    label->SetLayout(TTextLayout::tlCenter);
    label->SetWordWrap(wrap);
    label->SetCaption(text);
    return label;
}

std::unique_ptr<QWidget> ButtonWith(const QString& text, TAlignment alignment, bool wrap) {
    auto button = std::make_unique<TGeminoButton>();
    button->SetAlignment(alignment);
    button->SetTextWordWrap(wrap);
    button->SetCaption(text);
    return button;
}

// Blue crisp text on button face, whichever control it is.
void Dress(QWidget& control, QSize size) {
    control.resize(size);
    control.setFont(CrispFont(20));
    // The change starts from a copy of the control's own palette, so the other roles keep their
    // colours, and it takes effect only once the copy is set back. WindowText has to be the same
    // blue that the tests later search for in the image.
    QPalette colours = control.palette();
    colours.setColor(QPalette::Window, kFace);
    colours.setColor(QPalette::WindowText, kBlue);
    control.setPalette(colours);
}

} // namespace

TEST(TextLayoutTest, TabsJumpToTheSameStopsInEveryControlAndAlignment) {
    const QString text = kBlock + "\t" + kBlock;
    // A tab stop is eight average character widths, rounded to whole pixels: a width of 9.6 would
    // give 76.8, hence 77. The font must be the one Dress sets, or the expected distance belongs
    // to other text.
    const int tab = qRound(8 * QFontMetricsF(CrispFont(20)).averageCharWidth());
    using Make = std::function<std::unique_ptr<QWidget>(TAlignment)>;
    const std::pair<const char*, Make> controls[] = {
        {"panel line", [&](TAlignment a) { return PanelWith(text, a); }},
        {"label caption", [&](TAlignment a) { return LabelWith(text, a, false); }},
        {"wrapped label caption", [&](TAlignment a) { return LabelWith(text, a, true); }},
        {"button caption", [&](TAlignment a) { return ButtonWith(text, a, false); }},
        {"wrapped button caption", [&](TAlignment a) { return ButtonWith(text, a, true); }},
    };
    for (const auto& [name, make] : controls)
        for (TAlignment alignment :
             {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify}) {
            SCOPED_TRACE(testing::Message() << name << ", alignment " << int(alignment));
            const auto control = make(alignment);
            // The width must hold both blocks on one line even in the wrapped captions, since only
            // a single pixel row is scanned for them.
            Dress(*control, {240, 40});
            const QImage image = Grab(*control);
            const QRect ink = InkOf(image, kBlue);
            // Without ink there is no middle row to scan, so the test ends here.
            ASSERT_FALSE(ink.isEmpty());
            const std::vector<int> lefts = RunLefts(image, ink.center().y(), kBlue);
            // Exactly one run per block is expected; this also guards the indexing below.
            ASSERT_EQ(lefts.size(), 2u);
            // Alignment shifts both blocks by the same amount, so the difference of their left
            // edges leaves just the tab distance.
            EXPECT_EQ(lefts[1] - lefts[0], tab);
        }
}

TEST(TextLayoutTest, ButtonPlacesItsCaptionWhereTheLabelDoes) {
    struct Case {
        TAlignment alignment;
        TTextLayout layout;
        int offsetHorz, offsetVert;
    };
    const Case cases[] = {
        {TAlignment::taCenter, TTextLayout::tlCenter, 0, 0},
        {TAlignment::taCenter, TTextLayout::tlBottom, 0, 0},
        {TAlignment::taRightJustify, TTextLayout::tlCenter, 5, 3},
        {TAlignment::taLeftJustify, TTextLayout::tlBottom, 5, 3},
        {TAlignment::taCenter, TTextLayout::tlCenter, 6, 4},
    };
    // Sizes where a fraction of a pixel in the caption's measure would tip the division.
    for (const QSize size : {QSize(80, 30), QSize(81, 31), QSize(120, 41)})
        for (const Case& c : cases)
            for (const QString& caption : {QStringLiteral("&Menü"), QStringLiteral("Wg")}) {
                // Both controls are built anew for each combination, so no setting carries over
                // from the case before.
                TLabel3D label;
                Dress(label, size);
                label.SetAlignment(c.alignment);
                label.SetLayout(c.layout);
                label.SetTextOffsetHorz(c.offsetHorz);
                label.SetTextOffsetVert(c.offsetVert);
                label.SetCaption(caption);
                TGeminoButton button;
                Dress(button, size);
                button.SetAlignment(c.alignment);
                button.SetTextLayout(c.layout);
                // The button takes its offsets as bytes, so a case's offsets must stay within 0 to
                // 255; a larger one would wrap, 260 becoming 4, and no longer match the label's.
                button.SetTextOffsetHorz(std::uint8_t(c.offsetHorz));
                button.SetTextOffsetVert(std::uint8_t(c.offsetVert));
                button.SetCaption(caption);
                SCOPED_TRACE(testing::Message()
                             << caption.toStdString() << " in " << size.width() << " x "
                             << size.height() << ", alignment " << int(c.alignment) << ", layout "
                             << int(c.layout) << ", offsets " << c.offsetHorz << ", "
                             << c.offsetVert);
                const QRect labelInk = InkOf(Grab(label), kBlue);
                // Two controls that drew no text would have equal empty rectangles and pass the
                // comparison below.
                ASSERT_FALSE(labelInk.isEmpty());
                // Only the bounds of the blue pixels are compared, so whatever else the button
                // draws in other colours doesn't matter.
                EXPECT_EQ(InkOf(Grab(button), kBlue), labelInk);
            }
}
