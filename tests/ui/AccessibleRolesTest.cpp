// SPDX-License-Identifier: Apache-2.0
// What screen readers are told about windows, panels, links, sliders and a
// named combo box (the AT-SPI test reads the same from the real program).

#include "ui/main/AccessibleRoles.h"
#include "ui/main/LinkLabel.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Install() runs before a test asks for its first interface, because Qt caches the interface it
// builds for a widget. Each test then reads roles, names and values through Face(), the way an
// assistive tool would, and compares them with the state of the widget.
class AccessibleRolesTest : public ::testing::Test
{
protected:
    void SetUp() override { AccessibleRoles::Install(); }

    static QAccessibleInterface *Face(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget); }
};

// The table pairs top-level widgets with frames inside them, one of them nested two deep, so a
// role that depended only on the widget class or on the direct parent being a window would show up
// here.
TEST_F(AccessibleRolesTest, WindowsAreWindowsAndTheirPanelsAreNot)
{
    QWidget view;
    view.setWindowTitle(QStringLiteral("Office Printer Settings"));
    auto *panel = new QFrame(&view);
    auto *inner = new QFrame(panel);
    QDialog dialog;
    auto *dialogPanel = new QFrame(&dialog);
    const struct
    {
        QWidget *Widget;
        QAccessible::Role Role;
    } cases[] = {
        {&view, QAccessible::Window},
        {panel, QAccessible::Grouping},
        {inner, QAccessible::Grouping},
        {&dialog, QAccessible::Dialog},
        {dialogPanel, QAccessible::Grouping},
    };
    for (const auto &c : cases) {
        ASSERT_NE(Face(c.Widget), nullptr);
        EXPECT_EQ(Face(c.Widget)->role(), c.Role) << c.Widget->metaObject()->className();
    }
    EXPECT_EQ(Face(&view)->text(QAccessible::Name), QStringLiteral("Office Printer Settings"));
}

TEST_F(AccessibleRolesTest, NamedComboBoxKeepsItsNameAndTellsItsChoiceAsValue)
{
    QWidget window;
    auto *ports = new QComboBox(&window);
    ports->addItems({QStringLiteral("COM1"), QStringLiteral("USB001")});
    ports->setAccessibleName(QStringLiteral("Printer port"));
    // The same interface is kept across the change of index below, which shows that the value is
    // read from the combo box at each query and not stored when the interface is made.
    QAccessibleInterface *face = Face(ports);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    // The name must stay "Printer port" while the choice appears as the value; otherwise a reader
    // would hear only one of the two.
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Printer port"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("COM1"));
    ports->setCurrentIndex(1);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("USB001"));
}

TEST_F(AccessibleRolesTest, LinkIsALinkNamedByItsAddress)
{
    QWidget window;
    auto *link = new TLinkLabel(QStringLiteral("https://shop.quillory.example/rv-218"), &window);
    // This competing name is set on purpose: the address must still be what is reported.
    link->setAccessibleName(QStringLiteral("Note"));   // as a group box's title would name it
    QAccessibleInterface *face = Face(link);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Link);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("https://shop.quillory.example/rv-218"));
    EXPECT_TRUE(face->state().focusable);
}

TEST_F(AccessibleRolesTest, SliderTellsTheValueShownWithItsUnit)
{
    QWidget window;
    auto *slider = new QSlider(Qt::Horizontal, &window);
    slider->setRange(0, 4);
    // The slider itself counts steps 0 to 4; this function turns a step into the text shown, so
    // step 3 reads "1.5 s".
    AccessibleRoles::SetShownValue(slider, [](int step) { return QStringLiteral("%1 s").arg(step * 0.5); });
    QAccessibleInterface *face = Face(slider);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->valueInterface(), nullptr);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    // Number is expected in the unit shown, not in steps: step 1 reads "0.5 s" and must give 0.5.
    const struct
    {
        int Step;
        QString Shown;
        double Number;
    } cases[] = {{0, "0 s", 0.0}, {1, "0.5 s", 0.5}, {4, "2 s", 2.0}};
    for (const auto &c : cases) {
        slider->setValue(c.Step);
        EXPECT_EQ(face->text(QAccessible::Value), c.Shown);
        EXPECT_EQ(face->text(QAccessible::Description), c.Shown);
        EXPECT_DOUBLE_EQ(face->valueInterface()->currentValue().toDouble(), c.Number);
    }
    // The range is converted as well: steps 0 to 4 become 0.0 to 2.0, and one step becomes 0.5.
    EXPECT_DOUBLE_EQ(face->valueInterface()->minimumValue().toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(face->valueInterface()->maximumValue().toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(face->valueInterface()->minimumStepSize().toDouble(), 0.5);
    // A screen reader setting 1.5 (s) moves the slider to the step showing it.
    face->valueInterface()->setCurrentValue(1.5);
    // Step 3 is the one that shows 1.5, as 3 * 0.5 = 1.5; taking 1.5 as a step number would give a
    // different position.
    EXPECT_EQ(slider->value(), 3);
}

} // namespace
