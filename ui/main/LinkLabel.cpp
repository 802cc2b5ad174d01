// SPDX-License-Identifier: Apache-2.0
#include "ui/main/LinkLabel.h"

#include <QKeyEvent>

TLinkLabel::TLinkLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setOpenExternalLinks(false);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QLabel::linkActivated, this, &TLinkLabel::clicked);
}

TLinkLabel::TLinkLabel(const QString &text, QWidget *parent) : TLinkLabel(parent)
{
    setText(text);
}

// The address is never the link's target: the owner decides what a click
// opens, so the text may be anything a scheme holds.
void TLinkLabel::setText(const QString &text)
{
    m_strText = text;
    QLabel::setText(text.isEmpty() ? QString()
                                   : QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
    setAccessibleName(text);
}

void TLinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

bool TLinkLabel::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}
