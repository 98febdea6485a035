// A viewing aid, not a test: renders the custom controls in their main states into PNG files
// in the folder given as the first argument (default "gallery").
#include "artwork/Artwork.h"
#include "controls/GeminoButton.h"
#include "controls/Label3D.h"
#include "controls/Panel3D.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

namespace {

// Set once in main before a sheet is built; Save, Footer and WindowLooks put their file names
// behind it. While it is empty, QDir would stand for the working directory.
QString g_Folder;

// The family and the weight are set before FontOfHeight gets the font, so the height is worked out
// for the face that is drawn. The callers here pass negative heights.
QFont MakeFont(const char* family, int height, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setBold(bold);
    return FontOfHeight(font, height);
}

// adjustSize makes the widget as large as its layout asks, then grab renders it with its children,
// shown or not. The ".png" suffix chooses the image format. A failed write is reported on stderr
// and the run goes on with the next picture. Windows that set their own size with resize grab
// themselves instead, because adjustSize would change that size.
void Save(QWidget& widget, const QString& name) {
    widget.adjustSize();
    const QString path = QDir(g_Folder).filePath(name + ".png");
    if (!widget.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A sheet of samples, each with a plain title below it.
class Sheet {
public:
    // The column count divides the sample count in Add, so it must be at least 1.
    explicit Sheet(int columns) : m_Columns(columns) {
        QPalette colours = m_Widget.palette();
        colours.setColor(QPalette::Window, ToQColor(clBtnFace));
        m_Widget.setPalette(colours);
        // Without this the palette's window colour would not be painted behind the samples.
        m_Widget.setAutoFillBackground(true);
        // The grid belongs to m_Widget, which deletes it; the pointer is kept to add cells.
        m_Grid = new QGridLayout(&m_Widget);
        m_Grid->setSpacing(10);
    }
    // Builds a cell with the control above its title and puts it in the next free place. Control
    // needs a constructor that takes the parent widget. The returned pointer is for configuring
    // the sample and stays valid as long as the sheet lives, since the widget tree owns the
    // control; callers must not delete it.
    template <class Control> Control* Add(const QString& title, QSize size) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        auto* control = new Control(cell);
        // The fixed size keeps the layout from stretching the control when its title or its
        // neighbours in the column are wider.
        control->setFixedSize(size);
        column->addWidget(control);
        // The label has no parent of its own here; adding it to the cell's layout hands it to the
        // cell.
        column->addWidget(new QLabel(title));
        // Cells fill row by row: in a sheet of 3 columns the fifth sample finds m_Count at 4 and
        // goes to row 1, column 1, both counted from 0. Aligning at the top keeps samples of
        // different heights level in their row.
        m_Grid->addWidget(cell, m_Count / m_Columns, m_Count % m_Columns, Qt::AlignTop);
        ++m_Count;
        return control;
    }
    // The leading :: is needed: inside the class the member's name hides the free function that
    // does the work.
    void Save(const QString& name) { ::Save(m_Widget, name); }
    // Hover needs a shown button, focus an active window. With active false another window takes
    // the activation, so presses move the focus quietly and each keeps its pressed look.
    void Show(bool active) {
        m_Widget.show();
        m_Widget.activateWindow();
        // Showing and activating take effect through events, and no event loop runs in this
        // program, so they are delivered here before the caller points at, presses or focuses
        // something.
        QApplication::processEvents();
        if (!active) {
            // The second window is activated after the sheet, so the activation ends up there and
            // the sheet stays visible but inactive.
            m_Elsewhere.resize(1, 1);
            m_Elsewhere.show();
            m_Elsewhere.activateWindow();
            QApplication::processEvents();
        }
    }

private:
    QWidget m_Widget;
    // Stays hidden unless Show(false) is called. As a member it keeps the activation until the
    // sheet has been saved and goes out of scope.
    QWidget m_Elsewhere;
    QGridLayout* m_Grid;
    int m_Columns;
    // The number of samples so far, which is also the index of the next free cell.
    int m_Count = 0;
};

// A panel with the common font and the word "Gemino". Callers change the returned panel
// afterwards, so what they set replaces these starting values.
TPanel3D* SamplePanel(Sheet& sheet, const QString& title, QSize size = {185, 41}) {
    auto* panel = sheet.Add<TPanel3D>(title, size);
    panel->setFont(MakeFont("MS Sans Serif", -16, true));
    panel->SetText({"Gemino"});
    return panel;
}

// The samples differ from the first, untouched one in the named properties, so a change in the
// panel's initial values shows up in the first picture.
void PanelBevels() {
    Sheet sheet(3);
    SamplePanel(sheet, "bvRaised (initial)");
    SamplePanel(sheet, "bvLowered")->SetBevelOuter(TBevelCut::bvLowered);
    // 10 pixels higher than the usual 41, because two bevels of width 2 and a border of 4 take
    // more room around the text.
    auto* both = SamplePanel(sheet, "raised + lowered, 2, border 4", {185, 51});
    both->SetBevelInner(TBevelCut::bvLowered);
    both->SetBevelWidth(2);
    both->SetBorderWidth(4);
    SamplePanel(sheet, "bvNone")->SetBevelOuter(TBevelCut::bvNone);
    SamplePanel(sheet, "bsSingle, Ctl3D")->SetBorderStyle(TBorderStyle::bsSingle);
    // The counterpart of the sample before it: the same border style, with Ctl3D switched off.
    auto* single = SamplePanel(sheet, "bsSingle, no Ctl3D");
    single->SetBorderStyle(TBorderStyle::bsSingle);
    single->SetCtl3D(false);
    sheet.Save("panel_bevels");
}

// The first four samples share font, colours and shadow width, so that the text style is their one
// difference; the others show outlines, tabs and ampersands.
void PanelTextStyles() {
    Sheet sheet(2);
    const std::pair<TTextStyle, const char*> styles[] = {{TTextStyle::taNone, "taNone"},
                                                         {TTextStyle::taShadow, "taShadow"},
                                                         {TTextStyle::taOuter, "taOuter"},
                                                         {TTextStyle::taInner, "taInner"}};
    for (auto [style, name] : styles) {
        auto* panel = SamplePanel(sheet, name, {220, 60});
        // Replaces the font from SamplePanel with a larger one, on which a shadow 2 pixels wide
        // can be told from the letters.
        panel->setFont(MakeFont("Arial", -32, true));
        panel->SetFontColor(clRed);
        panel->SetTextShadowColor(clBlue);
        panel->SetTextShadowWidth(2);
        panel->SetTextStyle(style);
    }
    // No text style is set for this one, so it keeps the panel's initial style; the next sample
    // sets taNone to show its outline without a shadow.
    auto* outline = SamplePanel(sheet, "outline, taShadow 3", {220, 60});
    outline->setFont(MakeFont("Arial Black", -36, false));
    outline->SetTextOutline(true);
    outline->SetTextOutlineColor(clNavy);
    outline->SetTextShadowWidth(3);
    auto* xorOutline = SamplePanel(sheet, "outline pmXor dotted", {220, 60});
    xorOutline->setFont(MakeFont("Arial Black", -36, false));
    xorOutline->SetTextStyle(TTextStyle::taNone);
    xorOutline->SetTextOutline(true);
    xorOutline->SetTextOutlineMode(TPenMode::pmXor);
    xorOutline->SetTextOutlineStyle(TPenStyle::psDot);
    auto* tabs = SamplePanel(sheet, "tabs and &&", {220, 60});
    tabs->SetAlignmentHorz(TAlignment::taLeftJustify);
    // The first line begins with a tab and holds both a single ampersand before a letter and a
    // doubled one; the second has tabs between single letters. The left alignment above lets the
    // tab positions be compared between the lines.
    tabs->SetText({"\t&Tab && Co", "a\tb\tc"});
    tabs->setFont(MakeFont("MS Sans Serif", -13, true));
    sheet.Save("panel_text_styles");
}

// The three columns give the sheet its order: the three scaled heights fill the first row, then
// the nine alignments fill three rows, one vertical alignment to a row and one horizontal
// alignment to a column. Another sample added before them would shift this table.
void PanelScalingAndAlignment() {
    Sheet sheet(3);
    for (int height : {30, 50, 80}) {
        auto* panel =
            SamplePanel(sheet, QString("TextScale, height %1").arg(height), {185, height});
        // The width is 185 in these three samples and the text is the same, so the differences
        // between them come from the height.
        panel->SetTextScale(true);
        panel->SetText({"das Spiel zum denken"});
    }
    const std::pair<TAlignment, const char*> horz[] = {{TAlignment::taLeftJustify, "left"},
                                                       {TAlignment::taCenter, "centre"},
                                                       {TAlignment::taRightJustify, "right"}};
    const std::pair<TAlignmentVert, const char*> vert[] = {
        {TAlignmentVert::taTopJustify, "top"},
        {TAlignmentVert::taMiddleJustify, "middle"},
        {TAlignmentVert::taBottomJustify, "bottom"}};
    for (auto [v, vName] : vert)
        for (auto [h, hName] : horz) {
            auto* panel = SamplePanel(sheet, QString("%1 %2").arg(vName, hName), {185, 80});
            // Two short lines leave room in a panel of 80 pixels, so that top, middle and bottom
            // can be told apart.
            panel->SetText({"eins", "zwei"});
            panel->SetAlignmentHorz(h);
            panel->SetAlignmentVert(v);
        }
    sheet.Save("panel_scale_alignment");
}

void PanelPictures() {
    Sheet sheet(4);
    const QImage icon = Artwork::ProgramIcon();
    const QImage stone = Artwork::StoneTexture();
    // Pairs a title with the setter for that mode. The first setter does nothing, so its sample
    // shows where a picture stands by default.
    const std::pair<const char*, std::function<void(TPanel3D&)>> modes[] = {
        {"top left", [](TPanel3D&) {}},
        {"right bottom",
         [](TPanel3D& p) {
             p.SetPictureAlignmentHorz(TAlignment::taRightJustify);
             p.SetPictureAlignmentVert(TAlignmentVert::taBottomJustify);
         }},
        {"PictureCenter", [](TPanel3D& p) { p.SetPictureCenter(true); }},
        {"PictureStretch", [](TPanel3D& p) { p.SetPictureStretch(true); }},
        {"PictureDock", [](TPanel3D& p) { p.SetPictureDock(true); }},
        {"PictureAll + Dock",
         [](TPanel3D& p) {
             p.SetPictureDock(true);
             p.SetPictureAll(true);
         }},
        {"transparent", [](TPanel3D& p) { p.SetPictureTransparent(true); }},
    };
    for (const auto& [name, set] : modes) {
        auto* panel = SamplePanel(sheet, name, {150, 90});
        // Takes away the word set by SamplePanel, so that the picture is seen alone.
        panel->SetText({""});
        panel->SetBevelInner(TBevelCut::bvLowered);
        panel->SetBevelWidth(2);
        panel->SetBorderWidth(6);
        // The title chooses the picture: one that contains "Dock" gets a piece of the stone, 40 by
        // 30 and so smaller than the panel of 150 by 90, the others get the icon. Renaming a mode
        // can therefore change its picture.
        panel->SetPicture(QString(name).contains("Dock") ? stone.copy(0, 0, 40, 30) : icon);
        set(*panel);
    }
    sheet.Save("panel_pictures");
}

// One player's panels as the footer has them: the captions, and inside at the right the numbers.
void PlayerPanels(QWidget& footer, int left, TColor colour, int numbersWidth,
                  const QStringList& numbers) {
    auto* names = new TPanel3D(&footer);
    names->setGeometry(left, 2, 185, 51);
    // The numbers panel is a child of the captions panel, so its position counts from that panel's
    // corner and it covers the right part of it.
    auto* figures = new TPanel3D(names);
    // Keeps 3 pixels free at the right, top and bottom: with a width of 96 it starts at 185 - 3 -
    // 96 = 86 and ends at 182, and its height is 51 - 2 * 3 = 45.
    figures->setGeometry(185 - 3 - numbersWidth, 3, numbersWidth, 45);
    for (TPanel3D* panel : {names, figures}) {
        panel->SetBevelOuter(TBevelCut::bvNone);
        panel->SetTextStyle(TTextStyle::taNone);
        panel->setFont(MakeFont("MS Sans Serif", -16, true));
        panel->SetFontColor(colour);
    }
    names->SetBorderWidth(3);
    names->SetAlignmentHorz(TAlignment::taLeftJustify);
    names->SetText({"Versuche:", "gefunden:"});
    figures->SetAlignmentHorz(TAlignment::taRightJustify);
    figures->SetText(numbers);
}

// The main window's footer in a two-player game, the left player to move, the winner marker
// beside the left panel and the menu button in the middle.
void Footer() {
    QWidget footer;
    // The height is that of the player panels, 51, with 2 pixels above and below.
    footer.resize(760, 55);
    QPalette black = footer.palette();
    black.setColor(QPalette::Window, Qt::black);
    footer.setPalette(black);
    footer.setAutoFillBackground(true);
    PlayerPanels(footer, 2, RGBColor(64, 159, 255), 96, {"3", "4 von 10"});
    // Mirrors the left panel: it starts at 573 and ends at 758, 2 pixels before the right edge.
    // The grey marks the player who is not to move.
    PlayerPanels(footer, 760 - 2 - 185, RGBColor(128, 128, 128), 93, {"7", "2 von 10"});
    auto* marker = new QLabel(&footer);
    // Starts at 187, where the left panel ends (2 + 185).
    marker->setGeometry(187, 2, 50, 51);
    marker->setAlignment(Qt::AlignCenter);
    marker->setPixmap(QPixmap::fromImage(Artwork::WinnerIcon()));
    auto* menu = new TGeminoButton(&footer);
    // Centred across the footer: (760 - 80) / 2 = 340, so the button reaches from 340 to 420.
    menu->setGeometry((760 - 80) / 2, 12, 80, 30);
    menu->setFont(MakeFont("MS Sans Serif", -16, true));
    menu->SetFontColor(RGBColor(255, 255, 170));
    menu->SetCaption("&Menü");
    // Grabbed directly to keep the size of 760 by 55; Save would first fit the widget to its
    // contents.
    footer.grab().save(QDir(g_Folder).filePath("window_footer.png"));
}

// A panel of the start-up window: no outer bevel, bold text in the family and height given.
TPanel3D* SplashPanel(QVBoxLayout* column, int height, int fontHeight, const QString& line) {
    // Created without a parent; adding it to the column below hands it to the window that has the
    // layout, which then deletes it.
    auto* panel = new TPanel3D;
    panel->setFixedSize(281, height);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->setFont(MakeFont("Arial Rounded MT Bold", fontHeight, true));
    panel->SetText({line});
    column->addWidget(panel);
    return panel;
}

// The footer, the start-up window and the about box as their windows configure them.
void WindowLooks() {
    Footer();

    QWidget splash;
    auto* column = new QVBoxLayout(&splash);
    column->setContentsMargins(0, 0, 0, 0);
    // Without margins and spacing the panels touch, and their heights add up to the window's: 50 +
    // 30 + 199 = 279, at a width of 281.
    column->setSpacing(0);
    auto* title = SplashPanel(column, 50, -19, "Gemino");
    title->SetFontColor(clRed);
    title->SetTextScale(true);
    title->SetTextShadowWidth(3);
    title->SetTextStyle(TTextStyle::taInner);
    auto* slogan = SplashPanel(column, 30, -16, "das Spiel zum denken ...    ");
    slogan->SetAlignmentHorz(TAlignment::taRightJustify);
    slogan->SetTextShadowColor(clWhite);
    auto* picture = SplashPanel(column, 199, -16, "");
    // SplashPanel has switched the outer bevel off, so this inner one is the frame around the
    // picture.
    picture->SetBevelInner(TBevelCut::bvLowered);
    picture->SetBevelWidth(5);
    picture->SetBorderWidth(10);
    picture->SetPicture(Artwork::SplashPicture());
    Save(splash, "window_splash");

    // Lives on the stack; the labels created with new below are its children and are deleted with
    // it.
    TPanel3D about;
    about.resize(489, 401);
    about.SetAlignmentHorz(TAlignment::taLeftJustify);
    about.SetAlignmentVert(TAlignmentVert::taBottomJustify);
    about.SetBevelInner(TBevelCut::bvLowered);
    about.SetBevelWidth(2);
    about.SetBorderWidth(10);
    about.setFont(MakeFont("MS Sans Serif", -13, true));
    about.SetPicture(Artwork::StoneTexture());
    about.SetPictureAll(true);
    about.SetPictureDock(true);
    about.SetText(
        {"", "\temail:\t\t\tgemino@example.org", "\tInternet:\t\t\twww.example.org/gemino", ""});
    about.SetTextShadowColor(clWhite);
    auto* logo = new QLabel(&about);
    // 14 is the border of 10 plus two bevels of 2, and the width is what remains between both
    // sides: 489 - 2 * 14 = 461. The logo ends at 14 + 183 = 197, where the first line of text
    // begins.
    logo->setGeometry(14, 14, 461, 183);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(QPixmap::fromImage(Artwork::Logo()));
    // For each line its caption, the height of its label and the height of its font.
    const std::tuple<QString, int, int> lines[] = {{"Gemino", 94, -48},
                                                   {"Version:   1.0.0.1", 32, -19}};
    int top = 197;
    for (const auto& [caption, height, fontHeight] : lines) {
        auto* label = new TLabel3D(&about);
        label->setGeometry(14, top, 461, height);
        label->SetAlignment(TAlignment::taCenter);
        label->SetLayout(TTextLayout::tlCenter);
        label->SetTextStyle(TTextStyle::taOuter);
        label->SetTransparent(true);
        label->setFont(MakeFont("Arial Black", fontHeight, true));
        label->SetFontColor(clRed);
        label->SetCaption(caption);
        // Stacks the labels: the first stands at 197, the second at 197 + 94 = 291, and it ends at
        // 323, above the text at the panel's bottom.
        top += height;
    }
    about.grab().save(QDir(g_Folder).filePath("window_about.png"));
}

// A label with the common font, caption and vertical centring; as with SamplePanel, callers
// override these on the returned label. The ampersand in the caption puts a marked letter into the
// samples.
TLabel3D* SampleLabel(Sheet& sheet, const QString& title, QSize size = {160, 40}) {
    auto* label = sheet.Add<TLabel3D>(title, size);
    label->setFont(MakeFont("Arial", -20, true));
    label->SetCaption("&Gemino");
    label->SetLayout(TTextLayout::tlCenter);
    return label;
}

void Labels() {
    Sheet sheet(4);
    const std::pair<TLabelBorderStyle, const char*> borders[] = {
        {TLabelBorderStyle::sbsNone, "sbsNone"},
        {TLabelBorderStyle::sbsSingle, "sbsSingle"},
        {TLabelBorderStyle::sbsLowered, "sbsLowered"},
        {TLabelBorderStyle::sbsRaised, "sbsRaised"},
        {TLabelBorderStyle::sbsFrame, "sbsFrame"},
        {TLabelBorderStyle::sbsInFrame, "sbsInFrame"},
        {TLabelBorderStyle::sbsBorder, "sbsBorder"}};
    for (auto [border, name] : borders)
        SampleLabel(sheet, name)->SetBorderStyle(border);
    const std::pair<TTextStyle, const char*> styles[] = {{TTextStyle::taShadow, "taShadow 1"},
                                                         {TTextStyle::taOuter, "taOuter"},
                                                         {TTextStyle::taInner, "taInner"}};
    // Shadow and text colours are the same for these, so the samples differ in style.
    for (auto [style, name] : styles) {
        auto* label = SampleLabel(sheet, name);
        label->SetTextStyle(style);
        label->SetTextShadowColor(clGray);
        label->SetFontColor(clRed);
    }
    auto* deep = SampleLabel(sheet, "taShadow 3");
    deep->SetTextStyle(TTextStyle::taShadow);
    deep->SetTextShadowWidth(3);
    deep->SetTextShadowColor(clGray);
    deep->SetFontColor(clYellow);
    auto* disabled = SampleLabel(sheet, "disabled");
    // The style is set as well, to show how disabled text looks together with it.
    disabled->SetTextStyle(TTextStyle::taOuter);
    disabled->setEnabled(false);
    auto* right = SampleLabel(sheet, "right, bottom, sbsSingle");
    right->SetAlignment(TAlignment::taRightJustify);
    right->SetLayout(TTextLayout::tlBottom);
    right->SetBorderStyle(TLabelBorderStyle::sbsSingle);
    // 60 pixels high instead of 40, which gives the wrapped text room for a further line.
    auto* wrap = SampleLabel(sheet, "WordWrap", {160, 60});
    wrap->SetWordWrap(true);
    wrap->SetLayout(TTextLayout::tlTop);
    wrap->SetCaption("das Spiel zum denken");
    auto* lines = SampleLabel(sheet, "text lines, TextScale", {160, 60});
    // The caption from SampleLabel is cleared, so that the lines set next are the label's sole
    // text.
    lines->SetCaption("");
    lines->SetText({"eins", "zwei"});
    lines->SetTextScale(true);
    lines->SetAlignment(TAlignment::taCenter);
    sheet.Save("label_styles");
}

// Paints a button picture of 100 by 32, the size of the sample buttons in Buttons. The order of
// the edge colours makes the look: light above and dark below appears raised, the reverse appears
// pushed in.
QImage ButtonFace(QColor top, QColor face, QColor bottom) {
    QImage image(100, 32, QImage::Format_RGB32);
    image.fill(face);
    QPainter painter(&image);
    QRect r = image.rect();
    Frame3D(painter, r, top, bottom, 2);
    return image;
}

// A button whose pointer stands where the sample puts it, so hover and pressed looks show.
class PointedButton : public TGeminoButton {
public:
    using TGeminoButton::TGeminoButton;
    // Takes a position in the button's own coordinates. It must be stored before UpdateHover,
    // which is to judge by the new position and not by the last one.
    void PointAt(QPoint at) {
        pointer_ = at;
        UpdateHover();
    }
    // Points first, so that the press lands on a button that already knows the pointer is over it.
    // No release follows, so the button is still held down when the sheet is saved.
    void PressAt(QPoint at) {
        PointAt(at);
        // A press event names the left button twice: as the one that caused it and among those now
        // held. sendEvent delivers at once and does not take the event over, so it can live on the
        // stack.
        QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &press);
    }

protected:
    // Converts at the moment of asking, so the answer fits wherever the window stands by then.
    QPoint PointerPos() const override { return mapToGlobal(pointer_); }

private:
    // Outside a button of the sizes used here, so a sample that was not pointed at shows no hover
    // look.
    QPoint pointer_{-100, -100};
};

// Works in a fixed order: add and configure the buttons, show the sheet, place the pointers and
// presses, save. The focus samples come last, in sheets of their own.
void Buttons() {
    Sheet sheet(4);
    const QImage normal = ButtonFace(Qt::white, QColor(192, 192, 192), Qt::darkGray);
    const QImage hover = ButtonFace(Qt::white, QColor(255, 230, 160), Qt::darkGray);
    const QImage pressed = ButtonFace(Qt::darkGray, QColor(170, 170, 170), Qt::white);
    // Makes a button with the three pictures on the sheet given; the sheet is a parameter because
    // the focus samples below use it too.
    const auto add = [&](const QString& title, Sheet& on) {
        auto* button = on.Add<PointedButton>(title, {100, 32});
        button->SetButtNormal(normal);
        button->SetButtMarkiert(hover);
        button->SetButtGedrueckt(pressed);
        button->setFont(MakeFont("MS Sans Serif", -13, true));
        button->SetCaption("&Menü");
        return button;
    };
    const QPoint centre(50, 16);
    add("normal", sheet);
    auto* hovered = add("hover", sheet);
    auto* pressedButton = add("pressed", sheet);
    auto* down = add("switch, Down", sheet);
    // This one looks pressed through its own state: neither PointAt nor PressAt is called on it.
    down->SetButtTyp(TButtTyp::Schalter);
    down->SetDown(true);
    add("disabled", sheet)->setEnabled(false);
    add("taOuter", sheet)->SetTextStyle(TTextStyle::taOuter);

    // A round button: only the black pixels of its mask react to the pointer.
    QImage mask(100, 32, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the mask is filled before the ellipse is drawn.
    mask.fill(Qt::white);
    {
        // The inner block ends the painter before the mask is handed to the buttons.
        QPainter painter(&mask);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(mask.rect());
    }
    auto* onMask = add("mask, pointer on it", sheet);
    auto* offMask = add("mask, pointer in a corner", sheet);
    for (PointedButton* round : {onMask, offMask})
        round->SetButtMaske(mask);

    // The footer's menu button: light yellow text, black text on light yellow under the pointer.
    QImage lightYellow(1, 1, QImage::Format_RGB32);
    lightYellow.fill(QColor(255, 255, 170));
    // Kept in the order of the titles, because the calls below pick by index: 0 is left alone, 1
    // is pointed at, 2 is pressed.
    std::vector<PointedButton*> menus;
    for (const char* state : {"menu button", "menu button, hover", "menu button, pressed"}) {
        auto* menu = sheet.Add<PointedButton>(state, {80, 30});
        // These get no normal picture, so this colour is the ground for the light yellow caption.
        menu->SetColor(clBlack);
        menu->SetButtMarkiert(lightYellow);
        menu->SetButtGedrueckt(lightYellow);
        menu->setFont(MakeFont("MS Sans Serif", -16, true));
        menu->SetFontColor(RGBColor(255, 255, 170));
        menu->SetCaption("&Menü");
        menus.push_back(menu);
    }

    // Has to stand after the last button is added and before the pointers are placed. Two buttons
    // are pressed below, and the second press takes the focus from the first.
    sheet.Show(false);
    hovered->PointAt(centre);
    pressedButton->PressAt(centre);
    onMask->PointAt(centre);
    // A corner of the button but outside its ellipse: (47/50)² + (13/16)² is about 1.54, and
    // inside it would be at most 1. The centre used for the other round button lies on the black.
    offMask->PointAt({3, 3});
    menus[1]->PointAt({40, 15});
    menus[2]->PressAt({40, 15});
    sheet.Save("button_states");

    // Focus needs a shown, active window of its own (a press above took the other's focus),
    // and one window focuses one button.
    for (const bool showFocus : {false, true}) {
        // A new sheet for each pass, gone at its end, so the two buttons do not compete for the
        // focus.
        Sheet focusSheet(1);
        auto* focused = add(
            showFocus ? "focus, ButtShowFocus, TextShowFocus" : "focus, TextShowFocus", focusSheet);
        focused->SetButtShowFocus(showFocus);
        focused->SetTextShowFocus(true);
        focusSheet.Show(true);
        // Comes after Show(true), because a widget gets the focus only while its window is active.
        focused->setFocus();
        focusSheet.Save(showFocus ? "button_focus_bitmap" : "button_focus_text");
    }
}

} // namespace

// Prepares the platform, fonts and folder in that order, then lets each function build and save
// its own pictures. These share nothing but g_Folder and the font set-up, so their order is free.
int main(int argc, char** argv) {
    // Has to happen before QApplication is constructed, which reads the variable. A platform
    // chosen by the caller is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's stand-ins for the fonts the windows name, so the samples look as in the game.
    InstallFontSubstitutes();
    g_Folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    // Creates missing parent folders too and succeeds when the folder is already there, so a
    // second run replaces the pictures of the same names.
    if (!QDir().mkpath(g_Folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(g_Folder));
        return 1;
    }
    PanelBevels();
    PanelTextStyles();
    PanelScalingAndAlignment();
    PanelPictures();
    WindowLooks();
    Labels();
    Buttons();
    std::printf("gallery written to %s\n", qPrintable(QDir(g_Folder).absolutePath()));
    return 0;
}
