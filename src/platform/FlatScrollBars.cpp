// Flat scroll bars: arrows, thumb and track drawn without 3D bevels, in the classic colours.
#include "platform/FlatScrollBars.h"

#include "platform/Colors.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {

// The classic style lays the bar out as Windows does and draws each part through drawControl,
// so only the parts' looks are replaced here.
class FlatScrollBarStyle : public QProxyStyle {
public:
    FlatScrollBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    // 15 pixels: the picture grid's 625-pixel paint area and the bar fill its 640-pixel view
    // exactly, so no horizontal bar appears for a single pixel.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent)
            return 15;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        switch (element) {
        case CE_ScrollBarAddLine:
        case CE_ScrollBarSubLine:
            DrawArrowButton(element, *option, *painter, widget);
            return;
        case CE_ScrollBarSlider:
            DrawFlatBox(*painter, option->rect, false);
            return;
        case CE_ScrollBarAddPage:
        case CE_ScrollBarSubPage:
            DrawTrack(*painter, option->rect, option->state & State_Sunken);
            return;
        default:
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    }

private:
    // Button face inside a one-pixel frame in the shadow colour; pressed, one step darker each.
    static void DrawFlatBox(QPainter& painter, const QRect& rect, bool pressed) {
        if (rect.isEmpty())
            return;
        painter.fillRect(rect, ToQColor(pressed ? clBtnShadow : clBtnFace));
        painter.setPen(ToQColor(pressed ? clBtnText : clBtnShadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }

    // The track is the classic dither of button face and highlight, darker while pressed.
    static void DrawTrack(QPainter& painter, const QRect& rect, bool pressed) {
        painter.fillRect(rect, ToQColor(pressed ? clBtnShadow : clBtnFace));
        painter.fillRect(rect,
                         QBrush(ToQColor(pressed ? clBtnText : clBtnHighlight), Qt::Dense4Pattern));
    }

    void DrawArrowButton(ControlElement element, const QStyleOption& option, QPainter& painter,
                         const QWidget* widget) const {
        const bool pressed = option.state & State_Sunken;
        DrawFlatBox(painter, option.rect, pressed);
        const bool horizontal = option.state & State_Horizontal;
        const bool add = element == CE_ScrollBarAddLine;
        const PrimitiveElement arrow = horizontal
                                           ? (add ? PE_IndicatorArrowRight : PE_IndicatorArrowLeft)
                                           : (add ? PE_IndicatorArrowDown : PE_IndicatorArrowUp);
        QStyleOption arrowOption = option;
        arrowOption.rect = option.rect.adjusted(3, 3, -3, -3);
        if (pressed)
            arrowOption.palette.setColor(QPalette::ButtonText, ToQColor(clBtnFace));
        proxy()->drawPrimitive(arrow, &arrowOption, &painter, widget);
    }
};

} // namespace

void MakeScrollBarsFlat(QAbstractScrollArea& area) {
    auto* style = new FlatScrollBarStyle;
    style->setParent(&area);
    area.verticalScrollBar()->setStyle(style);
    area.horizontalScrollBar()->setStyle(style);
}
