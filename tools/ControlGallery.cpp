// A viewing aid, not a test: renders the custom controls in their main states into PNG files
// in the folder given as the first argument (default "gallery").
#include "Artwork.h"
#include "GeminoButton.h"
#include "Label3D.h"
#include "Panel3D.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

namespace {

QString g_Folder;

QFont MakeFont(const char* family, int height, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setBold(bold);
    return FontOfHeight(font, height);
}

void Save(QWidget& widget, const QString& name) {
    widget.adjustSize();
    const QString path = QDir(g_Folder).filePath(name + ".png");
    if (!widget.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A sheet of samples, each with a plain title below it.
class Sheet {
public:
    explicit Sheet(int columns) : m_Columns(columns) {
        QPalette colours = m_Widget.palette();
        colours.setColor(QPalette::Window, ToQColor(clBtnFace));
        m_Widget.setPalette(colours);
        m_Widget.setAutoFillBackground(true);
        m_Grid = new QGridLayout(&m_Widget);
        m_Grid->setSpacing(10);
    }
    template <class Control> Control* Add(const QString& title, QSize size) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        auto* control = new Control(cell);
        control->setFixedSize(size);
        column->addWidget(control);
        column->addWidget(new QLabel(title));
        m_Grid->addWidget(cell, m_Count / m_Columns, m_Count % m_Columns, Qt::AlignTop);
        ++m_Count;
        return control;
    }
    void Save(const QString& name) { ::Save(m_Widget, name); }

private:
    QWidget m_Widget;
    QGridLayout* m_Grid;
    int m_Columns;
    int m_Count = 0;
};

TPanel3D* SamplePanel(Sheet& sheet, const QString& title, QSize size = {185, 41}) {
    auto* panel = sheet.Add<TPanel3D>(title, size);
    panel->setFont(MakeFont("MS Sans Serif", -16, true));
    panel->SetText({"Gemino"});
    return panel;
}

void PanelBevels() {
    Sheet sheet(3);
    SamplePanel(sheet, "bvRaised (initial)");
    SamplePanel(sheet, "bvLowered")->SetBevelOuter(TBevelCut::bvLowered);
    auto* both = SamplePanel(sheet, "raised + lowered, 2, border 4", {185, 51});
    both->SetBevelInner(TBevelCut::bvLowered);
    both->SetBevelWidth(2);
    both->SetBorderWidth(4);
    SamplePanel(sheet, "bvNone")->SetBevelOuter(TBevelCut::bvNone);
    SamplePanel(sheet, "bsSingle, Ctl3D")->SetBorderStyle(TBorderStyle::bsSingle);
    auto* single = SamplePanel(sheet, "bsSingle, no Ctl3D");
    single->SetBorderStyle(TBorderStyle::bsSingle);
    single->SetCtl3D(false);
    sheet.Save("panel_bevels");
}

void PanelTextStyles() {
    Sheet sheet(2);
    const std::pair<TTextStyle, const char*> styles[] = {{TTextStyle::taNone, "taNone"},
                                                         {TTextStyle::taShadow, "taShadow"},
                                                         {TTextStyle::taOuter, "taOuter"},
                                                         {TTextStyle::taInner, "taInner"}};
    for (auto [style, name] : styles) {
        auto* panel = SamplePanel(sheet, name, {220, 60});
        panel->setFont(MakeFont("Arial", -32, true));
        panel->SetFontColor(clRed);
        panel->SetTextShadowColor(clBlue);
        panel->SetTextShadowWidth(2);
        panel->SetTextStyle(style);
    }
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
    tabs->SetText({"\t&Tab && Co", "a\tb\tc"});
    tabs->setFont(MakeFont("MS Sans Serif", -13, true));
    sheet.Save("panel_text_styles");
}

void PanelScalingAndAlignment() {
    Sheet sheet(3);
    for (int height : {30, 50, 80}) {
        auto* panel =
            SamplePanel(sheet, QString("TextScale, height %1").arg(height), {185, height});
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
        panel->SetText({""});
        panel->SetBevelInner(TBevelCut::bvLowered);
        panel->SetBevelWidth(2);
        panel->SetBorderWidth(6);
        panel->SetPicture(QString(name).contains("Dock") ? stone.copy(0, 0, 40, 30) : icon);
        set(*panel);
    }
    sheet.Save("panel_pictures");
}

// The footer, the start-up window and the about box as their windows configure them.
void WindowLooks() {
    QWidget footer;
    footer.resize(500, 51);
    auto* row = new QHBoxLayout(&footer);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<TColor, QString> players[] = {{0x00FF9F40, "Versuche:"},
                                                  {0x008282FF, "gefunden:"}};
    for (const auto& [colour, text] : players) {
        auto* outer = new TPanel3D;
        outer->setFixedSize(185, 51);
        outer->SetAlignmentHorz(TAlignment::taLeftJustify);
        outer->SetBorderWidth(3);
        outer->SetTextStyle(TTextStyle::taNone);
        outer->setFont(MakeFont("MS Sans Serif", -16, true));
        outer->SetFontColor(colour);
        outer->SetText({text});
        auto* inner = new TPanel3D(outer);
        inner->setFixedWidth(60);
        inner->SetAlignmentHorz(TAlignment::taRightJustify);
        inner->SetTextStyle(TTextStyle::taNone);
        inner->SetText({"12"});
        auto* place = new QHBoxLayout(outer);
        place->setContentsMargins(0, 0, 0, 0);
        place->addStretch();
        place->addWidget(inner);
        row->addWidget(outer);
        row->addStretch();
    }
    Save(footer, "window_footer");

    QWidget splash;
    auto* column = new QVBoxLayout(&splash);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new TPanel3D;
    title->setFixedSize(281, 50);
    title->setFont(MakeFont("Arial Rounded MT Bold", -19, true));
    title->SetFontColor(clRed);
    title->SetText({"Gemino"});
    title->SetTextScale(true);
    title->SetTextShadowWidth(3);
    title->SetTextStyle(TTextStyle::taInner);
    auto* slogan = new TPanel3D;
    slogan->setFixedSize(281, 30);
    slogan->SetAlignmentHorz(TAlignment::taRightJustify);
    slogan->setFont(MakeFont("Arial Rounded MT Bold", -16, true));
    slogan->SetText({"das Spiel zum denken ...    "});
    slogan->SetTextShadowColor(clWhite);
    auto* picture = new TPanel3D;
    picture->setFixedSize(281, 199);
    picture->SetBevelInner(TBevelCut::bvLowered);
    picture->SetBevelWidth(5);
    picture->SetBorderWidth(10);
    picture->SetPicture(Artwork::SplashPicture());
    picture->SetText({""});
    picture->SetTextScale(true);
    for (TPanel3D* panel : {title, slogan, picture}) {
        panel->SetBevelOuter(TBevelCut::bvNone);
        column->addWidget(panel);
    }
    Save(splash, "window_splash");

    TPanel3D about;
    about.resize(489, 400);
    about.SetAlignmentHorz(TAlignment::taLeftJustify);
    about.SetAlignmentVert(TAlignmentVert::taBottomJustify);
    about.SetBevelInner(TBevelCut::bvLowered);
    about.SetBevelWidth(2);
    about.SetBorderWidth(10);
    about.setFont(MakeFont("MS Sans Serif", -13, true));
    about.SetPicture(Artwork::StoneTexture());
    about.SetPictureAll(true);
    about.SetPictureDock(true);
    about.SetText({"", "\tKontakt: Gemino-Team", "\tPostfach 1, 12345 Musterstadt", ""});
    about.SetTextShadowColor(clWhite);
    auto* stack = new QVBoxLayout(&about);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* logo = new TPanel3D;
    logo->setFixedSize(253, 173);
    logo->SetBevelOuter(TBevelCut::bvNone);
    logo->SetPicture(Artwork::Logo());
    logo->SetPictureCenter(true);
    logo->SetText({""});
    stack->addWidget(logo, 0, Qt::AlignHCenter);
    const std::pair<QString, int> lines[] = {{"Gemino", -48}, {"Version 1.0.0.1", -19}};
    for (const auto& [caption, height] : lines) {
        auto* label = new TLabel3D;
        label->setFixedHeight(height == -48 ? 94 : 32);
        label->SetAlignment(TAlignment::taCenter);
        label->SetLayout(TTextLayout::tlCenter);
        label->SetTextStyle(TTextStyle::taOuter);
        label->SetTransparent(true);
        label->setFont(MakeFont("Arial Black", height, true));
        label->SetFontColor(clRed);
        label->SetCaption(caption);
        stack->addWidget(label);
    }
    stack->addStretch();
    about.grab().save(QDir(g_Folder).filePath("window_about.png"));
}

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
    disabled->SetTextStyle(TTextStyle::taOuter);
    disabled->setEnabled(false);
    auto* right = SampleLabel(sheet, "right, bottom, sbsSingle");
    right->SetAlignment(TAlignment::taRightJustify);
    right->SetLayout(TTextLayout::tlBottom);
    right->SetBorderStyle(TLabelBorderStyle::sbsSingle);
    auto* wrap = SampleLabel(sheet, "WordWrap", {160, 60});
    wrap->SetWordWrap(true);
    wrap->SetLayout(TTextLayout::tlTop);
    wrap->SetCaption("das Spiel zum denken");
    auto* lines = SampleLabel(sheet, "text lines, TextScale", {160, 60});
    lines->SetCaption("");
    lines->SetText({"eins", "zwei"});
    lines->SetTextScale(true);
    lines->SetAlignment(TAlignment::taCenter);
    sheet.Save("label_styles");

    // Transparent labels over a tiled picture.
    TPanel3D ground;
    ground.resize(360, 130);
    ground.SetPicture(Artwork::StoneTexture());
    ground.SetPictureDock(true);
    ground.SetText({""});
    const TLabelBorderStyle over[] = {TLabelBorderStyle::sbsFrame, TLabelBorderStyle::sbsLowered,
                                      TLabelBorderStyle::sbsBorder};
    for (int i = 0; i < 3; ++i) {
        auto* label = new TLabel3D(&ground);
        label->setGeometry(10, 10 + 38 * i, 340, 34);
        label->setFont(MakeFont("Arial Black", -19, true));
        label->SetFontColor(clRed);
        label->SetCaption("Version 1.0.0.1");
        label->SetAlignment(TAlignment::taCenter);
        label->SetLayout(TTextLayout::tlCenter);
        label->SetTextStyle(TTextStyle::taOuter);
        label->SetTransparent(true);
        label->SetBorderStyle(over[i]);
    }
    ground.grab().save(QDir(g_Folder).filePath("label_transparent.png"));
}

QImage ButtonFace(QColor top, QColor face, QColor bottom) {
    QImage image(100, 32, QImage::Format_RGB32);
    image.fill(face);
    QPainter painter(&image);
    QRect r = image.rect();
    Frame3D(painter, r, top, bottom, 2);
    return image;
}

void Buttons() {
    Sheet sheet(4);
    const QImage normal = ButtonFace(Qt::white, QColor(192, 192, 192), Qt::darkGray);
    const QImage hover = ButtonFace(Qt::white, QColor(255, 230, 160), Qt::darkGray);
    const QImage pressed = ButtonFace(Qt::darkGray, QColor(170, 170, 170), Qt::white);
    const auto add = [&](const QString& title) {
        auto* button = sheet.Add<TGeminoButton>(title, {100, 32});
        button->SetButtNormal(normal);
        button->SetButtMarkiert(hover);
        button->SetButtGedrueckt(pressed);
        button->setFont(MakeFont("MS Sans Serif", -13, true));
        button->SetCaption("&Menü");
        return button;
    };
    add("normal");
    auto* down = add("switch, Down");
    down->SetButtTyp(TButtTyp::Schalter);
    down->SetDown(true);
    add("disabled")->setEnabled(false);
    add("taOuter")->SetTextStyle(TTextStyle::taOuter);
    sheet.Save("button_states");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_Folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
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
