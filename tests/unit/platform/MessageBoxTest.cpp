// SPDX-License-Identifier: Apache-2.0
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

using namespace MessageBox;

// The interceptor outlives a single test, and those below capture local variables by reference.
// Clearing it keeps later tests from calling into dead variables and lets them reach the real box.
class MessageBoxTest : public ::testing::Test
{
protected:
    void TearDown() override { SetInterceptor({}); }
};

TEST_F(MessageBoxTest, InterceptorSeesTheBoxAndGivesTheAnswer)
{
    std::vector<Request> seen;
    // The value returned here becomes the result of Show(). Yes is chosen when offered and Ok
    // otherwise, so the two calls get different answers.
    SetInterceptor([&seen](const Request &request) {
        seen.push_back(request);
        return request.Buttons & Yes ? int(Yes) : int(Ok);
    });
    QWidget owner;
    // Leaving out the last arguments means a lone Ok button and no owner, as the recorded request
    // confirms below.
    EXPECT_EQ(Show("HintTitle", "Setup is successful.", Icon::Information), Ok);
    EXPECT_EQ(Show("HintTitle", "Delete?", Icon::Question, Yes | No, &owner), Yes);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Caption.toStdString(), "HintTitle");
    EXPECT_EQ(seen[0].Text.toStdString(), "Setup is successful.");
    EXPECT_EQ(seen[0].IconKind, Icon::Information);
    EXPECT_EQ(seen[0].Buttons, int(Ok));
    EXPECT_EQ(seen[0].Owner, nullptr);
    EXPECT_EQ(seen[1].Buttons, Yes | No);
    EXPECT_EQ(seen[1].IconKind, Icon::Question);
    EXPECT_EQ(seen[1].Owner, &owner);
}

// Button flags that are zero or hold no known bit are replaced by Ok before the interceptor sees
// them, since a box without buttons could not be answered.
TEST_F(MessageBoxTest, BoxWithoutKnownButtonsGetsOk)
{
    int buttons = -1;
    SetInterceptor([&buttons](const Request &request) {
        buttons = request.Buttons;
        return int(Ok);
    });
    Show("c", "t", Icon::Error, 0);
    EXPECT_EQ(buttons, int(Ok));
    Show("c", "t", Icon::Error, 0x4000);
    EXPECT_EQ(buttons, int(Ok));
}

// Runs `act` on the modal box as soon as it shows.
void WhenBoxShows(std::function<void(QMessageBox *)> act, int triesLeft = 500)
{
    // Must be called before Show(), which blocks; the timer then fires inside the box's own event
    // loop. Without a box it tries again every 10 ms, up to 500 more times or about five seconds,
    // and then gives up silently. The action is captured by copy because this function has
    // returned by the time the timer fires.
    QTimer::singleShot(10, [act, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box)
            act(box);
        else if (triesLeft > 0)
            WhenBoxShows(act, triesLeft - 1);
    });
}

TEST_F(MessageBoxTest, ProductionBoxShowsCaptionTextIconAndButtons)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Capturing by reference works because Show() does not return before this has run and clicked
    // a button.
    WhenBoxShows([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        defaultButton = box->standardButton(box->defaultButton());
        // The click ends the modal loop, so everything has to be read from the box first. No is
        // pressed although Yes is the default, which proves that the answer comes from the button.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(Show("ErrorTitle", "There are some print task", Icon::Error, Yes | No), No);
    EXPECT_EQ(title.toStdString(), "ErrorTitle");
    EXPECT_EQ(text.toStdString(), "There are some print task");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(defaultButton, QMessageBox::Yes);
}

TEST_F(MessageBoxTest, ProductionBoxAnswersWithThePressedOrClosingButton)
{
    // Return presses the default button, the first of those offered: Yes, Retry or Abort. Escape
    // picks Cancel if present, otherwise No, and a lone Ok serves for both keys. Each row also
    // pairs an icon kind with its Qt counterpart, Error being Critical.
    const struct
    {
        int Buttons;
        Icon IconKind;
        QMessageBox::Icon QtIcon;
        int Key;
        int Expected;
    } cases[] = {
        {Ok, Icon::Information, QMessageBox::Information, Qt::Key_Return, Ok},
        {Ok, Icon::Warning, QMessageBox::Warning, Qt::Key_Escape, Ok},
        {Yes | No, Icon::Question, QMessageBox::Question, Qt::Key_Return, Yes},
        {Yes | No, Icon::Question, QMessageBox::Question, Qt::Key_Escape, No},
        {Yes | No | Cancel, Icon::Question, QMessageBox::Question, Qt::Key_Escape, Cancel},
        {Retry | Cancel, Icon::Error, QMessageBox::Critical, Qt::Key_Return, Retry},
        {Ok | Cancel, Icon::None, QMessageBox::NoIcon, Qt::Key_Escape, Cancel},
        {Abort | Retry | Ignore, Icon::Error, QMessageBox::Critical, Qt::Key_Return, Abort},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Buttons * 1000 + c.Key);
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        WhenBoxShows([&](QMessageBox *box) {
            // Read before the key press, which closes the box. The check itself waits until Show()
            // has returned.
            shownIcon = box->icon();
            QTest::keyClick(box, Qt::Key(c.Key));
        });
        EXPECT_EQ(Show("caption", "text", c.IconKind, c.Buttons), c.Expected);
        EXPECT_EQ(shownIcon, c.QtIcon);
    }
}

} // namespace
