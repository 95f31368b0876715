// Native handles of the platform layer, opaque to every library above it.
#pragma once

// Only zapi/ knows what stands behind each handle; everything else passes them on.
struct ZNatWnd;      // a platform window (a GTK widget inside zapi/win)
struct ZNatDc;       // a drawing surface's context (a cairo context inside zapi/draw)
struct ZNatFont;     // a font of a drawing context's cache
struct ZNatPen;      // a pen of a drawing context's cache
struct ZNatBrush;    // a brush of a drawing context's cache
struct ZNatBitmap;   // a device bitmap (a cairo image surface)
struct ZNatPalette;  // a bitmap's logical palette
struct ZNatImg;      // an image decoded by the image library Zimg2

using HWND = ZNatWnd*;
using HDC = ZNatDc*;
using HFONT = ZNatFont*;
using HPEN = ZNatPen*;
using HBRUSH = ZNatBrush*;
using HBITMAP = ZNatBitmap*;
using HPALETTE = ZNatPalette*;
using HIMG = ZNatImg*;
