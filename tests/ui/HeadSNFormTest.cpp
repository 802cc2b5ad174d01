// SPDX-License-Identifier: Apache-2.0
// The head-serial entry: when OK is enabled, which lengths are accepted,
// and what a rejection does.

#include "ui/main/DesktopLook.h"
#include "ui/main/HeadSNForm.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/HeadSerial.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Each test types into a real THeadSNForm, runs tmrEnBtnTimer or btnOKClick by hand and then reads
// g_strHeadSN and m_Boxes. Calling the timer's handler directly spares the wait for its 1000 ms
// interval and fixes the moment at which the length is judged.
class HeadSNFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The strings must be filled before a form is built, because the tests compare its
        // captions with g_GlobalString.
        InitializeGlobalStrings();
        ResetAppState();
        // Boxes are recorded and answered with Ok at once, so a rejection cannot block the test in
        // a modal box.
        MessageBox::SetInterceptor([this](const MessageBox::Request &request) {
            m_Boxes.append(request);
            return int(MessageBox::Ok);
        });
    }
    void TearDown() override
    {
        // The interceptor captures `this`, so it must be gone before the fixture is destroyed.
        MessageBox::SetInterceptor({});
        ResetAppState();
    }

    // Sends one key event per character, so the text arrives as a user's typing does.
    void Type(THeadSNForm &form, const QString &text) { QTest::keyClicks(form.edtSN, text); }

    void ExpectOneHeadSNError()
    {
        // ASSERT and not EXPECT: first() below must not run on an empty list.
        ASSERT_EQ(m_Boxes.size(), 1);
        EXPECT_EQ(m_Boxes.first().Text, HeadSerial::RejectionText());
        EXPECT_EQ(m_Boxes.first().Caption, g_GlobalString.HintTitle);
        EXPECT_EQ(m_Boxes.first().IconKind, MessageBox::Icon::Error);
    }

    QList<MessageBox::Request> m_Boxes;
};

} // namespace

TEST_F(HeadSNFormTest, CaptionsAndInitialState)
{
    THeadSNForm form;
    EXPECT_EQ(form.windowTitle(), g_GlobalString.InputHeadSN);
    EXPECT_EQ(DesktopLook::WithoutMnemonic(form.btnOK->text()), g_GlobalString.ParametersBtnOK);
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_TRUE(form.tmrEnBtn->isActive());
    EXPECT_EQ(form.tmrEnBtn->interval(), 1000);
}

TEST_F(HeadSNFormTest, ShowingClearsTheSerial)
{
    // A stale serial is planted first; otherwise the empty check would pass without any clearing.
    g_strHeadSN = QStringLiteral("OLDSERIAL");
    THeadSNForm form;
    form.show();
    EXPECT_TRUE(g_strHeadSN.isEmpty());
}

TEST_F(HeadSNFormTest, SevenCharactersFromScratchKeepOkDisabled)
{
    THeadSNForm form;
    form.show();
    Type(form, QStringLiteral("1234567"));
    // Seven is one short of the length that first enables OK.
    form.tmrEnBtnTimer();
    EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(HeadSNFormTest, EightThenDeletingOneAcceptsSeven)
{
    THeadSNForm form;
    form.show();
    Type(form, QStringLiteral("12345678"));
    form.tmrEnBtnTimer();
    ASSERT_TRUE(form.btnOK->isEnabled());
    QTest::keyClick(form.edtSN, Qt::Key_Backspace);
    // The second tick sees seven characters and must leave OK enabled. The state therefore depends
    // on what was typed before: seven reached from eight is accepted, seven from scratch is not.
    form.tmrEnBtnTimer();
    ASSERT_TRUE(form.btnOK->isEnabled());
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_EQ(g_strHeadSN, QStringLiteral("1234567"));
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(m_Boxes.isEmpty());
}

TEST_F(HeadSNFormTest, SixteenCharactersAreAccepted)
{
    THeadSNForm form;
    form.show();
    Type(form, QStringLiteral("ABCDEFGHIJKLMNOP"));
    form.tmrEnBtnTimer();
    form.btnOKClick();
    EXPECT_EQ(g_strHeadSN, QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_TRUE(m_Boxes.isEmpty());
}

TEST_F(HeadSNFormTest, SeventeenthCharacterIsRejectedByTheTimer)
{
    THeadSNForm form;
    form.show();
    Type(form, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    // With 17 characters the tick itself reports the error, empties the edit and disables OK; no
    // click is needed.
    form.tmrEnBtnTimer();
    ExpectOneHeadSNError();
    EXPECT_TRUE(form.edtSN->text().isEmpty());
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_TRUE(g_strHeadSN.isEmpty());
}

TEST_F(HeadSNFormTest, TooShortIsRejectedOnOk)
{
    THeadSNForm form;
    form.show();
    Type(form, QStringLiteral("12345678"));
    form.tmrEnBtnTimer();
    // Leaves 8 - 3 = 5 characters. No tick follows, so OK is still enabled from the tick at eight
    // and the rejection comes from the click handler.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form.edtSN, Qt::Key_Backspace);
    form.btnOKClick();
    ExpectOneHeadSNError();
    EXPECT_TRUE(form.edtSN->text().isEmpty());
    EXPECT_FALSE(form.btnOK->isEnabled());
    // A rejection keeps the form open for another try.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(g_strHeadSN.isEmpty());
}

TEST_F(HeadSNFormTest, TooLongIsRejectedOnOkBeforeTheTimerSeesIt)
{
    THeadSNForm form;
    form.show();
    Type(form, QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    // No tick has run on these 19 characters, so the test enables OK itself to reach the handler's
    // own length check.
    form.btnOK->setEnabled(true);
    form.btnOKClick();
    ExpectOneHeadSNError();
    EXPECT_TRUE(g_strHeadSN.isEmpty());
    // The timer then finds nothing to complain about.
    form.tmrEnBtnTimer();
    EXPECT_EQ(m_Boxes.size(), 1);
}

TEST_F(HeadSNFormTest, ModalEntryThroughTheEventLoop)
{
    THeadSNForm form;
    form.tmrEnBtn->setInterval(1);
    // Zero-delay timers fire once exec() runs its loop, so the typing reaches a form that is
    // already open.
    QTimer::singleShot(0, &form, [&] { QTest::keyClicks(form.edtSN, QStringLiteral("HS-20240102")); });
    QTimer::singleShot(0, &form, [&] {
        // Clicks OK as soon as the timer has enabled it.
        auto *poll = new QTimer(&form);
        QObject::connect(poll, &QTimer::timeout, &form, [&form] {
            if (form.btnOK->isEnabled())
                QTest::mouseClick(form.btnOK, Qt::LeftButton);
        });
        poll->start(1);
    });
    // Ends a stuck dialog after five seconds as Rejected, so the test fails instead of hanging.
    QTimer::singleShot(5000, &form, [&] { form.done(QDialog::Rejected); });
    EXPECT_EQ(form.exec(), int(QDialog::Accepted));
    EXPECT_EQ(g_strHeadSN, QStringLiteral("HS-20240102"));
}
