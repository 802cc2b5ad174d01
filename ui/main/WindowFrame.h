// SPDX-License-Identifier: Apache-2.0
#pragma once

// The window sizes of the forms are outer sizes: they include the frame
// and title bar of the window. Qt sizes a window by its client area, so
// the forms subtract this frame.
namespace WindowFrame {
constexpr int kWidth = 16;
constexpr int kHeight = 39;

constexpr int ClientWidth(int outerWidth) { return outerWidth - kWidth; }
constexpr int ClientHeight(int outerHeight) { return outerHeight - kHeight; }
constexpr int OuterHeight(int clientHeight) { return clientHeight + kHeight; }
} // namespace WindowFrame
