// The drawn controls as assistive technology reads them: role, name and states, the button's
// access key and press action, and a name event when the text changes.
#include "controls/ControlsAccessible.h"
#include "AccessibleEventLog.h"
#include "controls/GeminoButton.h"
#include "controls/Label3D.h"
#include "controls/Panel3D.h"

#include <QAccessible>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

QAccessibleInterface* Accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

TEST(SpokenTextTest, LeavesOutMnemonicsTabsAndEmptyLines) {
    const struct {
        QStringList lines;
        QString spoken;
    } cases[] = {{{"&Menü"}, "Menü"},
                 {{"Tom && Jerry"}, "Tom & Jerry"},
                 {{"", "\temail:\t\t\tgemino@example.org", ""}, "email: gemino@example.org"},
                 {{"Versuche:", "gefunden:"}, "Versuche: gefunden:"},
                 {{}, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(SpokenText(c.lines), c.spoken) << c.lines.join('|').toStdString();
}

TEST(ControlsAccessibleTest, APanelReadsAsItsTextAndWithoutTextAsAPane) {
    TPanel3D panel;
    panel.SetText({"3", "4 von 10"});
    QAccessibleInterface* iface = Accessible(&panel);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), "3 4 von 10");
    {
        AccessibleEventLog events;
        panel.Text().Clear();
        EXPECT_EQ(events.Of(QAccessible::NameChanged, &panel).size(), 1u);
        EXPECT_EQ(iface->role(), QAccessible::Pane);
        panel.Text().Add("5");
        EXPECT_EQ(events.Of(QAccessible::NameChanged, &panel).back().name, "5");
    }
    // A name given from outside is what is read, whatever the lines.
    panel.setAccessibleName("Spieler 1: 5 Versuche");
    EXPECT_EQ(iface->text(QAccessible::Name), "Spieler 1: 5 Versuche");
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
}

TEST(ControlsAccessibleTest, ALabelReadsAsItsCaption) {
    TLabel3D label;
    label.SetCaption("Version:   1.0.0.1");
    QAccessibleInterface* iface = Accessible(&label);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), "Version: 1.0.0.1");
    AccessibleEventLog events;
    label.SetCaption("&Gemino");
    ASSERT_EQ(events.Of(QAccessible::NameChanged, &label).size(), 1u);
    EXPECT_EQ(iface->text(QAccessible::Name), "Gemino");
}

TEST(ControlsAccessibleTest, AButtonIsAPushButtonWithItsAccessKeyAndPressAction) {
    QWidget window;
    auto* button = new TGeminoButton(&window);
    button->SetCaption("&Menü");
    QMenu menu;
    button->SetPopupMenu(&menu);
    int clicks = 0;
    QObject::connect(button, &TGeminoButton::clicked, [&] { ++clicks; });
    window.show();
    QAccessibleInterface* iface = Accessible(button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), "Menü");
    EXPECT_EQ(iface->text(QAccessible::Accelerator), "Alt+M");
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_TRUE(iface->state().hasPopup);
    EXPECT_FALSE(iface->state().checkable);
    QAccessibleActionInterface* action = iface->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{"Alt+M"});
    // Pressed by assistive technology: a click, wherever the pointer is.
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.focusWidget(), button);

    // No "&": no access key.
    button->SetCaption("Ende");
    EXPECT_EQ(iface->text(QAccessible::Name), "Ende");
    EXPECT_EQ(iface->text(QAccessible::Accelerator), "");
    EXPECT_TRUE(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()).isEmpty());
    // Without a tab stop it takes no focus.
    button->SetTabStop(false);
    EXPECT_FALSE(iface->state().focusable);
    // Disabled, a press does nothing.
    button->setEnabled(false);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

TEST(ControlsAccessibleTest, ASwitchReadsAsCheckedOrNot) {
    QWidget window;
    auto* button = new TGeminoButton(&window);
    button->SetCaption("&Ton");
    button->SetButtTyp(TButtTyp::Schalter);
    window.show();
    QAccessibleInterface* iface = Accessible(button);
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(button->Down());
    EXPECT_TRUE(iface->state().checked);
}

} // namespace
