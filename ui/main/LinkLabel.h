// SPDX-License-Identifier: Apache-2.0
#pragma once

// A web address shown as a link: drawn in the palette's link colour,
// reached with Tab, opened with Enter or a click (clicked()). text() and
// setText() work on the plain address.

#include <QLabel>

class TLinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLinkLabel(QWidget *parent = nullptr);
    TLinkLabel(const QString &text, QWidget *parent);

    void setText(const QString &text);
    QString text() const { return m_strText; }

signals:
    void clicked();

protected:
    // Enter (or Space) on the focused link opens it.
    void keyPressEvent(QKeyEvent *event) override;
    // The one link is one stop of the tab chain: Tab leaves the label.
    bool focusNextPrevChild(bool next) override;

private:
    QString m_strText;
};
