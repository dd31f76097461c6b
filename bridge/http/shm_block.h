// Shared-memory blocks: the documents that the host and the HTTP transfers
// hand to each other. A block is a pagefile-backed named file mapping whose
// name is the decimal form of a non-negative 32-bit integer; it holds a
// 32-bit byte count in little-endian order followed by that many bytes, and
// the mapping is at least count + 4 bytes long.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include <QByteArray>
#include <QString>

// The most bytes a block can hold: the count and the bytes together fit a
// 32-bit mapping size.
constexpr qint64 kLargestShmBlockBytes = std::numeric_limits<std::uint32_t>::max() - sizeof(std::uint32_t);

// The name of the block that |text| names: |text| read as a decimal
// non-negative int, written back in decimal ("007" gives "7"); nothing when
// |text| is not such a number.
std::optional<QString> BlockNameFromText(const QString& text);

// The bytes of the block |name| (any text BlockNameFromText accepts), or
// nothing when it names no block, cannot be mapped, or its count runs past
// the end of its mapping.
std::optional<QByteArray> ReadShmBlock(const QString& name);

// Makes the block |name| holding |bytes|. Fails (false) when a mapping of
// that name exists already, leaving it untouched, when |name| is not a
// block name, when there are more than kLargestShmBlockBytes bytes, or when
// the memory cannot be had. The new block stays open until the process
// ends, so that the host can open it by name at any later time.
bool CreateShmBlockNamed(const QString& name, const QByteArray& bytes);

// Makes a block holding |bytes| under a new name drawn from the system's
// secure random source; the name, or an empty text when no block was made.
QString CreateShmBlock(const QByteArray& bytes);
