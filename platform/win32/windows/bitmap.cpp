/*
 * Keeps images in one mutex-guarded table and hands out its increasing keys as handles. Creation
 * converts the image before the lock is taken; lookup and deletion treat the handle purely as a
 * number and never dereference it.
 */
#include "platform/win32/windows/bitmap.h"

#include <mutex>
#include <unordered_map>

namespace {

class BitmapTable {
 public:
  HBITMAP Add(QImage image) {
    std::lock_guard lock(mutex_);
    // Values are never reused, so a deleted bitmap's handle stays invalid.
    const std::uintptr_t key = ++lastKey_;
    images_.emplace(key, std::move(image));
    return reinterpret_cast<HBITMAP>(key);
  }

  QImage Find(HBITMAP bitmap) {
    std::lock_guard lock(mutex_);
    const auto it = images_.find(reinterpret_cast<std::uintptr_t>(bitmap));
    // The copy shares its pixels with the table until one side writes, so it is cheap and outlives
    // deletion of the bitmap.
    return it == images_.end() ? QImage() : it->second;
  }

  bool Remove(HBITMAP bitmap) {
    std::lock_guard lock(mutex_);
    return images_.erase(reinterpret_cast<std::uintptr_t>(bitmap)) == 1;
  }

 private:
  std::mutex mutex_;
  // Incremented before use, so the first key is 1 and a null handle matches nothing.
  std::uintptr_t lastKey_ = 0;
  std::unordered_map<std::uintptr_t, QImage> images_;
};

BitmapTable& Bitmaps() {
  static BitmapTable table;
  return table;
}

}  // namespace

HBITMAP CreateBitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (converted.isNull()) return nullptr;
  return Bitmaps().Add(std::move(converted));
}

QImage ImageFromBitmap(HBITMAP bitmap) { return Bitmaps().Find(bitmap); }

BOOL DeleteObject(HBITMAP bitmap) { return Bitmaps().Remove(bitmap) ? TRUE : FALSE; }
