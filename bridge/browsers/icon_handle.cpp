#include "bridge/browsers/icon_handle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSize>

#include <vector>

#include "platform/win32/windows/icons.h"
#include "platform/win32/windows/system_metrics.h"

namespace {

constexpr int kMaxIconSide = 256;

// Bytes of a mask row of |width| pixels (one bit each), padded to 16 bits.
std::size_t MaskRowBytes(int width) { return ((static_cast<std::size_t>(width) + 15) / 16) * 2; }

}  // namespace

HICON IconHandleFromPixmap(const QPixmap& pixmap) {
  if (pixmap.isNull()) return nullptr;
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  const int width = image.width();
  const int height = image.height();
  if (width < 1 || width > kMaxIconSide || height < 1 || height > kMaxIconSide) return nullptr;

  // Colour bits: blue, green, red, alpha bytes per pixel, rows top to bottom.
  std::vector<BYTE> colour(static_cast<std::size_t>(width) * height * 4);
  // Mask bits: 1 where the icon is transparent, most significant bit first.
  const std::size_t mask_row = MaskRowBytes(width);
  std::vector<BYTE> mask(mask_row * height, 0);
  for (int y = 0; y < height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      BYTE* pixel = &colour[(static_cast<std::size_t>(y) * width + x) * 4];
      pixel[0] = static_cast<BYTE>(qBlue(row[x]));
      pixel[1] = static_cast<BYTE>(qGreen(row[x]));
      pixel[2] = static_cast<BYTE>(qRed(row[x]));
      pixel[3] = static_cast<BYTE>(qAlpha(row[x]));
      if (qAlpha(row[x]) == 0) mask[y * mask_row + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
  }
  return CreateIcon(nullptr, width, height, 1, 32, mask.data(), colour.data());
}

HICON SmallApplicationIcon() {
  const QIcon icon = QApplication::windowIcon();
  const QSize small_size(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  const QSize size = icon.actualSize(small_size, QIcon::Normal, QIcon::Off);
  return IconHandleFromPixmap(icon.pixmap(size, QIcon::Normal, QIcon::Off));
}
