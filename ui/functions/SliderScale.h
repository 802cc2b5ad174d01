// SPDX-License-Identifier: Apache-2.0
#pragma once

// The scale under a track bar of the function dialogs (dry time, alignment,
// vertical adjustment): one label per tick, each centred on its own tick
// as the style draws it (QStyle::sliderPositionFromValue), the end labels
// kept inside the widget. Labels that would touch their neighbours are
// drawn in a smaller font; should they still touch, every second one is
// left out (the ends always shown), never moved off its tick.

#include <QWidget>

#include <functional>

class QSlider;

class TSliderScale : public QWidget
{
    Q_OBJECT

public:
    using TLabel = std::function<QString(int value)>;

    // Follows `slider`'s range; lies under it in the same parent (place it
    // with PlaceUnder).
    TSliderScale(QSlider *slider, TLabel label, QWidget *parent);

    void SetLabel(TLabel label);
    // Directly under the slider, as wide as it.
    void PlaceUnder();

    // The label of each tick and the centre of its text, in this widget's
    // coordinates.
    QStringList Labels() const;
    int TickCentre(int value) const;
    // The text's rectangle as drawn (empty when the label is left out).
    QRect LabelRect(int value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QFont LabelFont() const;
    int Step() const;   // 1: every label, 2: every second one
    bool Fits(const QFont &font, int step) const;
    QRect TextRect(const QFont &font, int value) const;

    QSlider *m_pSlider;
    TLabel m_Label;
};
