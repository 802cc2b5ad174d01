// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/SliderScale.h"

#include "ui/main/AccessibleRoles.h"

#include <QEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// Draws the texts of a slider's steps in a strip beneath it. Painting asks LabelRect for each
// value; that picks the font and the step by laying the texts out on trial, and the trial uses the
// same TextRect that places the final text. Nothing is cached, so each paint follows the slider's
// present range, size and style. The slider is held by plain pointer and has to outlive every use
// of this widget.
constexpr int kGap = 3;               // pixels between neighbouring labels
constexpr qreal kSmallestPoints = 6;  // the font is not made smaller than this

} // namespace

TSliderScale::TSliderScale(QSlider *slider, TLabel label, QWidget *parent)
    : QWidget(parent), m_pSlider(slider), m_Label(std::move(label))
{
    // Screen readers tell the text shown under the tick, not the step.
    AccessibleRoles::SetShownValue(slider, m_Label);
    // The number of labels follows the range, so both layout and picture are refreshed. With this
    // as context object, the connection ends with the scale.
    connect(slider, &QSlider::rangeChanged, this, [this] {
        updateGeometry();
        update();
    });
    // Clicks on the labels go to whatever lies beneath instead of stopping here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSliderScale::SetLabel(TLabel label)
{
    m_Label = std::move(label);
    // Passes the member, because the parameter has been moved from by now. Without this call
    // screen readers would go on telling the old texts.
    AccessibleRoles::SetShownValue(m_pSlider, m_Label);
    updateGeometry();
    update();
}

void TSliderScale::PlaceUnder()
{
    const QRect bar = m_pSlider->geometry();
    // QRect::bottom() is the last row inside the slider: with y 12 and height 30 it is 41, so the
    // scale starts at 42. Call this again after the slider is moved or resized; nothing here
    // tracks its geometry.
    setGeometry(bar.x(), bar.bottom() + 1, bar.width(), sizeHint().height());
}

QStringList TSliderScale::Labels() const
{
    QStringList labels;
    for (int value = m_pSlider->minimum(); value <= m_pSlider->maximum(); ++value)
        labels.append(m_Label(value));
    return labels;
}

// Where the style draws the tick of `value` (QCommonStyle and its
// descendants: the space the handle can travel, half a handle in).
int TSliderScale::TickCentre(int value) const
{
    QStyleOptionSlider option;
    option.initFrom(m_pSlider);
    option.orientation = m_pSlider->orientation();
    option.minimum = m_pSlider->minimum();
    option.maximum = m_pSlider->maximum();
    option.tickPosition = m_pSlider->tickPosition();
    option.rect = m_pSlider->rect();
    QStyle *style = m_pSlider->style();
    const int handle = style->pixelMetric(QStyle::PM_SliderLength, &option, m_pSlider);
    const int available = style->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option, m_pSlider);
    // Example: range 0 to 4, 280 pixels of travel and a handle of 10 put value 1 at 70 + 5 = 75.
    const int onSlider = QStyle::sliderPositionFromValue(option.minimum, option.maximum, value, available)
                         + handle / 2;
    // From slider to scale coordinates; subtracting the two x() values is valid only while both
    // share a parent.
    return onSlider + m_pSlider->x() - x();
}

QRect TSliderScale::TextRect(const QFont &font, int value) const
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(m_Label(value));
    QRect rect(TickCentre(value) - width / 2, 0, width, metrics.height());
    if (rect.left() < 0)
        rect.moveLeft(0);
    // The right edge is corrected last, so a text wider than the whole widget ends flush right.
    if (rect.right() >= this->width())
        rect.moveRight(this->width() - 1);
    return rect;
}

bool TSliderScale::Fits(const QFont &font, int step) const
{
    const int last = m_pSlider->maximum();
    QRect previous;
    // With range 0 to 5 and step 2 the labels tried are 0, 2 and 5: at 4 the next step would pass
    // the end, so 5 takes its place. LabelRect has to choose the same values.
    for (int value = m_pSlider->minimum(); value <= last; value += step) {
        // The last label is always drawn; with a step it may follow closer.
        const int shown = value + step > last ? last : value;
        const QRect rect = TextRect(font, shown);
        if (!previous.isNull() && rect.left() < previous.right() + kGap)
            return false;
        previous = rect;
        if (shown == last)
            break;
    }
    return true;
}

QFont TSliderScale::LabelFont() const
{
    QFont font = this->font();
    // Shrinks by half a point until all labels fit or the limit is reached. A font set in pixels
    // reports a point size of -1, which ends the loop at once and leaves it unchanged.
    while (!Fits(font, 1) && font.pointSizeF() > kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

int TSliderScale::Step() const
{
    return Fits(LabelFont(), 1) ? 1 : 2;
}

QRect TSliderScale::LabelRect(int value) const
{
    const int step = Step();
    const int min = m_pSlider->minimum();
    // For range 0 to 5 and step 2 this shows 0, 2 and 5, and drops 4 as too near the end.
    const bool shown = value == m_pSlider->maximum()
                       || ((value - min) % step == 0 && value + step <= m_pSlider->maximum())
                       || (step == 1);
    return shown ? TextRect(LabelFont(), value) : QRect();
}

QSize TSliderScale::sizeHint() const
{
    // Measured with the widget's own font, not the shrunken one, so the height does not depend on
    // how well the labels fit.
    return QSize(m_pSlider->width(), QFontMetrics(font()).height() + 2);
}

void TSliderScale::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = LabelFont();
    painter.setFont(font);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::WindowText));
    for (int value = m_pSlider->minimum(); value <= m_pSlider->maximum(); ++value) {
        const QRect rect = LabelRect(value);
        if (!rect.isNull())
            painter.drawText(rect, Qt::AlignCenter, m_Label(value));
    }
}

void TSliderScale::changeEvent(QEvent *event)
{
    // Either change can alter text widths or tick positions.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
