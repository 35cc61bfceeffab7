/*
 * Owns a memory DC and a bitmap sized like the client, lets a caller draw into them, and copies
 * the result to the target by plain or colour-keyed blit.
 */
#include "window/controls/offscreen_buffer.h"

COffscreenBuffer::COffscreenBuffer(HDC target, int width, int height)
    : m_nWidth(width), m_nHeight(height) {
    // Both handles stay empty for an empty client, so IsValid() is false and CopyTo does nothing.
    if (width <= 0 || height <= 0) return;
    m_hDc.reset(::CreateCompatibleDC(target));
    m_hBitmap.reset(::CreateCompatibleBitmap(target, width, height));
    if (IsValid()) m_hOldBitmap = ::SelectObject(m_hDc.get(), m_hBitmap.get());
}

COffscreenBuffer::~COffscreenBuffer() {
    // The bitmap must leave the DC before either is deleted.
    if (m_hOldBitmap != nullptr) ::SelectObject(m_hDc.get(), m_hOldBitmap);
}

void COffscreenBuffer::CopyTo(HDC target, bool transparent, COLORREF key) const {
    if (!IsValid()) return;
    if (transparent) {
        ::TransparentBlt(target, 0, 0, m_nWidth, m_nHeight, m_hDc.get(), 0, 0, m_nWidth, m_nHeight,
                         key);
    } else {
        ::BitBlt(target, 0, 0, m_nWidth, m_nHeight, m_hDc.get(), 0, 0, SRCCOPY);
    }
}
